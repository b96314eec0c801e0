#pragma once
#include <QString>

// A listener of the map key's changes (the map view, the map key cell, the
// lead-sheet staff and the tempo and transposition cell).
class QRVModulationDelegate {
public:
    virtual ~QRVModulationDelegate() = default;
    virtual void keyDidChange() = 0;
    // intervalID: the new key counted from the song's starting key (2: the
    // starting key itself).
    virtual void keyDidChange(qint64 intervalID) = 0;
    virtual void pivotModulationInserted(const QString& rootName, const QString& chordType) = 0;
    virtual void keyDidReturn() = 0;
};
