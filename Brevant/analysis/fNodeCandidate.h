#pragma once
#include <QString>

#include <memory>

class QRVAnalysisStyleMap;

// One reading of one chord in one key: a map function with a chord and a
// scale, and the costs the analysis gives it. Shared by reference between the
// key columns and the result.
class fNodeCandidate {
public:
    float nRegularCost = 0;
    float nAsFirsCost = 0;
    float nAsLastCost = 0;
    float nASPivotCost = 0;
    float nPreviousPairCost = 0;
    float nNextPairCost = 0;
    qint64 originalID = 0;
    qint64 chordID = 0;
    qint64 scaleID = 0;
    qint64 rootMod12 = -1; // -1 when no map told the function's root
    qint64 keyMm = 0;
    QString chordS;
    qint64 chordIndex = 0;
    bool isLastInProgression = false;
    qint64 matchPoints = 0;
    // The chord is read as a nearby type the key writes, not as typed
    // (fOidChChScPoints::substituteDistance).
    qint64 substituteDistance = 0;
    float fidCost = 100;
    float fidCostAsPivot = 100;
    bool hasPreviousInKey = false;
    bool hasNextInKey = false;

    // The root comes from the map's function of that id in the key's tonic;
    // without a map (or for an id it does not hold) it stays -1.
    fNodeCandidate(qint64 originalID, qint64 keyMm, qint64 chordID, qint64 scaleID, qint64 matchPoints,
                   const QString& chord, qint64 chordIndex, bool isLast, const QRVAnalysisStyleMap* map = nullptr);

    // nRegularCost + nPreviousPairCost + nNextPairCost.
    float sum() const { return nRegularCost + nPreviousPairCost + nNextPairCost; }
    // nRegularCost - matchPoints / 1200.
    float score() const { return nRegularCost - float(matchPoints) / 1200.0f; }
};
