#pragma once
#include <QtGlobal>

// Receives the bass of every chord chosen on the map (the inversions panel).
class QRVShowInversionChangesDelegate {
public:
    virtual ~QRVShowInversionChangesDelegate() = default;
    virtual void updateInversionButtons(qint64 bassMidi) = 0;
};
