// The last steps of the analysis: the final order of the readings, the pivot
// chords at the key changes, the result and its rewrites.
#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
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
    if (!isBlues)
        rewriteUnresolvedDominants(pairs);
    return pairs;
}

void QRVAutoAnalysisMaster::rewriteUnresolvedDominants(std::vector<fNodeCandidatePivotPair>& pairs) const
{
    if (!styleMap)
        return;
    auto holds = [this](qint64 id) { return styleMap->function(id) != nullptr; };
    // The new name keeps the costs of the reading it renames: the map
    // proposal compares maps by them.
    auto rewrite = [&](std::shared_ptr<fNodeCandidate>& r, qint64 id) {
        auto renamed = std::make_shared<fNodeCandidate>(*r);
        renamed->originalID = qint32(id);
        renamed->rootMod12 = fNodeCandidate(id, r->keyMm, r->chordID, r->scaleID, 0, 0, false, styleMap.get()).rootMod12;
        r = renamed;
    };
    // The next chord that is not chord i said again, in the same key; null
    // at the end or where the key changes.
    auto nextOf = [&](size_t i) -> const fNodeCandidate* {
        for (size_t j = i + 1; j < pairs.size(); ++j) {
            const auto& s = *pairs[j].fn;
            if (s.keyMm != pairs[i].fn->keyMm)
                return nullptr;
            if (s.originalID != pairs[i].fn->originalID || s.chordID != pairs[i].fn->chordID)
                return &s;
        }
        return nullptr;
    };
    auto rootOf = [](const fNodeCandidate& n) { return n.rootMod12; };
    // The tritone substitute of the dominant of a chord's function.
    auto substituteFor = [](qint64 target) -> qint64 {
        switch (target) {
        case roles::majorTonic:
            return roles::substituteOfI;
        case roles::majorDominant:
            return roles::substituteOfV;
        case roles::supertonic:
            return roles::substituteOfII;
        case roles::mediant:
            return roles::substituteOfIII;
        case roles::subdominant:
            return roles::substituteOfIV;
        case roles::submediant:
            return roles::substituteOfVI;
        default:
            return -1;
        }
    };
    // A dominant seventh a half step above the chord it goes to is its
    // tritone substitute (Ab7-G7 subV/V, Eb7-Dm7 subV/ii), not V/bII or
    // V/bVI of chords that never come.
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto& r = pairs[i].fn;
        const fNodeCandidate* s = nextOf(i);
        if (!s || r->keyMm >= 12 || rootOf(*r) < 0 || rootOf(*s) != (rootOf(*r) + 11) % 12)
            continue;
        const bool flatDominant = r->originalID == roles::dominantOfFlatII || r->originalID == roles::dominantOfFlatVI ||
            r->originalID == roles::dominantOfFlatIII || r->originalID == roles::dominantOfFlatVII;
        const qint64 substitute = substituteFor(s->originalID);
        if (flatDominant && substitute >= 0 && holds(substitute))
            rewrite(r, substitute);
    }
    // The blues' IV7 and I7 on a map that has them, where nothing resolves:
    // a V/bVII that never reaches bVII is IV7, and then a V/IV that goes to
    // that IV7 (or anywhere but IV) is I7.
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto& r = pairs[i].fn;
        const fNodeCandidate* s = nextOf(i);
        if (r->originalID == roles::dominantOfFlatVII && r->chordID == roles::dominantSeventhChord &&
            r->keyMm < 12 && holds(roles::bluesSubdominant) &&
            (!s || rootOf(*s) < 0 || rootOf(*s) != (rootOf(*r) + 5) % 12))
            rewrite(r, roles::bluesSubdominant);
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto& r = pairs[i].fn;
        const fNodeCandidate* s = nextOf(i);
        if (r->originalID == roles::dominantOfIV && r->chordID == roles::dominantSeventhChord && r->keyMm < 12 &&
            holds(roles::bluesTonic) && s && s->originalID == roles::bluesSubdominant)
            rewrite(r, roles::bluesTonic);
    }
}
