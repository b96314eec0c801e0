/*
 * Holds a chord's ID and simple string, plus a scale-ID-to-position lookup into its chord-scale
 * symbols.
 */
#include "Brevant/leadsheet/QRVChordSymbolCollection.h"

QRVChordSymbolCollection::QRVChordSymbolCollection(qint64 chordID, const QString& simpleChordString)
    : chordID(chordID)
    , simpleChordString(simpleChordString)
{
}

void QRVChordSymbolCollection::rebuildScaleIndex()
{
    // A repeated scaleID maps to its last index.
    for (size_t i = 0; i < chordScaleSymbols.size(); ++i)
        scaleIDToIndexDict[chordScaleSymbols[i].scaleID] = qint64(i);
}
