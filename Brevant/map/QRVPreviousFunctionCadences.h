#pragma once
#include "Brevant/map/QRVPreviousFunctionCadence.h"

#include <vector>

// Every cadence that resolves to one function (by original ID).
class QRVPreviousFunctionCadences {
public:
    explicit QRVPreviousFunctionCadences(qint64 fOriginalID = 0)
        : fOriginalID(fOriginalID)
    {
    }
    qint64 fOriginalID;
    std::vector<QRVPreviousFunctionCadence> prevFCads;
};
