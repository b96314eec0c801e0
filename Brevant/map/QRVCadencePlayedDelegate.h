#pragma once

class QRVCadenceShape;

// Told by the cadences master which arrow the map highlighted last (the
// cadence editor cell follows it).
class QRVCadencePlayedDelegate {
public:
    virtual ~QRVCadencePlayedDelegate() = default;
    virtual void cadenceHighlighted(const QRVCadenceShape& cadence) = 0;
};
