// The passes of the analysis that move chords standing alone, or in short
// runs, in a key into the key around them.
#include "Brevant/analysis/QRVAutoAnalysisMaster.h"

#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"

#include <algorithm>

void QRVAutoAnalysisMaster::smoothSingleChordKeys()
{
    const qint64 n = chordCount();
    for (qint64 c = 0; c < n; ++c) {
        if (len(c) != 1 || returnsHome(c, c))
            continue;
        const qint64 prev = c > 0 ? best(c - 1) : best(c);
        const qint64 next = c < n - 1 ? best(c + 1) : best(c);
        const float target = L(c)[0].Cost - 0.1f;
        bool prevIsAlternative = false;
        for (size_t i = 1; i <= 4; ++i)
            prevIsAlternative = prevIsAlternative || (keyAt(c, i) >= 0 && keyAt(c, i) == prev);
        bool changed = false;
        if (prevIsAlternative) {
            if (hasReading(prev, c - 1)) {
                amort(prev, c) = target;
                changed = true;
            }
        } else if (next == keyAt(c, 1) || next == keyAt(c, 2)) {
            if (hasReading(next, c + 1)) {
                amort(next, c) = target;
                changed = true;
            }
        }
        if (changed || logs())
            refreshBestKeys(c, c);
    }
}

void QRVAutoAnalysisMaster::smoothTwoChordKeys()
{
    const qint64 n = chordCount();
    for (qint64 c = 0; c + 1 < n; ++c) {
        if (len(c) != 2 || L(c).size() < 5 || L(c + 1).size() < 5 || returnsHome(c, c + 1))
            continue;
        const qint64 a1 = keyAt(c, 1), a2 = keyAt(c, 2), a3 = keyAt(c, 3), a4 = keyAt(c, 4);
        const std::vector<qint64> b{keyAt(c + 1, 1), keyAt(c + 1, 2), keyAt(c + 1, 3), keyAt(c + 1, 4)};
        auto inB = [&](qint64 key) { return std::find(b.begin(), b.end(), key) != b.end(); };
        const float lowered0 = L(c)[0].Cost - 0.01f;
        const float lowered1 = L(c + 1)[0].Cost - 0.01f;
        bool changed = false;
        if (c > 0) {
            const qint64 p = best(c - 1), pl = len(c - 1);
            const bool takes =
                (p == a1 && (pl < 3 ? b[0] == p : inB(p))) || (pl >= 3 && (p == a2 || p == a3 || p == a4) && inB(p));
            if (takes && hasReading(p, c - 1)) {
                amort(p, c) = lowered0;
                amort(p, c + 1) = lowered1;
                changed = true;
            }
        }
        if (c < n - 2) {
            const qint64 q = best(c + 2), ql = len(c + 2);
            const bool takes = (q == a1 && (ql < 4 ? b[0] == q : (q == b[0] || q == b[1]))) ||
                (ql >= 4 && q == a2 && (q == b[0] || (ql >= 5 && q == b[1])));
            if (takes && hasReading(q, c + 1)) {
                amort(q, c) = lowered0;
                amort(q, c + 1) = lowered1;
                changed = true;
            }
        }
        if (changed || logs())
            refreshBestKeys(c, c + 1);
    }
}

void QRVAutoAnalysisMaster::absorbShortKeyRuns()
{
    const qint64 n = chordCount();
    for (qint64 c = 1; c < n; ++c) {
        const qint64 j = len(c);
        if (j != 2 && j != 3)
            continue;
        const qint64 p = best(c - 1);
        // The run's chords that the chart holds: the check stops at the last chord.
        const qint64 end = std::min(c + j - 1, n - 1);
        auto accepts = [&](qint64 t, size_t fewerThan) {
            return L(t).size() < fewerThan || p == keyAt(t, 1) || p == keyAt(t, 2);
        };
        // A two-five-one into a key a tone or more down, or a third away,
        // is a modulation a musician names (Fmaj7 | Fm7 Bb7 | Ebmaj7), not
        // a tonicisation of bVII or bVI; one into IV, V or ii stays one.
        const qint64 step = (best(c) % 12 - p % 12 + 12) % 12;
        const bool modulates = (step == 3 || step == 4 || step == 8 || step == 9 || step == 10) &&
            holdsTwoFiveOne(best(c), c, end);
        bool absorbed = hasReading(p, c - 1) && !returnsHome(c, end) && !modulates && accepts(c, 3);
        for (qint64 t = c + 1; t <= end && absorbed; ++t)
            absorbed = accepts(t, 3);
        if (absorbed) {
            for (qint64 t = c; t <= end; ++t)
                amort(p, t) = L(t)[0].Cost - 0.1f;
        }
        if (absorbed || logs())
            refreshBestKeys(c, end);
    }
}

bool QRVAutoAnalysisMaster::resolvesToTonicAt(qint64 key, qint64 c)
{
    // The chord before c is a dominant of the key and c its tonic.
    if (c < 1 || c >= chordCount())
        return false;
    const bool minor = key >= 12;
    bool dominant = false;
    for (const auto& node : listAt(key, c - 1).fNodeArray)
        dominant = dominant || QRVAnalysisFunctionRoles::isDominant(node->originalID);
    if (!dominant)
        return false;
    for (const auto& node : listAt(key, c).fNodeArray)
        if (minor ? QRVAnalysisFunctionRoles::isMinorTonic(node->originalID)
                  : QRVAnalysisFunctionRoles::isMajorTonic(node->originalID))
            return true;
    return false;
}

void QRVAutoAnalysisMaster::absorbRunsWithoutCadence()
{
    // A passage in another key between two passages of one key, whose
    // chords that key reads too and which never resolves a dominant onto
    // its own tonic, is a passage of the key around it: a bridge that holds
    // IV and then V for bars before going home is no modulation to IV, and a
    // phrase that pauses on V is no modulation to the dominant.
    const qint64 n = chordCount();
    qint64 c = 0;
    while (c + 1 < n && best(c + 1) == best(c))
        ++c;
    for (++c; c < n;) {
        qint64 end = c;
        while (end + 1 < n && best(end + 1) == best(c))
            ++end;
        if (end + 1 >= n)
            break;
        const qint64 around = best(c - 1), inside = best(c);
        // A half cadence: a stay of three chords at most (repeats counted
        // once) in the key of the dominant, which may reach that dominant
        // through its own dominant (V/V-V), before the key goes on.
        qint64 changes = 1;
        for (qint64 t = c + 1; t <= end; ++t)
            changes += QRVfNodesColAllProgressionInAKey::sameChord(listAt(inside, t - 1), listAt(inside, t)) ? 0 : 1;
        const bool halfCadence = inside == (around % 12 + 7) % 12 && changes <= 3;
        bool absorbed = best(end + 1) == around && around != inside && !returnsHome(c, end);
        for (qint64 t = c; t <= end && absorbed; ++t)
            absorbed = hasReading(around, t) && (halfCadence || !resolvesToTonicAt(inside, t));
        if (absorbed) {
            for (qint64 t = c; t <= end; ++t)
                amort(around, t) = L(t)[0].Cost - 0.1f;
            refreshBestKeys(c, end);
        } else if (logs()) {
            refreshBestKeys(c, end);
        }
        c = end + 1;
    }
}

bool QRVAutoAnalysisMaster::holdsTwoFiveOne(qint64 key, qint64 from, qint64 to)
{
    if (key < 0 || key >= 12)
        return false;
    const auto& column = allfNodesInAllkeysArray[size_t(key)];
    for (qint64 t = std::max<qint64>(from, 0) + 2; t <= std::min(to, chordCount() - 1); ++t)
        if (column.readsAs(t, QRVAnalysisFunctionRoles::isMajorTonic) &&
            column.readsAs(t - 1, QRVAnalysisFunctionRoles::isDominant) &&
            column.readsAs(t - 2, [](qint64 id) { return id == QRVAnalysisFunctionRoles::supertonic; }))
            return true;
    return false;
}

void QRVAutoAnalysisMaster::nameTwoFiveOneModulations()
{
    const qint64 n = chordCount();
    for (qint64 t = 2; t < n; ++t) {
        // Around a major key: a minor tune's two-five-one into its relative
        // major is its III, as it goes round the circle of fifths.
        const qint64 around = best(t);
        if (around >= 12)
            continue;
        for (qint64 k = 0; k < 12; ++k) {
            const qint64 step = (k - around % 12 + 12) % 12;
            const bool away = step == 3 || step == 4 || step == 8 || step == 9 || step == 10;
            if (!away || best(t - 2) != around || best(t - 1) != around || !holdsTwoFiveOne(k, t - 2, t))
                continue;
            // The new key holds its tonic's repeats and what follows in it
            // until the chart goes back to the key around.
            qint64 end = t;
            const auto& column = allfNodesInAllkeysArray[size_t(k)];
            while (end + 1 < n && best(end + 1) == around &&
                   QRVfNodesColAllProgressionInAKey::sameChord(column.fNodesColArray[size_t(end + 1)],
                                                               column.fNodesColArray[size_t(t)]))
                ++end;
            for (qint64 c = t - 2; c <= end; ++c)
                amort(k, c) = L(c)[0].Cost - 0.1f;
            refreshBestKeys(t - 2, end);
            break;
        }
    }
}

void QRVAutoAnalysisMaster::nameColtraneChanges()
{
    namespace roles = QRVAnalysisFunctionRoles;
    const qint64 n = chordCount();
    // Every V7-I onto a major tonic: its tonic's chord and its key.
    struct Arrival {
        qint64 chord;
        qint64 key;
    };
    std::vector<Arrival> arrivals;
    for (qint64 t = 1; t < n; ++t)
        for (qint64 k = 0; k < 12; ++k) {
            const auto& column = allfNodesInAllkeysArray[size_t(k)];
            bool seventh = false;
            for (const auto& r : column.fNodesColArray[size_t(t - 1)].fNodeArray)
                seventh = seventh || (roles::isDominant(r->originalID) && r->chordID == roles::dominantSeventhChord);
            if (seventh && column.readsAs(t, [](qint64 id) { return id == roles::majorTonic; })) {
                arrivals.push_back({t, k});
                break;
            }
        }
    // Arrivals a major third apart, each within three chords of the last,
    // are the keys of a cycle of thirds: each is named in its own key.
    std::vector<bool> inCycle(arrivals.size(), false);
    for (size_t a = 1; a < arrivals.size(); ++a) {
        const qint64 step = (arrivals[a].key - arrivals[a - 1].key + 12) % 12;
        if ((step == 4 || step == 8) && arrivals[a].chord - arrivals[a - 1].chord <= 3)
            inCycle[a] = inCycle[a - 1] = true;
    }
    for (size_t a = 0; a < arrivals.size(); ++a) {
        if (!inCycle[a])
            continue;
        const qint64 k = arrivals[a].key, t = arrivals[a].chord;
        const auto& column = allfNodesInAllkeysArray[size_t(k)];
        // The V7 and the ii before it, the tonic and its repeats.
        qint64 from = t - 1;
        if (from > 0 && column.readsAs(from - 1, [](qint64 id) { return id == roles::supertonic; }))
            --from;
        holdInKey(k, from, lastRepeatOf(k, t));
    }
}

void QRVAutoAnalysisMaster::nameModulationsToTheDominant()
{
    namespace roles = QRVAnalysisFunctionRoles;
    if (homeKey < 0 || homeKey >= 12)
        return;
    const qint64 n = chordCount();
    const qint64 dominantKey = (homeKey + 7) % 12;
    const auto& column = allfNodesInAllkeysArray[size_t(dominantKey)];
    auto own = [&](qint64 c) { return column.readsAs(c, [](qint64 id) { return roles::isDiatonic(id, false); }); };
    // A V-I of the dominant key heard at home as V/V-V.
    auto cadence = [&](qint64 t) {
        return t > 0 && best(t) == homeKey && best(t - 1) == homeKey &&
            column.readsAs(t, [](qint64 id) { return id == roles::majorTonic; }) &&
            column.readsAs(t - 1, roles::isDominant);
    };
    for (qint64 t = 1; t < n; ++t) {
        if (!cadence(t))
            continue;
        // The passage the dominant key holds on from this cadence, with the
        // cadences in it: two make a modulation, one is a half cadence.
        qint64 end = t, cadences = 1;
        for (qint64 u = t + 1; u < n && own(u) && best(u) == homeKey; ++u) {
            if (cadence(u)) {
                ++cadences;
                end = u;
            }
        }
        if (cadences < 2)
            continue;
        qint64 from = t - 1;
        if (from > 0 && best(from - 1) == homeKey && own(from - 1))
            --from;
        end = lastRepeatOf(dominantKey, end);
        holdInKey(dominantKey, from, end);
        t = end;
    }
}
