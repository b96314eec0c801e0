#include "Brevant/analysis/fNodeCandidate.h"

#include "Brevant/analysis/QRVAnalysisStyleMap.h"

fNodeCandidate::fNodeCandidate(qint64 originalID, qint64 keyMm, qint64 chordID, qint64 scaleID, qint64 matchPoints,
                               const QString& chord, qint64 chordIndex, bool isLast, const QRVAnalysisStyleMap* map)
    : originalID(originalID)
    , chordID(chordID)
    , scaleID(scaleID)
    , keyMm(keyMm)
    , chordS(chord)
    , chordIndex(chordIndex)
    , isLastInProgression(isLast)
    , matchPoints(matchPoints)
{
    if (map)
        rootMod12 = map->chordRoot(originalID, int(keyMm % 12));
}
