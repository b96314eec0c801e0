// Long charts: the analysis time grows with the chart's length, not faster,
// and the short cuts that keep it so choose the same keys as the full steps.
#include "AllocationCounter.h"
#include "ChordAnalysis.h"

#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Platform/foundation/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>

namespace {

using chordanalysis::Chord;
using chordanalysis::keysOf;
using chordanalysis::request;

// Giant Steps: a new key every two or three chords, so that the smoothing
// passes look at nearly every chord. Chords as (root, structure): 65 maj7,
// 69 m7, 77 7.
std::vector<Chord> giantSteps(size_t count)
{
    const std::vector<Chord> chorus{{11, 65}, {2, 77},  {7, 65}, {10, 77}, {3, 65},  {9, 69}, {2, 77},
                                    {7, 65},  {10, 77}, {3, 65}, {6, 77},  {11, 65}, {5, 69}, {10, 77},
                                    {3, 65},  {9, 69},  {2, 77}, {7, 65},  {1, 69},  {6, 77}, {11, 65},
                                    {5, 69},  {10, 77}, {3, 65}, {1, 69},  {6, 77}};
    std::vector<Chord> chart;
    while (chart.size() < count)
        chart.push_back(chorus[chart.size() % chorus.size()]);
    return chart;
}

// A chart that changes key every few bars, with chords that stand alone in a
// key (V/x, a borrowed iv): every smoothing pass has work all along it.
// Chords as (root, structure): 65 maj7, 69 m7, 77 7, 73 m7b5.
std::vector<Chord> modulatingChart(size_t count)
{
    const std::vector<Chord> phrase{{2, 69},  {7, 77}, {0, 65},  {9, 77}, {2, 69}, {7, 77}, {0, 65}, {5, 69},
                                    {10, 77}, {3, 65}, {11, 73}, {4, 77}, {9, 69}, {2, 77}, {7, 65}};
    std::vector<Chord> chart;
    for (int shift = 0; chart.size() < count; shift = (shift + 5) % 12)
        for (const Chord& c : phrase)
            if (chart.size() < count)
                chart.push_back({(c.root + shift) % 12, c.structure, -1});
    return chart;
}

// Milliseconds of this thread's processor time that `runs` analyses of the
// chart take.
double analysisTime(QRVAnalysisRunner& runner, const QRVAnalysisRunner::Request& r, int runs)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    for (int run = 0; run < runs; ++run)
        EXPECT_EQ(runner.analyse(r).size(), r.readings->chordCount());
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
}

// Every smoothing pass chose the keys of the whole chart again at every chord
// it looked at: on a chart that changes key every two or three chords, ten
// times the chords took over forty times the time (a hundred times on longer
// charts). A vamp on one minor seventh, read with minor-seventh tonics, has
// every chord look back past the repeats before it. Then every reading took
// memory of its own, and the readings of 2000 chords, spread over the heap,
// left the caches where those of 200 fit: thirteen times.
//
// The time of the short chart is that of ten analyses in a row, divided by
// ten, so that it spans about as long as one analysis of the long chart: a
// busy machine interrupts and disturbs both alike (the fastest of single
// analyses of 200 chords would be one that nothing disturbed, which an
// analysis of 2000 chords never is). The fastest of five rounds counts.
TEST(AnalysisLongChart, RegressionTenTimesTheChordsTakesAboutTenTimesTheTime)
{
    struct Case {
        const char* name;
        std::vector<Chord> (*chart)(size_t);
        bool allowim7;
    };
    const std::vector<Case> cases{
        {"Giant Steps", giantSteps, false},
        {"a vamp on Am7",
         [](size_t n) {
             return std::vector<Chord>(n, Chord{9, 69, -1});
         },
         true},
    };
    for (const Case& tc : cases) {
        QRVAnalysisRunner runner;
        const auto shortChart = request(1, tc.chart(200), false, tc.allowim7);
        const auto longChart = request(1, tc.chart(2000), false, tc.allowim7);
        // Statistics and dictionary read, and the runner's memory taken,
        // before timing.
        analysisTime(runner, longChart, 1);
        double shortTime = 1e12, longTime = 1e12;
        for (int round = 0; round < 5; ++round) {
            shortTime = std::min(shortTime, analysisTime(runner, shortChart, 10) / 10);
            longTime = std::min(longTime, analysisTime(runner, longChart, 1));
        }
        std::printf("%s: 200 chords %.2f ms, 2000 chords %.2f ms (%.1f times)\n", tc.name, shortTime, longTime,
                    longTime / shortTime);
        // About 8 to 10 times on a machine at work, up to 11 beside a full
        // parallel test run. Readings that each took memory of their own
        // made it 13 alone and 21 beside such a run; the walk that chose the
        // keys of the whole chart at every chord, 44.
        EXPECT_LE(longTime, 15.0 * shortTime) << tc.name;
    }
}

// Every reading of every chord in every key (about a hundred a chord) took
// an allocation of its own and every list of readings another, so that a
// chart of 2000 chords spread its readings over the heap and left the
// caches, where one of 200 fits: ten times the chords took thirteen times
// the time. The readings of a key column now lie in one store, and a chord
// written again is read once: the heap is asked a few times a chord, for
// the result and the choice of keys, not for the readings.
TEST(AnalysisLongChart, RegressionEveryReadingTookAnAllocationOfItsOwn)
{
    struct Case {
        const char* name;
        std::vector<Chord> chart;
        bool allowim7;
    };
    const std::vector<Case> cases{
        {"Giant Steps", giantSteps(2000), false},
        {"a chart modulating every few bars", modulatingChart(2000), false},
        {"a vamp on Am7", std::vector<Chord>(2000, Chord{9, 69, -1}), true},
    };
    for (const Case& tc : cases) {
        const auto r = request(1, tc.chart, false, tc.allowim7);
        QRVAnalysisRunner runner;
        for (const char* run : {"first analysis", "analysed again"}) {
            AllocationCounter counter;
            const auto result = runner.analyse(r);
            const size_t allocations = counter.count();
            ASSERT_EQ(result.size(), tc.chart.size()) << tc.name;
            size_t readings = 0;
            for (const auto& column : runner.master.allfNodesInAllkeysArray)
                for (const auto& list : column.fNodesColArray)
                    readings += list.fNodeArray.size();
            ASSERT_GE(readings, 50 * tc.chart.size()) << tc.name << ": the chart should be read in many keys";
            // About ten a chord, where a reading or a list each took one
            // (above a hundred a chord).
            EXPECT_LE(allocations, readings / 5) << tc.name << ", " << run;
        }
    }
}

// With the console lines on, every smoothing step chooses the keys of the
// whole chart again and writes them out; without them only the chords a
// step changed are chosen again. Both give the same analysis.
TEST(AnalysisLongChart, ChoosingKeysAgainOnlyWhereAStepChangedThemGivesTheSameKeys)
{
    for (const qint64 map : {1, 2})
        for (const auto& chart : {modulatingChart(300), giantSteps(300)}) {
            QRVAnalysisRunner quiet, logged;
            const auto fast = quiet.analyse(request(map, chart));
            std::vector<fNodeCandidatePivotPair> full;
            {
                plat::ConsoleCapture console;
                full = logged.analyse(request(map, chart, true));
            }
            ASSERT_EQ(fast.size(), chart.size()) << "map " << map;
            ASSERT_EQ(full.size(), chart.size()) << "map " << map;
            EXPECT_EQ(keysOf(fast), keysOf(full)) << "map " << map;
            const auto keys = keysOf(fast);
            EXPECT_GE(std::set<qint64>(keys.begin(), keys.end()).size(), 3u) << "the chart should modulate";
            for (size_t i = 0; i < chart.size(); ++i) {
                EXPECT_EQ(fast[i].fn->originalID, full[i].fn->originalID) << "map " << map << " chord " << i;
                EXPECT_EQ(fast[i].fnPivot != nullptr, full[i].fnPivot != nullptr) << "map " << map << " chord " << i;
            }
        }
}

} // namespace
