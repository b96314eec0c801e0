/*
 * Drives the stages of QRVAutoAnalysisMaster by hand over flat statistics, with chords, keys and
 * costs chosen so that each test isolates one rule. The fixture loads statistics from an empty
 * temporary folder, resets the master to a number of chords, and gives every key column an
 * amortised cost of 50 per chord. The readings a test adds then set their own lower costs. Some
 * tests call the stages one by one: computeBestKeys, the smoothing passes, computeStatisticCosts,
 * orderCandidatesByScore, findModulations and buildResult. Others run findBestAnalysis, which
 * returns an empty result when a chord has no reading.
 */
#include "Brevant/analysis/QRVAutoAnalysisMaster.h"
#include "Brevant/analysis/QRVSimplifyStatistics.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A master over flat statistics (no files: every cost 1.0) whose amortised
// costs the tests set by hand.
class Master : public ::testing::Test {
protected:
    Master()
        : master(stats)
    {
        stats.logs = false;
        // The folder is empty, so loadStatistics(1) finds no statistics files and leaves every
        // cost at 1.0.
        stats.resourceFolder = empty.path();
        stats.loadStatistics(1);
        master.setLogs(false);
    }
    void start(qint64 chords)
    {
        // Every key column is filled with cost 50 for each chord, so a key with no reading at a
        // chord stays far dearer than the 1 to 30 the tests give their readings.
        master.reset(chords);
        for (auto& column : master.allfNodesInAllkeysArray)
            column.amortKeyCosts.assign(size_t(chords), 50.0f);
    }
    // A reading added to the master, found again by its place in its list:
    // the store of its key column moves as more readings are added.
    struct Reading {
        QRVAutoAnalysisMaster* master;
        qint64 k, c;
        size_t i;
        // The list is looked up again on each use, because a pointer kept from before more
        // readings were added could point into moved storage.
        fNodeCandidate* operator->() const { return master->listAt(k, c).fNodeArray[i]; }
    };
    // A reading of function id at chord c in key k with that amortised cost.
    Reading reading(qint64 k, qint64 c, float amort, qint64 id = 1, qint64 points = 0)
    {
        master.addCandidate({id, 65, 0, points}, k, c);
        master.amort(k, c) = amort;
        // The reading just added is found as the last entry of its list at (k, c).
        return {&master, k, c, master.listAt(k, c).fNodeArray.size() - 1};
    }
    std::vector<qint64> bestKeys() const
    {
        std::vector<qint64> keys;
        for (const auto& run : master.bestKeysByChordIndex)
            keys.push_back(run.key);
        return keys;
    }
    QTemporaryDir empty;
    // stats is declared before master, so it is constructed first and the master's constructor
    // receives a built object. Swapping these two declarations would hand master an unconstructed
    // statistics object.
    QRVSimplifyStatistics stats;
    QRVAutoAnalysisMaster master;
};

TEST_F(Master, TiesGoToTheLowerKey)
{
    start(2);
    // The readings are added with the higher key first, so the pick of 2 and then 11 comes from
    // the key number, not from the order of insertion.
    reading(14, 0, 1.0f);
    reading(2, 0, 1.0f);
    reading(12, 1, 1.0f);
    reading(11, 1, 1.0f);
    master.computeBestKeys();
    EXPECT_EQ(bestKeys(), (std::vector<qint64>{2, 11}));
}

TEST_F(Master, AChordReadInOneKeyOnlyKeepsIt)
{
    start(3);
    for (qint64 k : {0, 7, 9})
        reading(k, 0, 1.0f), reading(k, 2, 1.0f);
    // Chord 1 reads only in key 4, at cost 30, between chords read in 0, 7 and 9. None of the
    // three smoothing passes may move it, and its list of key costs keeps a single entry.
    reading(4, 1, 30.0f);
    master.computeBestKeys();
    master.smoothSingleChordKeys();
    master.smoothTwoChordKeys();
    master.absorbShortKeyRuns();
    EXPECT_EQ(master.bestKeysByChordIndex[1].key, 4);
    EXPECT_EQ(master.allChordsCostsInAllKeysByIndex[1].size(), 1u);
}

// An island chord between chords in key 5 joins 5 when 5 is among its second
// to fifth cheapest keys, and stays when 5 is only its sixth.
TEST_F(Master, AnIslandJoinsItsFourthCheapestKeyButNotItsSixth)
{
    struct Case {
        std::vector<qint64> order; // the island's keys, cheapest first
        qint64 expected;
    };
    for (const Case& tc : {Case{{0, 1, 2, 5, 3}, 5}, Case{{0, 1, 2, 3, 4, 5}, 0}}) {
        start(5);
        for (qint64 c : {0, 1, 3, 4})
            reading(5, c, 1.0f);
        // The costs rise 1, 2, 3 and so on in list order. In the first case key 5 is fourth
        // cheapest, at 4.0, so the island joins key 5. In the second it is sixth, at 6.0, so the
        // island stays in key 0.
        for (size_t i = 0; i < tc.order.size(); ++i)
            reading(tc.order[i], 2, 1.0f + float(i));
        master.computeBestKeys();
        ASSERT_EQ(master.bestKeysByChordIndex[2].key, 0);
        master.smoothSingleChordKeys();
        EXPECT_EQ(master.bestKeysByChordIndex[2].key, tc.expected) << tc.order.size();
    }
}

// A two-chord run whose second cheapest key is the key of the run before it
// is taken over, after a run of one chord as after a run of three.
TEST_F(Master, ATwoChordRunIsTakenByTheKeyBeforeIt)
{
    for (const qint64 before : {1, 3}) {
        // The chart holds a key-5 run of length "before", then two chords whose cheapest key is 0
        // and second key is 5, then one chord in key 7 that closes the two-chord run.
        start(before + 3);
        for (qint64 c = 0; c < before; ++c)
            reading(5, c, 1.0f);
        for (qint64 c = before; c < before + 2; ++c) {
            reading(0, c, 1.0f);
            reading(5, c, 2.0f);
            for (qint64 k : {8, 9, 10})
                reading(k, c, 3.0f + float(k));
        }
        reading(7, before + 2, 1.0f);
        master.computeBestKeys();
        ASSERT_EQ(master.bestKeysByChordIndex[size_t(before)].keyLength, 2);
        master.smoothTwoChordKeys();
        EXPECT_EQ(master.bestKeysByChordIndex[size_t(before)].key, 5) << before;
        EXPECT_EQ(master.bestKeysByChordIndex[size_t(before + 1)].key, 5) << before;
    }
}

// The run check of absorbShortKeyRuns stops at the last chord: a chord in the
// last run with few keys is absorbed without reading past the chart.
TEST_F(Master, AbsorbingAShortRunReadPastTheLastChord)
{
    start(3);
    reading(5, 0, 1.0f);
    // Chords 1 and 2 form the last run, in key 0, with key 5 second. The absorption of that run
    // must stop at chord 2.
    reading(0, 1, 1.0f), reading(5, 1, 2.0f);
    reading(0, 2, 1.0f), reading(5, 2, 2.0f);
    master.computeBestKeys();
    ASSERT_EQ(master.bestKeysByChordIndex[1].keyLength, 2);
    master.absorbShortKeyRuns();
    EXPECT_EQ(bestKeys(), (std::vector<qint64>{5, 5, 5}));
}

TEST_F(Master, PairCostsAreZeroAtTheEndsAndTenWithoutANeighbour)
{
    start(3);
    auto first = reading(0, 0, 1.0f);
    auto middle = reading(0, 1, 1.0f);
    auto last = reading(0, 2, 1.0f);
    auto lonely = reading(3, 1, 1.0f);
    // Flat statistics make a pair of neighbouring readings in the same key cost 1.0. The first
    // chord has no previous chord and the last has no next chord, so both ends cost 0. The key-3
    // reading has no key-3 reading on either side, so both of its costs are 10.
    master.computePairCosts();
    EXPECT_FLOAT_EQ(first->nPreviousPairCost, 0.0f);
    EXPECT_FLOAT_EQ(first->nNextPairCost, 1.0f);
    EXPECT_FLOAT_EQ(middle->nPreviousPairCost, 1.0f);
    EXPECT_FLOAT_EQ(last->nNextPairCost, 0.0f);
    EXPECT_FLOAT_EQ(lonely->nPreviousPairCost, 10.0f);
    EXPECT_FLOAT_EQ(lonely->nNextPairCost, 10.0f);
}

TEST_F(Master, StatisticCostsTripleReadingsTheNextChordCannotContinue)
{
    start(2);
    auto kept = reading(0, 0, 1.0f);
    auto dead = reading(3, 0, 1.0f);
    reading(0, 1, 1.0f);
    // No key-3 reading follows the dead reading at chord 1, so its flat cost of 1.0 is tripled to
    // 3.0 both as a first reading and as a regular one.
    master.findBestAnalysis(false);
    EXPECT_FLOAT_EQ(kept->nAsFirsCost, 1.0f);
    EXPECT_FLOAT_EQ(dead->nAsFirsCost, 3.0f);
    EXPECT_FLOAT_EQ(dead->nRegularCost, 3.0f);
}

// Key change from key 0 (chords 0-1) to key 7 (chords 2-3).
struct PivotCase {
    const char* name;
    bool before;   // chord 1 has a reading in key 7
    bool changing; // chord 2 has a reading in key 0
    qint64 pointsBefore, pointsChanging;
    // The index of the chord expected to carry the pivot.
    qint64 pivotChord; // -1: none
    qint64 keyOfChord2;
};

TEST_F(Master, PivotChordsAtAKeyChange)
{
    const std::vector<PivotCase> cases{
        {"no reading before the change: the changing chord (score against 100)", false, true, 0, 0, 2, 0},
        {"equal scores: the changing chord", true, true, 0, 0, 2, 0},
        {"the chord before scores lower", true, true, 600, 0, 1, 7},
        {"no reading of the changing chord in the old key: the chord before", true, false, 0, 0, 1, 7},
        {"neither chord reads in the other key: a direct change", false, false, 0, 0, -1, 7},
    };
    for (const auto& tc : cases) {
        start(4);
        // Chords 0 and 1 read in key 0, and chords 2 and 3 in key 7, at cost 1. The optional
        // cross-key readings cost 5, so the best keys stay 0, 0, 7, 7, as asserted below.
        reading(0, 0, 1.0f), reading(0, 1, 1.0f, 1, 0);
        reading(7, 2, 1.0f), reading(7, 3, 1.0f);
        if (tc.before)
            reading(7, 1, 5.0f, 1, tc.pointsBefore);
        if (tc.changing)
            reading(0, 2, 5.0f, 1, tc.pointsChanging);
        master.computeBestKeys();
        ASSERT_EQ(bestKeys(), (std::vector<qint64>{0, 0, 7, 7})) << tc.name;
        // The remaining stages run in the same order findBestAnalysis would use after
        // computeBestKeys. That order matters because findModulations and buildResult read the
        // scores and the ordering set by the stages before them.
        master.computeStatisticCosts();
        master.orderCandidatesByScore();
        master.findModulations();
        const auto result = master.buildResult(false);
        ASSERT_EQ(result.size(), 4u) << tc.name;
        EXPECT_EQ(result[2].fn->keyMm, tc.keyOfChord2) << tc.name;
        for (qint64 c = 0; c < 4; ++c)
            EXPECT_EQ(result[size_t(c)].fnPivot != nullptr, c == tc.pivotChord) << tc.name << " chord " << c;
        // Every case, even a direct change, marks a modulation at chord 1 or chord 2.
        EXPECT_TRUE(master.modulationsByChordIndex[2].isMod || master.modulationsByChordIndex[1].isMod) << tc.name;
    }
}

TEST_F(Master, AChartInOneKeyHasNoPivot)
{
    start(3);
    for (qint64 c = 0; c < 3; ++c)
        reading(2, c, 1.0f);
    const auto result = master.findBestAnalysis(false);
    ASSERT_EQ(result.size(), 3u);
    for (const auto& pair : result)
        EXPECT_FALSE(pair.fnPivot);
    for (const auto& m : master.modulationsByChordIndex)
        EXPECT_FALSE(m.isMod);
}

TEST_F(Master, NoChordOrAChordWithoutReadingGivesNoResult)
{
    start(0);
    EXPECT_TRUE(master.findBestAnalysis(false).empty());
    start(3);
    reading(0, 0, 1.0f), reading(0, 2, 1.0f);
    EXPECT_TRUE(master.findBestAnalysis(false).empty());
    // With three chords, key 24 and chord index 3 are both out of range, so addCandidate refuses
    // them.
    EXPECT_FALSE(master.addCandidate({1, 65, 0, 0}, 24, 0));
    EXPECT_FALSE(master.addCandidate({1, 65, 0, 0}, 0, 3));
}

TEST_F(Master, OneChordGivesItsCheapestKeyAndFirstReading)
{
    start(1);
    reading(9, 0, 1.0f, 13, 30);
    // Both readings cost 1.0. The tie goes to the lower key, 0, and its reading with id 0 is
    // returned.
    reading(0, 0, 1.0f, 0, 120);
    const auto result = master.findBestAnalysis(false);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].fn->keyMm, 0);
    EXPECT_EQ(result[0].fn->originalID, 0);
    EXPECT_FALSE(result[0].fnPivot);
}

struct RewriteCase {
    const char* name;
    // r is the reading that may be rewritten and rChord is its chord. s is the id of the reading
    // after it.
    qint64 r, rChord, s;
    bool blues;
    qint64 expected, expectedScale;
};

TEST_F(Master, RewritesOfTheResult)
{
    const std::vector<RewriteCase> cases{
        {"ii/ii m7 before vi is iii", 20, 69, 13, false, 12, 4},
        {"ii/ii m7b5 before vi stays", 20, 73, 13, false, 20, 9},
        {"vi before V/V is ii/V", 13, 69, 25, false, 26, 2},
        {"I7 before IV is V/IV", 0, 77, 2, false, 23, 9},
        {"I7 before IV stays in the blues", 0, 77, 2, true, 0, 9},
        {"Imaj7 before IV stays", 0, 65, 2, false, 0, 9},
    };
    for (const auto& tc : cases) {
        auto make = [](qint64 id, qint64 chord) {
            fNodeCandidatePivotPair p;
            // Every reading is built with scale 9 and 30 match points. Cases that stay keep scale
            // 9, and every case keeps the 30 points.
            p.fn = std::make_shared<fNodeCandidate>(id, 0, chord, 9, 30, 0, false);
            return p;
        };
        auto result = master.applyFunctionRewrites({make(tc.r, tc.rChord), make(tc.s, 77)}, tc.blues);
        EXPECT_EQ(result[0].fn->originalID, tc.expected) << tc.name;
        EXPECT_EQ(result[0].fn->scaleID, tc.expectedScale) << tc.name;
        EXPECT_EQ(result[0].fn->matchPoints, 30) << tc.name;
    }
    // The last pair is compared with the first.
    fNodeCandidatePivotPair first, last;
    first.fn = std::make_shared<fNodeCandidate>(25, 0, 77, 1, 0, 0, false);
    last.fn = std::make_shared<fNodeCandidate>(13, 0, 69, 3, 0, 1, true);
    // The last reading, id 13, is compared with the first, id 25, as if the progression wrapped
    // around. It becomes 26, the same rewrite as in "vi before V/V", and keeps its
    // isLastInProgression flag.
    const auto result = master.applyFunctionRewrites({first, last}, false);
    EXPECT_EQ(result[1].fn->originalID, 26);
    EXPECT_TRUE(result[1].fn->isLastInProgression);
    // Readings in different keys are not compared.
    last.fn = std::make_shared<fNodeCandidate>(13, 7, 69, 3, 0, 1, true);
    EXPECT_EQ(master.applyFunctionRewrites({first, last}, false)[1].fn->originalID, 13);
}

TEST_F(Master, AnalysingTwiceGivesTheSameResult)
{
    start(3);
    for (qint64 c = 0; c < 3; ++c) {
        reading(0, c, 1.0f, c == 2 ? 0 : 1);
        reading(7, c, 1.0f, 2);
    }
    // findBestAnalysis runs twice on the same master, and the second run must give the same keys
    // and ids as the first, so nothing left over from the first run may change the outcome.
    const auto first = master.findBestAnalysis(false);
    const auto second = master.findBestAnalysis(false);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].fn->keyMm, second[i].fn->keyMm);
        EXPECT_EQ(first[i].fn->originalID, second[i].fn->originalID);
    }
}

} // namespace
