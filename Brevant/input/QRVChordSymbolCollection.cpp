/*
 * One dictionary chord with its chord-scale symbols; the scale index holds positions into
 * chordScaleSymbols, so it needs rebuildScaleIndex after that vector changes.
 */
#include "Brevant/input/QRVChordSymbolCollection.h"

QRVChordSymbolCollection::QRVChordSymbolCollection(qint64 chordID, const QString& simpleChordString)
    : chordID(chordID)
    , simpleChordString(simpleChordString)
{
}

void QRVChordSymbolCollection::rebuildScaleIndex()
{
    scaleIDToIndexDict.clear();
    for (size_t i = 0; i < chordScaleSymbols.size(); ++i)
        scaleIDToIndexDict.insert(chordScaleSymbols[i].scaleID, qsizetype(i));
}
