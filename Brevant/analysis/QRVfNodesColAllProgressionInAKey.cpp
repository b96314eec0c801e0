#include "Brevant/analysis/QRVfNodesColAllProgressionInAKey.h"

#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "Platform/foundation/Console.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace roles = QRVAnalysisFunctionRoles;

QRVfNodesColAllProgressionInAKey::QRVfNodesColAllProgressionInAKey(qint64 keyMm, const QStringList& niceKeys)
    : keyMm(keyMm)
    , niceKeys(niceKeys)
{
}

QRVfNodesColAllProgressionInAKey::QRVfNodesColAllProgressionInAKey(const QRVfNodesColAllProgressionInAKey& other)
    : fNodesColArray(other.fNodesColArray)
    , keyMm(other.keyMm)
    , tonicIndexArray(other.tonicIndexArray)
    , originalKeyCosts(other.originalKeyCosts)
    , amortKeyCosts(other.amortKeyCosts)
    , niceKeys(other.niceKeys)
    , logs(other.logs)
    , readings(other.readings)
    , firstReading(other.firstReading)
    , lastChordRead(other.lastChordRead)
{
    pointListsAtReadings();
}

QRVfNodesColAllProgressionInAKey&
QRVfNodesColAllProgressionInAKey::operator=(const QRVfNodesColAllProgressionInAKey& other)
{
    if (this != &other) {
        QRVfNodesColAllProgressionInAKey copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void QRVfNodesColAllProgressionInAKey::resetChords(qint64 count)
{
    const size_t n = size_t(std::max<qint64>(count, 0));
    fNodesColArray.assign(n, QRVfNodesColInAKey(keyMm));
    firstReading.assign(n, 0);
    readings.clear();
    lastChordRead = -1;
    tonicIndexArray.clear();
    originalKeyCosts.clear();
    amortKeyCosts.clear();
}

void QRVfNodesColAllProgressionInAKey::reserveReadings(size_t count)
{
    const fNodeCandidate* const before = readings.data();
    readings.reserve(count);
    if (readings.data() != before)
        pointListsAtReadings();
}

bool QRVfNodesColAllProgressionInAKey::addReading(qint64 chord, const fNodeCandidate& reading)
{
    if (chord < 0 || chord >= chordCount())
        return false;
    const size_t c = size_t(chord);
    const size_t count = fNodesColArray[c].fNodeArray.size();
    if (chord >= lastChordRead) {
        // The usual order: chord after chord, each chord's readings together.
        if (chord > lastChordRead)
            firstReading[c] = uint32_t(readings.size());
        lastChordRead = chord;
        const fNodeCandidate* const before = readings.data();
        readings.push_back(reading);
        fNodesColArray[c].fNodeArray = fNodeCandidateSpan(readings.data() + firstReading[c], count + 1);
        if (readings.data() != before)
            pointListsAtReadings();
        return true;
    }
    // An earlier chord: its readings end where the next chord with readings
    // starts, and every later list moves one record on.
    if (count == 0) {
        size_t next = c + 1;
        while (fNodesColArray[next].isEmpty())
            ++next;
        firstReading[c] = firstReading[next];
    }
    const uint32_t at = firstReading[c] + uint32_t(count);
    readings.insert(readings.begin() + at, reading);
    for (size_t later = c + 1; later < fNodesColArray.size(); ++later)
        if (!fNodesColArray[later].isEmpty())
            ++firstReading[later];
    fNodesColArray[c].fNodeArray = fNodeCandidateSpan(nullptr, count + 1);
    pointListsAtReadings();
    return true;
}

void QRVfNodesColAllProgressionInAKey::pointListsAtReadings()
{
    for (size_t c = 0; c < fNodesColArray.size(); ++c) {
        const size_t count = fNodesColArray[c].fNodeArray.size();
        fNodesColArray[c].fNodeArray =
            count == 0 ? fNodeCandidateSpan() : fNodeCandidateSpan(readings.data() + firstReading[c], count);
    }
}

void QRVfNodesColAllProgressionInAKey::log(const QString& line) const
{
    if (logs)
        plat::Console::log(line);
}

void QRVfNodesColAllProgressionInAKey::logCosts(const QString& title, const std::vector<float>& costs) const
{
    if (!logs)
        return;
    log(title);
    for (size_t c = 0; c < costs.size(); ++c)
        log(QStringLiteral("%1: %2").arg(c).arg(double(costs[c])));
}

void QRVfNodesColAllProgressionInAKey::computeKeyCosts(bool isBlues, bool allowim7)
{
    const qint64 n = chordCount();
    const QString keyName = niceKeys.value(int(keyMm));
    // The path cost from each chord to the end, as suffix sums of the
    // one-chord costs (pathCost over every span would be quadratic).
    originalKeyCosts.assign(size_t(n), 0.0f);
    float fromHere = 0;
    for (qint64 c = n - 1; c >= 0; --c) {
        fromHere += pathCost(c, 1);
        originalKeyCosts[size_t(c)] = fromHere;
    }
    logCosts(QStringLiteral("Original Key Costs for ") + keyName, originalKeyCosts);

    findTonics(isBlues, allowim7);
    amortKeyCosts = originalKeyCosts;
    if (!tonicIndexArray.empty()) {
        for (const qint64 t : tonicIndexArray) {
            discountAroundTonic(t, isBlues, 3, 0.5f);
            discountBeforeClosingTonic(t, 3, 0.5f);
        }
        discountBeforeReturnToTheTop(3, 0.5f);
        discountHomeKey(0.25f);
    } else {
        for (float& cost : amortKeyCosts)
            cost *= 1.75f;
    }
    logCosts(QStringLiteral("Amort Values for  ") + keyName, amortKeyCosts);

    // A chord without a reading makes the key unlikely there and for the
    // next three chords, fading by the powers of 3.
    for (qint64 c = 0; c < n; ++c) {
        if (!isEmptyAt(c))
            continue;
        amortKeyCosts[size_t(c)] *= 10.0f;
        if (c + 1 < n)
            amortKeyCosts[size_t(c + 1)] *= 3.0f;
        if (c + 2 < n)
            amortKeyCosts[size_t(c + 2)] *= 1.7320508f;
        if (c + 3 < n)
            amortKeyCosts[size_t(c + 3)] *= 1.316074f;
    }
    // A chord this key reads only as another type than the one typed (G as
    // G7 where the key writes V only as G7) costs the key a fixed amount
    // there, after the tonic discounts so that a nearby tonic does not hide
    // it: a key that hears the chord as written wins where the rest of the
    // chart fits both as well.
    for (qint64 c = 0; c < n; ++c) {
        const auto& readings = fNodesColArray[size_t(c)].fNodeArray;
        if (readings.empty() || readings.front()->substituteDistance == 0)
            continue;
        amortKeyCosts[size_t(c)] += 2.0f + 0.2f * float(readings.front()->substituteDistance);
    }
    logCosts(QStringLiteral("Amort Values for after penalty ") + keyName, amortKeyCosts);
}

bool QRVfNodesColAllProgressionInAKey::sameChord(const QRVfNodesColInAKey& a, const QRVfNodesColInAKey& b)
{
    // The same written chord has the same readings in a key, in any order:
    // each (function, chord) comes as often in one list as in the other. The
    // lists are short, and this runs for every chord in every key, so the
    // counts are taken in place rather than on sorted copies.
    if (a.isEmpty() || a.fNodeArray.size() != b.fNodeArray.size())
        return false;
    // Most often the same chord's readings are in the same order.
    bool inOrder = true;
    for (size_t i = 0; i < a.fNodeArray.size() && inOrder; ++i)
        inOrder = a.fNodeArray[i]->originalID == b.fNodeArray[i]->originalID &&
            a.fNodeArray[i]->chordID == b.fNodeArray[i]->chordID;
    if (inOrder)
        return true;
    auto count = [](const QRVfNodesColInAKey& list, const fNodeCandidate& n) {
        size_t found = 0;
        for (const fNodeCandidate* m : list.fNodeArray)
            found += m->originalID == n.originalID && m->chordID == n.chordID ? 1 : 0;
        return found;
    };
    for (const fNodeCandidate* n : a.fNodeArray)
        if (count(a, *n) != count(b, *n))
            return false;
    return true;
}

qint64 QRVfNodesColAllProgressionInAKey::chordBefore(qint64 c) const
{
    if (c < 0 || c >= chordCount())
        return -1;
    qint64 before = c - 1;
    while (before >= 0 && sameChord(fNodesColArray[size_t(before)], fNodesColArray[size_t(c)]))
        --before;
    return before;
}

float QRVfNodesColAllProgressionInAKey::pathCost(qint64 from, qint64 length)
{
    const qint64 n = chordCount();
    const qint64 last = n - 1;
    const qint64 end = length < 0 ? last : std::min(last, from + length - 1);
    float total = 0;
    for (qint64 k = std::max<qint64>(from, 0); k <= end; ++k) {
        QRVfNodesColInAKey& list = fNodesColArray[size_t(k)];
        if (list.isEmpty()) {
            total += 100.0f;
            continue;
        }
        list.orderBySum();
        const fNodeCandidate& f = *list.fNodeArray.front();
        total += f.sum() - float(f.matchPoints) / 1200.0f;
        if (k == 0)
            total += f.nAsFirsCost;
        else if (k == last)
            total += f.nAsLastCost;
    }
    return total;
}

void QRVfNodesColAllProgressionInAKey::findTonics(bool isBlues, bool allowim7)
{
    tonicIndexArray.clear();
    // The chord before each chord past its repeats, in one pass: a vamp of
    // one chord would otherwise be walked back over at every chord.
    std::vector<qint64> before(size_t(chordCount()), -1);
    for (qint64 i = 1; i < chordCount(); ++i)
        before[size_t(i)] =
            sameChord(fNodesColArray[size_t(i - 1)], fNodesColArray[size_t(i)]) ? before[size_t(i - 1)] : i - 1;
    for (qint64 i = 0; i < chordCount(); ++i) {
        float x = 0.25f;
        if (i > 0) {
            for (const auto& p : fNodesColArray[size_t(i - 1)].fNodeArray)
                if (roles::isDominant(p->originalID))
                    x = 0.125f;
        }
        QRVfNodesColInAKey& list = fNodesColArray[size_t(i)];
        // A dominant seventh that resolves is the dominant of the chord it
        // resolves to, not a blues I7: the VI7 of the turnaround falls a
        // fifth to the ii (the key's iv, were it I7), a V7 to a major or
        // major-seventh I (the key's IV, were it I7; the blues' IV is a
        // dominant seventh), the bVI7 of a minor blues slides a half step to
        // the V7.
        auto resolves = [&](const fNodeCandidate& n) {
            if (i + 1 >= chordCount())
                return false;
            for (const auto& m : fNodesColArray[size_t(i + 1)].fNodeArray)
                if (roles::isMinorSubdominant(m->originalID) ||
                    (m->originalID == roles::subdominant && m->chordID != roles::dominantSeventhChord) ||
                    (m->chordID == roles::dominantSeventhChord && n.rootMod12 >= 0 &&
                     m->rootMod12 == (n.rootMod12 + 11) % 12))
                    return true;
            return false;
        };
        // Outside the blues a dominant seventh on the tonic is V of IV, but
        // a chart that opens on it and ends on the key's V, or on it again,
        // has it for its tonic: the I7 of a blues head or a swing tune.
        const qint64 last = chordCount() - 1;
        const bool openingSeventh =
            i == 0 && last > 0 && (readsAs(last, roles::isDominant) || sameChord(list, fNodesColArray[size_t(last)]));
        // With minor-seventh tonics allowed, every m7 could be one: it is the
        // tonic where a chart opens or closes on it or its V7 or its iv leads
        // to it (a iv m7 after the i, or the ii of a relative major, is none).
        auto minorSeventhHeardAsTonic = [&]() {
            if (i == 0 || i == last)
                return true;
            const qint64 prior = before[size_t(i)];
            return prior < 0 ||
                readsAs(prior, [](qint64 id) { return id == roles::minorDominant || roles::isMinorSubdominant(id); });
        };
        for (const auto& n : list.fNodeArray) {
            const bool majorTonic = roles::isMajorTonic(n->originalID) && !isMinor() &&
                !(n->chordID == roles::dominantSeventhChord && ((!isBlues && !openingSeventh) || resolves(*n)));
            const bool minorTonic = roles::isMinorTonic(n->originalID) && isMinor() &&
                (n->scaleID == 3 || n->scaleID == 7 || n->scaleID == 14) &&
                !(n->chordID == 69 && (!allowim7 || !minorSeventhHeardAsTonic()));
            if (majorTonic || minorTonic) {
                n->nRegularCost = x * n->nRegularCost;
                tonicIndexArray.push_back(i);
            }
        }
        list.orderBySum();
    }
    if (logs) {
        log(QStringLiteral("Tonic Indexes for ") + niceKeys.value(int(keyMm)));
        for (size_t p = 0; p < tonicIndexArray.size(); ++p)
            log(QStringLiteral("%1: %2").arg(p).arg(tonicIndexArray[p]));
    }
}

void QRVfNodesColAllProgressionInAKey::discountAroundTonic(qint64 t, bool isBlues, qint64 span, float x)
{
    const qint64 last = chordCount() - 1;
    if (t < 0 || t > last)
        return;
    const qint64 end = std::min(t + span, last);
    const float f = isMinor() ? x : x * 0.5f;
    float g = (t == 0 && isBlues) ? f * 0.5f : f;
    if (!isEmptyAt(t))
        amortKeyCosts[size_t(t)] = g * amortKeyCosts[size_t(t)];
    for (qint64 k = t + 1; k <= end; ++k) {
        g = t > 0 ? std::sqrt(g) : g * 0.1f;
        if (!isEmptyAt(k))
            amortKeyCosts[size_t(k)] = g * amortKeyCosts[size_t(k)] * 0.1f;
    }
    if (t >= 1) {
        const float y = std::sqrt(std::sqrt(x));
        if (!isEmptyAt(t - 1))
            amortKeyCosts[size_t(t - 1)] = y * amortKeyCosts[size_t(t - 1)];
        if (t >= 2 && !isEmptyAt(t - 2))
            amortKeyCosts[size_t(t - 2)] = std::sqrt(y) * amortKeyCosts[size_t(t - 2)];
    }
}

void QRVfNodesColAllProgressionInAKey::discountBeforeClosingTonic(qint64 t, qint64 span, float x)
{
    const qint64 last = chordCount() - 1;
    if (t != last || t < 1)
        return;
    // A closing tonic confirms its key only after a cadence: the chord
    // before it (past repeats of the closing chord) is its dominant or its
    // subdominant; a closing dominant seventh (the blues' I7) only after its
    // dominant, as a chart that ends on a dominant seventh most often ends on
    // its turnaround back to the top. A chart that ends on its V (a half
    // cadence) or on IV (a loop) ends on a chord that reads as a tonic of
    // another key, which would pull the chords before it there.
    const auto& closing = fNodesColArray[size_t(t)].fNodeArray;
    const bool dominantSeventh = std::any_of(closing.begin(), closing.end(),
                                             [](const auto& n) { return n->chordID == roles::dominantSeventhChord; });
    // The plagal IV-I closes a chart that opened on the same tonic; in a
    // chart that opened elsewhere it is a loop's IV going on (I-bVII-IV heard
    // as V-IV-I otherwise).
    const bool opensHere = sameChord(fNodesColArray.front(), fNodesColArray[size_t(t)]);
    const bool cadence = readsAs(chordBefore(t), roles::isDominant) ||
        (!dominantSeventh && opensHere && readsAs(chordBefore(t), roles::closesOnTheTonic));
    if (!cadence)
        return;
    // The mirror of a tonic on the first chord, which discounts the chords
    // after it by a tenth more at every step.
    float g = isMinor() ? x : x * 0.5f;
    for (qint64 k = t - 1; k >= std::max<qint64>(0, t - span); --k) {
        g *= 0.1f;
        if (!isEmptyAt(k))
            amortKeyCosts[size_t(k)] = g * amortKeyCosts[size_t(k)] * 0.1f;
    }
}

void QRVfNodesColAllProgressionInAKey::discountBeforeReturnToTheTop(qint64 span, float x)
{
    const qint64 last = chordCount() - 1;
    if (last < 1 || tonicIndexArray.empty() || tonicIndexArray.front() != 0)
        return;
    // A chart that opens on its tonic and ends on its dominant goes back to
    // the top (a half cadence, a turnaround, a repeated form): the opening
    // tonic follows the last chord and holds the chords before it in its
    // key, as a closing tonic after its dominant does. Not when the last
    // chord is reached from its own dominant (V/V then V): that is a cadence
    // in the dominant's key, a modulation that closes there.
    if (!readsAs(last, roles::isDominant) ||
        readsAs(chordBefore(last), [](qint64 id) { return id == roles::dominantOfV; }))
        return;
    float g = isMinor() ? x : x * 0.5f;
    for (qint64 k = last; k >= std::max<qint64>(0, last + 1 - span); --k) {
        g *= 0.1f;
        if (!isEmptyAt(k))
            amortKeyCosts[size_t(k)] = g * amortKeyCosts[size_t(k)] * 0.1f;
    }
}

void QRVfNodesColAllProgressionInAKey::discountHomeKey(float factor)
{
    // A chart that opens and closes on the same tonic is heard in that key:
    // a chord in the middle leaves it only where another key reads it
    // clearly better (a minor tune's run round the circle of fifths, its
    // bIII and bVI, stays in the minor key, not in its relative major).
    const qint64 last = chordCount() - 1;
    if (last < 1 || tonicIndexArray.empty() || tonicIndexArray.front() != 0 || tonicIndexArray.back() != last)
        return;
    if (!sameChord(fNodesColArray.front(), fNodesColArray[size_t(last)]))
        return;
    for (float& cost : amortKeyCosts)
        cost *= factor;
}
