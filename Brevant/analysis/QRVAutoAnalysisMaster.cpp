/*
 * Holds one column of readings for each of the 24 keys (0-11 major, 12-23 minor, roots C to B) and
 * chooses a key and a reading for every chord. Callers reset it to a chart length, add candidates
 * per key and chord, then call findBestAnalysis. That call marks in-key neighbours, prices each
 * node from the statistics and from its cheapest neighbouring pair, and lets each column compute
 * key costs. It then picks the cheapest key per chord and runs a fixed sequence of smoothing and
 * naming passes before building the result. bestKeysByChordIndex, with its run lengths, is the
 * state those passes share.
 */
#include "Brevant/analysis/QRVAutoAnalysisMaster.h"

#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/analysis/QRVSimplifyStatistics.h"
#include "Platform/foundation/Console.h"

#include <algorithm>

QRVAutoAnalysisMaster::QRVAutoAnalysisMaster(const QRVSimplifyStatistics& statistics,
                                             std::shared_ptr<const QRVAnalysisStyleMap> map)
    : sStats(&statistics)
    , niceKeys(keyNames())
    , styleMap(std::move(map))
{
    // Key index k is also the index into keyNames: 0 is C Major, 12 is C minor.
    for (qint64 k = 0; k < 24; ++k)
        allfNodesInAllkeysArray.emplace_back(k, niceKeys);
}

QStringList QRVAutoAnalysisMaster::keyNames()
{
    return {
        QStringLiteral("C Major"),  QStringLiteral("Db Major"), QStringLiteral("D Major"),  QStringLiteral("Eb Major"),
        QStringLiteral("E Major"),  QStringLiteral("F Major"),  QStringLiteral("Gb Major"), QStringLiteral("G Major"),
        QStringLiteral("Ab Major"), QStringLiteral("A Major"),  QStringLiteral("Bb Major"), QStringLiteral("B Major"),
        QStringLiteral("C minor"),  QStringLiteral("Db minor"), QStringLiteral("D minor"),  QStringLiteral("Eb minor"),
        QStringLiteral("E minor"),  QStringLiteral("F minor"),  QStringLiteral("Gb minor"), QStringLiteral("G minor"),
        QStringLiteral("Ab minor"), QStringLiteral("A minor"),  QStringLiteral("Bb minor"), QStringLiteral("B minor")};
}

void QRVAutoAnalysisMaster::setLogs(bool on)
{
    logsOn = on;
    // Each column keeps its own flag, so the setting is copied into all 24.
    for (auto& column : allfNodesInAllkeysArray)
        column.logs = on;
}

void QRVAutoAnalysisMaster::log(const QString& line) const
{
    if (logsOn)
        plat::Console::log(line);
}

void QRVAutoAnalysisMaster::reset(qint64 count)
{
    // The columns are reused, each reset to count chords, and the per-chord results and home key
    // are cleared so nothing of the previous chart remains.
    for (auto& column : allfNodesInAllkeysArray)
        column.resetChords(count);
    bestKeysByChordIndex.clear();
    allChordsCostsInAllKeysByIndex.clear();
    previosKeyIsDeadEndHereByIndex.clear();
    modulationsByChordIndex.clear();
    homeKey = -1;
    homeOpensAndCloses = false;
    homeOpensOnISeven = false;
}

bool QRVAutoAnalysisMaster::addCandidate(const fOidChChScPoints& record, qint64 key, qint64 chordIndex)
{
    // Out-of-range keys or chord indices are refused with false.
    if (key < 0 || key >= 24 || chordIndex < 0 || chordIndex >= chordCount())
        return false;
    auto& column = allfNodesInAllkeysArray[size_t(key)];
    const bool isLast = chordIndex == column.chordCount() - 1;
    fNodeCandidate node(record.originalID, key, record.chordID, record.scaleID, record.points, chordIndex, isLast,
                        styleMap.get());
    node.substituteDistance = qint32(record.substituteDistance);
    return column.addReading(chordIndex, node);
}

std::vector<fNodeCandidatePivotPair> QRVAutoAnalysisMaster::findBestAnalysis(bool isBlues)
{
    const qint64 n = chordCount();
    if (n == 0)
        return {};
    // If any chord has no reading in any of the 24 keys, there is no analysis at all and the
    // result is empty.
    for (qint64 c = 0; c < n; ++c) {
        bool any = false;
        for (qint64 k = 0; k < 24 && !any; ++k)
            any = hasReading(k, c);
        if (!any)
            return {};
    }
    for (qint64 k = 0; k < 24; ++k)
        for (qint64 c = 0; c < n; ++c)
            for (const auto& candidate : listAt(k, c).fNodeArray) {
                // These neighbour flags feed the statistic costs below, so they are set first.
                candidate->hasPreviousInKey = c > 0 && hasReading(k, c - 1);
                candidate->hasNextInKey = c < n - 1 && hasReading(k, c + 1);
            }
    computeStatisticCosts();
    computePairCosts();
    for (auto& column : allfNodesInAllkeysArray)
        column.computeKeyCosts(isBlues, allowim7);
    computeBestKeys();
    findHomeKey();
    settleReturnsHome();
    smoothSingleChordKeys();
    smoothTwoChordKeys();
    absorbShortKeyRuns();
    smoothTwoChordKeys();
    absorbRunsWithoutCadence();
    // The smoothing may have settled the chart's first or last chord.
    findHomeKey();
    preferTheTonalCentre();
    endInTheOpeningKey();
    holdTheOpeningMinorTonic();
    absorbRunsAwayFromHome();
    leadIntoReturnsHome();
    hearMinorTonicAreas();
    nameTwoFiveOneModulations();
    nameColtraneChanges();
    nameModulationsToTheDominant();
    holdOneScaleInOneKey();
    orderCandidatesByScore();
    openOnTheHomeTonic();
    closeOnTheOpeningFunction();
    findModulations();
    return buildResult(isBlues);
}

void QRVAutoAnalysisMaster::computeStatisticCosts()
{
    const qint64 last = chordCount() - 1;
    const QRVSimplifyStatistics& s = *sStats;
    for (qint64 k = 0; k < 24; ++k) {
        const bool minor = k >= 12;
        const auto& overall = minor ? s.fidsCostInMinor : s.fidsCostInMajor;
        const auto& first = minor ? s.firstfidsCostInMinor : s.firstfidsCostInMajor;
        const auto& lastCosts = minor ? s.lastfidsCostInMinor : s.lastfidsCostInMajor;
        for (qint64 c = 0; c <= last; ++c)
            for (const auto& node : listAt(k, c).fNodeArray) {
                const qint64 id = node->originalID;
                // Every cost starts at 1.0, so a role the chord does not play stays neutral. A
                // chord is first only at c == 0, last only at c == last, and a pivot only in
                // between.
                node->nRegularCost = node->nAsFirsCost = node->nAsLastCost = node->nASPivotCost = 1.0f;
                if (c == 0)
                    node->nAsFirsCost = QRVSimplifyStatistics::costOf(first, id) * (node->hasNextInKey ? 1.0f : 3.0f);
                node->nRegularCost =
                    QRVSimplifyStatistics::costOf(overall, id) * (node->hasNextInKey && c != last ? 1.0f : 3.0f);
                if (c == last)
                    node->nAsLastCost = QRVSimplifyStatistics::costOf(lastCosts, id);
                else if (c > 0)
                    node->nASPivotCost = QRVSimplifyStatistics::costOf(s.topPivotFids, id);
            }
    }
}

void QRVAutoAnalysisMaster::computePairCosts()
{
    const qint64 last = chordCount() - 1;
    for (qint64 k = 0; k < 24; ++k) {
        const bool minor = k >= 12;
        for (qint64 c = 0; c <= last; ++c) {
            QRVfNodesColInAKey& list = listAt(k, c);
            for (const auto& node : list.fNodeArray) {
                if (c > 0) {
                    // 10.0 caps the cost and is kept when the neighbouring chord has no reading in
                    // this key; otherwise the cheapest pair with any neighbour reading wins.
                    float cheapest = 10.0f;
                    for (const auto& p : listAt(k, c - 1).fNodeArray)
                        cheapest = std::min(cheapest, sStats->pairCost(p->originalID, node->originalID, minor));
                    node->nPreviousPairCost = cheapest;
                }
                if (c < last) {
                    float cheapest = 10.0f;
                    for (const auto& x : listAt(k, c + 1).fNodeArray)
                        cheapest = std::min(cheapest, sStats->pairCost(node->originalID, x->originalID, minor));
                    node->nNextPairCost = cheapest;
                }
            }
            // Each chord's readings are reordered by previous-pair cost, cheapest first; ties keep
            // their earlier order.
            list.stableOrder([](const auto& a, const auto& b) { return a->nPreviousPairCost < b->nPreviousPairCost; });
        }
    }
}

std::vector<QRVAutoAnalysisMaster::KeyCost> QRVAutoAnalysisMaster::keyCostsAt(qint64 c)
{
    std::vector<KeyCost> costs;
    for (qint64 k = 0; k < 24; ++k)
        if (hasReading(k, c))
            costs.push_back({k, amort(k, c)});
    // Keys come cheapest first; the stable sort keeps equal costs in key order, majors before
    // minors and C upward.
    std::stable_sort(costs.begin(), costs.end(), [](const KeyCost& a, const KeyCost& b) { return a.Cost < b.Cost; });
    return costs;
}

void QRVAutoAnalysisMaster::computeBestKeys()
{
    const qint64 n = chordCount();
    bestKeysByChordIndex.clear();
    allChordsCostsInAllKeysByIndex.clear();
    previosKeyIsDeadEndHereByIndex.clear();
    for (qint64 c = 0; c < n; ++c) {
        std::vector<KeyCost> costs = keyCostsAt(c);
        // Logs the best key and the next two, each with its cost gap above the best.
        if (costs.size() > 2 && logsOn)
            log(QStringLiteral("%1: %2  ->%3(%4) ->%5(%6)")
                    .arg(c)
                    .arg(niceKeys[int(costs[0].K)], niceKeys[int(costs[1].K)])
                    .arg(double(costs[1].Cost - costs[0].Cost))
                    .arg(niceKeys[int(costs[2].K)])
                    .arg(double(costs[2].Cost - costs[0].Cost)));
        // A chord with no reading in any key falls back to key 0; keyLength is filled in later by
        // setRunLengths.
        bestKeysByChordIndex.push_back({costs.empty() ? 0 : costs.front().K, 0});
        allChordsCostsInAllKeysByIndex.push_back(std::move(costs));
    }
    for (qint64 c = 0; c < n; ++c)
        previosKeyIsDeadEndHereByIndex.push_back(c > 0 && !hasReading(best(c - 1), c));
    setRunLengths(0, n - 1);
    if (logsOn)
        for (qint64 c = 0; c < n; ++c)
            log(QStringLiteral("%1: %2(%3) %4")
                    .arg(c)
                    .arg(niceKeys[int(best(c))])
                    .arg(len(c))
                    .arg(previosKeyIsDeadEndHereByIndex[size_t(c)] ? QStringLiteral("PREV IS DEAD END") : QString()));
}

void QRVAutoAnalysisMaster::setRunLengths(qint64 from, qint64 to)
{
    for (qint64 start = from; start <= to;) {
        qint64 end = start;
        // Example: best keys 7, 7, 19, 7 give run lengths 2, 2, 1, 1, because a key met again
        // after a break starts a new run.
        while (end + 1 <= to && best(end + 1) == best(start))
            ++end;
        for (qint64 c = start; c <= end; ++c)
            bestKeysByChordIndex[size_t(c)].keyLength = end - start + 1;
        start = end + 1;
    }
}

void QRVAutoAnalysisMaster::refreshBestKeys(qint64 from, qint64 to)
{
    // With the log on, every choice of keys is written out whole.
    if (logsOn) {
        computeBestKeys();
        return;
    }
    // Only the amortised costs of chords from..to changed: the other chords
    // keep their key lists, and only the runs that touch the changed chords
    // can change length. Doing the whole chart here would make every
    // smoothing pass quadratic in the chart's length.
    const qint64 n = chordCount();
    // Clamps the range to the chart; a range that falls outside it changes nothing.
    from = std::max<qint64>(from, 0);
    to = std::min(to, n - 1);
    if (from > to)
        return;
    for (qint64 c = from; c <= to; ++c) {
        allChordsCostsInAllKeysByIndex[size_t(c)] = keyCostsAt(c);
        const auto& costs = L(c);
        bestKeysByChordIndex[size_t(c)].key = costs.empty() ? 0 : costs.front().K;
    }
    // Chord c's dead-end flag depends on the best key at c - 1, so chord to + 1 is refreshed too,
    // and chord 0 is never touched.
    for (qint64 c = std::max<qint64>(from, 1); c <= std::min(to + 1, n - 1); ++c)
        previosKeyIsDeadEndHereByIndex[size_t(c)] = !hasReading(best(c - 1), c);
    // Widens the range to whole runs, one chord beyond each side, since a changed key can join or
    // split its neighbours' runs.
    qint64 lo = std::max<qint64>(from - 1, 0);
    while (lo > 0 && best(lo - 1) == best(lo))
        --lo;
    qint64 hi = std::min(to + 1, n - 1);
    while (hi < n - 1 && best(hi + 1) == best(hi))
        ++hi;
    setRunLengths(lo, hi);
}
