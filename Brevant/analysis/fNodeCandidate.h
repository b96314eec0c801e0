#pragma once
#include <QtGlobal>

class QRVAnalysisStyleMap;

// One reading of one chord in one key: a map function with a chord and a
// scale, and the costs the analysis gives it. A small record with no string
// and nothing on the heap: a key column holds the readings of all its chords
// side by side (QRVfNodesColAllProgressionInAKey), a chart of 2000 chords
// has about 200,000 of them, and the analysis walks them many times.
class fNodeCandidate {
public:
    float nRegularCost = 0;
    float nAsFirsCost = 0;
    float nAsLastCost = 0;
    float nASPivotCost = 0;
    float nPreviousPairCost = 0;
    float nNextPairCost = 0;
    qint32 originalID = 0;
    qint32 chordID = 0;
    qint32 scaleID = 0;
    qint32 rootMod12 = -1; // -1 when no map told the function's root
    qint32 keyMm = 0;
    qint32 chordIndex = 0;
    qint32 matchPoints = 0;
    // The chord is read as a nearby type the key writes, not as typed
    // (fOidChChScPoints::substituteDistance).
    qint32 substituteDistance = 0;
    bool isLastInProgression = false;
    bool hasPreviousInKey = false;
    bool hasNextInKey = false;

    // The root comes from the map's function of that id in the key's tonic;
    // without a map (or for an id it does not hold) it stays -1.
    fNodeCandidate(qint64 originalID, qint64 keyMm, qint64 chordID, qint64 scaleID, qint64 matchPoints,
                   qint64 chordIndex, bool isLast, const QRVAnalysisStyleMap* map = nullptr);

    // nRegularCost + nPreviousPairCost + nNextPairCost.
    float sum() const { return nRegularCost + nPreviousPairCost + nNextPairCost; }
    // nRegularCost - matchPoints / 1200.
    float score() const { return nRegularCost - float(matchPoints) / 1200.0f; }
};
