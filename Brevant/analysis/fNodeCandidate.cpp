/*
 * Fills one reading, narrowing its 64-bit arguments to the record's 32-bit fields and, when given
 * a style map, asking it for the function's root.
 */
#include "Brevant/analysis/fNodeCandidate.h"

#include "Brevant/analysis/QRVAnalysisStyleMap.h"

fNodeCandidate::fNodeCandidate(qint64 originalID, qint64 keyMm, qint64 chordID, qint64 scaleID, qint64 matchPoints,
                               qint64 chordIndex, bool isLast, const QRVAnalysisStyleMap* map)
    : originalID(qint32(originalID))
    , chordID(qint32(chordID))
    , scaleID(qint32(scaleID))
    , keyMm(qint32(keyMm))
    , chordIndex(qint32(chordIndex))
    , matchPoints(qint32(matchPoints))
    , isLastInProgression(isLast)
{
    // keyMm % 12 folds a minor key (numbered above 11, see isMinor) onto its tonic, so key 14
    // gives 2.
    if (map)
        rootMod12 = map->chordRoot(originalID, int(keyMm % 12));
}
