#pragma once
#include "Brevant/input/chordScaleSymbol.h"

#include <QHash>
#include <QString>

#include <vector>

// One chord of the chord-symbol dictionary: its chord id, its type as a chart
// spells it (without tensions) and its chord-scale symbols.
class QRVChordSymbolCollection {
public:
    qint64 chordID = 0;
    QString simpleChordString;
    std::vector<chordScaleSymbol> chordScaleSymbols;
    QHash<qint64, qsizetype> scaleIDToIndexDict;

    QRVChordSymbolCollection(qint64 chordID, const QString& simpleChordString);
    // scale id -> position of its symbol (later duplicates win).
    void rebuildScaleIndex();
};
