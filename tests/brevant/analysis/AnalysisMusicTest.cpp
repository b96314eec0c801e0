// The analysis of real charts with the program's statistics and style maps.
#include "ChordAnalysis.h"

#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/analysis/QRVAnalysisWorker.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Platform/foundation/Console.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

using chordanalysis::Chord;
using chordanalysis::keysOf;
using chordanalysis::request;

// Chords as (root, structure): 53 major, 56 minor, 65 maj7, 69 m7, 77 7, 73 m7b5, 75 m6.

std::vector<qint64> functionsOf(const std::vector<fNodeCandidatePivotPair>& result)
{
    std::vector<qint64> ids;
    for (const auto& p : result)
        ids.push_back(p.fn->originalID);
    return ids;
}

TEST(AnalysisMusic, TwoFiveOneInCIsCMajorTwoFiveOne)
{
    QRVAnalysisRunner runner;
    const auto result = runner.analyse(request(1, {{2, 69}, {7, 77}, {0, 65}}));
    EXPECT_EQ(keysOf(result), (std::vector<qint64>{0, 0, 0}));
    EXPECT_EQ(functionsOf(result), (std::vector<qint64>{1, 3, 0}));
}

TEST(AnalysisMusic, MinorTwoFiveOneIsAMinor)
{
    QRVAnalysisRunner runner;
    const auto result = runner.analyse(request(1, {{11, 73}, {4, 77}, {9, 75}}));
    EXPECT_EQ(keysOf(result), (std::vector<qint64>{21, 21, 21}));
    EXPECT_EQ(functionsOf(result), (std::vector<qint64>{6, 8, 71}));
}

TEST(AnalysisMusic, CMajorToEMajorThroughATwoFiveHasOnePivot)
{
    QRVAnalysisRunner runner;
    // Cmaj7 Am7 | Dm7 G7 | Cmaj7 | Cmaj7 | F#m7 B7 | Emaj7 | Emaj7
    const auto result = runner.analyse(
        request(1, {{0, 65}, {9, 69}, {2, 69}, {7, 77}, {0, 65}, {0, 65}, {6, 69}, {11, 77}, {4, 65}, {4, 65}}));
    ASSERT_EQ(result.size(), 10u);
    int pivots = 0, changes = 0;
    for (size_t i = 0; i < result.size(); ++i) {
        pivots += result[i].fnPivot ? 1 : 0;
        if (i > 0 && result[i].fn->keyMm != result[i - 1].fn->keyMm)
            ++changes;
    }
    EXPECT_EQ(pivots, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(result.front().fn->keyMm, 0);
    EXPECT_EQ(result.back().fn->keyMm, 4);
}

TEST(AnalysisMusic, ATwelveBarBluesOnTheBluesMapStaysInOneKey)
{
    QRVAnalysisRunner runner;
    std::vector<Chord> blues;
    for (int root : {0, 5, 0, 0, 5, 5, 0, 0, 7, 5, 0, 7})
        blues.push_back({root, 77});
    const auto result = runner.analyse(request(2, blues));
    ASSERT_EQ(result.size(), 12u);
    for (const auto& p : result)
        EXPECT_EQ(p.fn->keyMm, 0);
    EXPECT_EQ(result[0].fn->originalID, 33); // I7 stays the blues map's I
}

// The blues turnaround I7 VI7 | ii V | I7 heard VI7 as a blues tonic of its
// own and ended the chart in that key: the closing I7, reached from its V7,
// holds the turnaround in the blues' key, in C and in F.
TEST(AnalysisMusic, TheBluesTurnaroundStaysInTheKeyItClosesIn)
{
    // I7 IV7 I7 I7 | IV7 IV7 I7 VI7 | ii V I7 VI7 | ii V | I7
    const std::vector<int> roots{0, 5, 0, 0, 5, 5, 0, 9, 2, 7, 0, 9, 2, 7, 0};
    const std::vector<qint64> ids{33, 34, 33, 33, 34, 34, 33, 19, 1, 3, 33, 19, 1, 3, 33};
    for (const int tonic : {0, 5}) {
        std::vector<Chord> chart;
        for (size_t i = 0; i < roots.size(); ++i)
            chart.push_back({(roots[i] + tonic) % 12, ids[i] == 1 ? qint64(69) : qint64(77), -1});
        QRVAnalysisRunner runner;
        const auto result = runner.analyse(request(2, chart));
        EXPECT_EQ(keysOf(result), std::vector<qint64>(chart.size(), tonic)) << "tonic " << tonic;
        EXPECT_EQ(functionsOf(result), ids) << "tonic " << tonic;
    }
}

// A chorale that modulates to the dominant and closes there was heard in the
// relative minor of the new key after the pivot: its cadence ends in the key
// it resolves to, the opening stays in the old one.
TEST(AnalysisMusic, AModulationToTheDominantClosesInTheNewKey)
{
    // I IV V I | vi>ii V I IV V I, from C and from Gb.
    const std::vector<int> roots{0, 5, 7, 0, 9, 2, 7, 0, 2, 7};
    for (const int tonic : {0, 6}) {
        std::vector<Chord> chart;
        for (const int root : roots)
            chart.push_back({(root + tonic) % 12, root == 9 ? qint64(56) : qint64(53), -1});
        QRVAnalysisRunner runner;
        const auto result = runner.analyse(request(4, chart));
        ASSERT_EQ(result.size(), chart.size());
        const auto keys = keysOf(result);
        EXPECT_EQ(std::vector<qint64>(keys.begin(), keys.begin() + 4), std::vector<qint64>(4, tonic)) << tonic;
        EXPECT_EQ(std::vector<qint64>(keys.end() - 3, keys.end()), std::vector<qint64>(3, (tonic + 7) % 12)) << tonic;
        EXPECT_EQ(result.back().fn->originalID, 0) << tonic;
    }
}

// The blues' dominant-seventh I and IV came back as the plain I and IV of the
// map: they are the blues map's own I7 and IV7 (and V7 stays V), in the
// twelve-bar form and in the quick change.
TEST(AnalysisMusic, BluesDominantSeventhIAndIVReadAsTheBluesMapsOwnFunctions)
{
    const std::map<int, qint64> functionOfRoot{{0, 33}, {5, 34}, {7, 3}};
    for (const auto& roots : {std::vector<int>{0, 0, 0, 0, 5, 5, 0, 0, 7, 5, 0, 7, 0},
                              std::vector<int>{0, 5, 0, 0, 5, 5, 0, 0, 7, 5, 0, 0}}) {
        std::vector<Chord> chart;
        std::vector<qint64> expected;
        for (int root : roots) {
            chart.push_back({root, 77});
            expected.push_back(functionOfRoot.at(root));
        }
        QRVAnalysisRunner runner;
        const auto result = runner.analyse(request(2, chart));
        EXPECT_EQ(keysOf(result), std::vector<qint64>(chart.size(), 0));
        EXPECT_EQ(functionsOf(result), expected);
    }
}

// The I-vi-IV-V loop of the chorale and pop maps drifted into the relative
// minor after its first turn (vi heard as a minor tonic): it stays in the
// major key, in C and in G.
TEST(AnalysisMusic, TheDooWopLoopStaysInItsMajorKey)
{
    for (const qint64 map : {3, 6})
        for (const int tonic : {0, 7}) {
            std::vector<Chord> chart;
            for (int turn = 0; turn < 2; ++turn)
                for (const Chord& c : std::vector<Chord>{{0, 53}, {9, 56}, {5, 53}, {7, 53}})
                    chart.push_back({(c.root + tonic) % 12, c.structure, -1});
            chart.push_back({tonic, 53, -1});
            QRVAnalysisRunner runner;
            const auto result = runner.analyse(request(map, chart));
            EXPECT_EQ(keysOf(result), std::vector<qint64>(chart.size(), tonic)) << "map " << map;
            EXPECT_EQ(functionsOf(result), (std::vector<qint64>{0, 13, 2, 3, 0, 13, 2, 3, 0})) << "map " << map;
        }
}

// The statistics of a style are read once and shared by every runner, on any
// thread: one load (one closing line) for many analyses; one set per style.
TEST(AnalysisMusic, StatisticsAreReadOncePerStyleAndShared)
{
    plat::ConsoleCapture console;
    QTemporaryDir folder;
    auto r = request(1, {{2, 69}, {7, 77}, {0, 65}});
    r.statisticsFolder = folder.path();
    r.logs = true;
    QRVAnalysisRunner first, second;
    ASSERT_EQ(first.analyse(r).size(), 3u);
    ASSERT_EQ(second.analyse(r).size(), 3u);
    EXPECT_EQ(first.statistics, second.statistics);
    EXPECT_EQ(console.lines().count(QStringLiteral("DONE IMPORTING SIMPLIFY STATS")), 1);
    std::vector<std::shared_ptr<const QRVSimplifyStatistics>> seen(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] { seen[t] = QRVAnalysisRunner::sharedStatistics(2, folder.path(), false); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& s : seen)
        EXPECT_EQ(s, seen.front());
    EXPECT_NE(seen.front(), first.statistics); // the blues have statistics of their own
    EXPECT_EQ(QRVAnalysisRunner::sharedStatistics(3, folder.path(), false),
              QRVAnalysisRunner::sharedStatistics(9, folder.path(), false)); // the "rest" maps share theirs
}

// Transposed by k, a chart's keys move by k and its functions stay.
TEST(AnalysisMusic, TranspositionMovesEveryKeyAndKeepsTheFunctions)
{
    const std::vector<std::vector<Chord>> charts{
        {{2, 69}, {7, 77}, {0, 65}, {9, 69}, {2, 69}, {7, 77}, {0, 65}},
        {{11, 73}, {4, 77}, {9, 75}, {11, 73}, {4, 77}, {9, 75}},
        {{0, 65}, {9, 69}, {2, 69}, {7, 77}, {4, 69}, {9, 77}, {2, 69}, {7, 77}, {0, 65}},
        {{0, 65}, {0, 77}, {5, 65}, {5, 69}, {0, 65}, {2, 69}, {7, 77}, {0, 65}},
    };
    QRVAnalysisRunner runner;
    int same = 0, total = 0;
    for (const auto& chart : charts) {
        const auto base = runner.analyse(request(1, chart));
        ASSERT_EQ(base.size(), chart.size());
        for (int k = 1; k < 12; ++k) {
            std::vector<Chord> moved = chart;
            for (Chord& c : moved)
                c.root = (c.root + k) % 12;
            const auto result = runner.analyse(request(1, moved));
            ASSERT_EQ(result.size(), chart.size());
            for (size_t i = 0; i < chart.size(); ++i) {
                const qint64 key = base[i].fn->keyMm;
                const qint64 expected = (key % 12 + k) % 12 + (key >= 12 ? 12 : 0);
                ++total;
                same += result[i].fn->keyMm == expected && result[i].fn->originalID == base[i].fn->originalID;
            }
        }
    }
    EXPECT_GE(double(same) / double(total), 0.98) << same << " of " << total;
}

TEST(AnalysisMusic, AChordWithoutReadingGivesNoSolution)
{
    QRVAnalysisRunner runner;
    EXPECT_TRUE(runner.analyse(request(1, {{2, 69}, {7, 9999}, {0, 65}})).empty());
    EXPECT_TRUE(runner.analyse(request(1, {})).empty());
}

TEST(AnalysisMusic, ATwoThousandBarChartIsAnalysed)
{
    std::vector<Chord> chart;
    // Two chords a bar: ii V | I vi | ...
    for (int bar = 0; bar < 2000; ++bar)
        for (const Chord c : bar % 2 ? std::vector<Chord>{{0, 65}, {9, 69}} : std::vector<Chord>{{2, 69}, {7, 77}})
            chart.push_back(c);
    QRVAnalysisRunner runner;
    QElapsedTimer clock;
    clock.start();
    const auto result = runner.analyse(request(1, chart));
    ASSERT_EQ(result.size(), chart.size());
    EXPECT_EQ(result.back().fn->keyMm, 0);
    EXPECT_LT(clock.elapsed(), 20000);
}

// The three console texts of the key columns, the comparison and key-run
// lines of the choice of keys and the statistics' closing line.
TEST(AnalysisMusic, ConsoleLinesOfAThreeChordChart)
{
    plat::ConsoleCapture console;
    QRVAnalysisRunner runner;
    auto r = request(1, {{2, 69}, {7, 77}, {0, 65}});
    r.logs = true;
    // Statistics of a folder of their own, so that this analysis loads them
    // (they are read once per process) and prints their closing line.
    QTemporaryDir folder;
    for (const QString& name : QRVSimplifyStatistics::namesForMap(1))
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(BREVANT_SOURCE_DIR "/Brevant/resources/") + name + QStringLiteral(".xml"),
                        QDir(folder.path()).filePath(name + QStringLiteral(".xml"))));
    r.statisticsFolder = folder.path();
    ASSERT_EQ(runner.analyse(r).size(), 3u);
    const QStringList& lines = console.lines();
    for (const QString& expected :
         {QStringLiteral("DONE IMPORTING SIMPLIFY STATS"), QStringLiteral("Original Key Costs for C Major"),
          QStringLiteral("Amort Values for  Gb Major"), QStringLiteral("Amort Values for after penalty B minor"),
          QStringLiteral("Tonic Indexes for C Major"), QStringLiteral("0: C Major(3) "),
          QStringLiteral("2: C Major(3) ")})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString();
    const QRegularExpression comparison(QStringLiteral(
        "^2: C Major  ->[A-G]b? (Major|minor)\\([0-9.e+-]+\\) ->[A-G]b? (Major|minor)\\([0-9.e+-]+\\)$"));
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return comparison.match(l).hasMatch(); }));
    // The tonic of C major is chord 2, its index 0.
    const int tonic = int(lines.indexOf(QStringLiteral("Tonic Indexes for C Major")));
    ASSERT_GE(tonic, 0);
    EXPECT_EQ(lines[tonic + 1], QStringLiteral("0: 2"));
}

// Two requests run one after the other on the worker while the main thread
// handles its events; each result arrives on the main thread.
TEST(AnalysisMusic, TheBackgroundWorkerHandsResultsToTheMainThread)
{
    QRVAnalysisWorker worker;
    std::vector<std::vector<qint64>> results;
    std::vector<bool> onMain;
    worker.submit(request(1, {{2, 69}, {7, 77}, {0, 65}}), [&](auto result) {
        onMain.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
        results.push_back(keysOf(result));
    });
    worker.submit(request(1, {{11, 73}, {4, 77}, {9, 75}}), [&](auto result) {
        onMain.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
        results.push_back(keysOf(result));
    });
    QElapsedTimer clock;
    clock.start();
    int loops = 0;
    while (results.size() < 2 && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ++loops;
    }
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], (std::vector<qint64>{0, 0, 0}));
    EXPECT_EQ(results[1], (std::vector<qint64>{21, 21, 21}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
    EXPECT_GT(loops, 0);
}

} // namespace
