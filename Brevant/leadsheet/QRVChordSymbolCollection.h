#pragma once
#include <QString>
#include <QtGlobal>
#include <map>
#include <vector>

// One way a chord is written under one scale: the pair's category and scale,
// the scale's name, the symbol with its tensions and the tensions alone.
struct chordScaleSymbol {
    qint64 catID = 0;
    qint64 scaleID = 0;
    QString scaleName;
    QString chordSymbolWithTensions;
    QString tenstionsString;
};

// One chord of the chord-symbol dictionary: its id, its plain symbol and the
// chord-scale symbols it can be written with, indexed by scale id.
class QRVChordSymbolCollection {
public:
    QRVChordSymbolCollection(qint64 chordID, const QString& simpleChordString);

    qint64 chordID = 0;
    QString simpleChordString;
    std::vector<chordScaleSymbol> chordScaleSymbols;
    std::map<qint64, qint64> scaleIDToIndexDict;

    // Indexes the chord-scale symbols by scale id, in list order: a scale
    // that occurs twice keeps its last position. Entries already in the
    // index stay unless a symbol overwrites them.
    void rebuildScaleIndex();
};
