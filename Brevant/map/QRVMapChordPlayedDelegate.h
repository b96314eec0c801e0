#pragma once
#include <QtGlobal>

// What the map view and the pair selector tell the map screen.
class QRVMapChordPlayedDelegate {
public:
    virtual ~QRVMapChordPlayedDelegate() = default;
    virtual void mapChordPlayed(qint64 bassMidiMod12) = 0;
    virtual void showPairSelector(qint64 forFunctionAt) = 0;
    virtual void applyPairSelection(qint64 functionIndex, qint64 pairIndex) = 0;
};
