// The last steps of the analysis: the final order of the readings, the pivot
// chords at the key changes, the result and its rewrites.
#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "Brevant/analysis/QRVAutoAnalysisMaster.h"

#include <algorithm>

namespace roles = QRVAnalysisFunctionRoles;

void QRVAutoAnalysisMaster::orderCandidatesByScore()
{
    for (qint64 k = 0; k < 24; ++k)
        for (qint64 c = 0; c < chordCount(); ++c) {
            listAt(k, c).stableOrder([](const auto& a, const auto& b) { return a->score() < b->score(); });
        }
}

void QRVAutoAnalysisMaster::findModulations()
{
    const qint64 n = chordCount();
    modulationsByChordIndex.clear();
    for (qint64 c = 0; c < n; ++c)
        modulationsByChordIndex.push_back({c > 0 && best(c) != best(c - 1), -1});
    struct Change {
        qint64 old, c, next;
    };
    std::vector<Change> changes;
    for (qint64 c = 1; c < n; ++c)
        if (best(c) != best(c - 1))
            changes.push_back({best(c - 1), c, best(c)});
    for (const Change& change : changes) {
        const qint64 c = change.c;
        if (!hasReading(change.next, c))
            continue;
        const auto& n0 = listAt(change.next, c).fNodeArray.front();
        const bool hasP = hasReading(change.next, c - 1);
        const bool hasW = hasReading(change.old, c);
        const float sP = hasP ? listAt(change.next, c - 1).fNodeArray.front()->score() : 100.0f;
        const float sW = hasW ? listAt(change.old, c).fNodeArray.front()->score() : 100.0f;
        if (hasW && sW <= sP) {
            // The changing chord is the pivot: heard in the old key, read again in the new one.
            modulationsByChordIndex[size_t(c - 1)] = {false, -1};
            modulationsByChordIndex[size_t(c)] = {true, n0->keyMm};
            bestKeysByChordIndex[size_t(c)] = {change.old, -1};
        } else if (hasP) {
            // The chord before the change is the pivot.
            modulationsByChordIndex[size_t(c - 1)] = {true, n0->keyMm};
            modulationsByChordIndex[size_t(c)] = {false, -1};
        } else {
            // Neither chord reads in the other key: a direct change, no pivot.
            modulationsByChordIndex[size_t(c)] = {true, -1};
        }
    }
}

std::vector<fNodeCandidatePivotPair> QRVAutoAnalysisMaster::buildResult(bool isBlues)
{
    std::vector<fNodeCandidatePivotPair> pairs;
    for (qint64 c = 0; c < chordCount(); ++c) {
        const qint64 k = best(c);
        if (!hasReading(k, c)) {
            // One pair per chord or none: a result with a chord left out would
            // shift the readings of the chords after it.
            log(QStringLiteral("NO Chord"));
            return {};
        }
        fNodeCandidatePivotPair pair;
        pair.fn = std::make_shared<fNodeCandidate>(*listAt(k, c).fNodeArray.front());
        const qint64 p = c < qint64(modulationsByChordIndex.size()) ? modulationsByChordIndex[size_t(c)].pivotKey : -1;
        if (p >= 0 && p != pair.fn->keyMm && hasReading(p, c))
            pair.fnPivot = std::make_shared<fNodeCandidate>(*listAt(p, c).fNodeArray.front());
        pairs.push_back(pair);
    }
    return applyFunctionRewrites(std::move(pairs), isBlues);
}

std::vector<fNodeCandidatePivotPair>
QRVAutoAnalysisMaster::applyFunctionRewrites(std::vector<fNodeCandidatePivotPair> pairs, bool isBlues) const
{
    if (pairs.size() < 2)
        return pairs;
    auto rewritten = [&](const fNodeCandidate& r, qint64 id, qint64 chordID, qint64 scaleID) {
        auto node = std::make_shared<fNodeCandidate>(id, r.keyMm, chordID, scaleID, r.matchPoints, r.chordIndex,
                                                     r.isLastInProgression, styleMap.get());
        return node;
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto& r = pairs[i].fn;
        const auto& s = pairs[(i + 1) % pairs.size()].fn;
        if (r->keyMm != s->keyMm)
            continue;
        // ii/ii before vi is heard as iii; vi before V/V as ii/V.
        if (r->originalID == roles::twoOfII && s->originalID == roles::submediant && r->chordID == 69)
            r = rewritten(*r, roles::mediant, 69, 4);
        else if (r->originalID == roles::submediant && s->originalID == roles::dominantOfV)
            r = rewritten(*r, roles::twoOfV, r->chordID, 2);
        // A dominant-seventh I before IV is V/IV, except in the blues.
        if (s->originalID == roles::subdominant && r->originalID == roles::majorTonic &&
            r->chordID == roles::dominantSeventhChord && !isBlues)
            r = rewritten(*r, roles::dominantOfIV, roles::dominantSeventhChord, r->scaleID);
    }
    return pairs;
}
