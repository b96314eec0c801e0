#pragma once
#include "Brevant/map/QRVFunctionPair.h"

#include <QPointF>
#include <vector>

// The values of one cadence read so far from the cadence file.
struct QRVCadenceInfo {
    QPointF p0;
    QPointF pf;
    QPointF cp;
    bool isArrow = false;
    qint64 dashPattern = 0;
    std::vector<QRVFunctionPair> pairsArray;
};
