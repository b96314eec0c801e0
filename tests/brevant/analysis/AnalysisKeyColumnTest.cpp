#include "Brevant/analysis/QRVAutoAnalysisMaster.h"
#include "Brevant/analysis/QRVfNodesColAllProgressionInAKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A key column of n chords where every chord has one reading of function
// `id` (an empty list where id is -1), with all costs 1 and no tonic unless
// the reading is one.
QRVfNodesColAllProgressionInAKey column(qint64 key, const std::vector<qint64>& ids, qint64 chordID = 65,
                                        qint64 scaleID = 0)
{
    QRVfNodesColAllProgressionInAKey col(key, QRVAutoAnalysisMaster::keyNames());
    col.logs = false;
    col.resetChords(qint64(ids.size()));
    for (size_t c = 0; c < ids.size(); ++c) {
        if (ids[c] < 0)
            continue;
        fNodeCandidate n(ids[c], key, chordID, scaleID, 0, qint64(c), c + 1 == ids.size());
        n.nRegularCost = 1;
        col.addReading(qint64(c), n);
    }
    return col;
}

// The function ids of the readings of every chord of a column, list by list.
std::vector<std::vector<qint64>> readingIds(const QRVfNodesColAllProgressionInAKey& col)
{
    std::vector<std::vector<qint64>> ids;
    for (const auto& list : col.fNodesColArray) {
        ids.emplace_back();
        for (const fNodeCandidate* n : list.fNodeArray)
            ids.back().push_back(n->originalID);
    }
    return ids;
}

// A column keeps the readings of all its chords in one store, which grows
// and moves as readings come: every list holds the readings added to its
// chord, in the order added, whatever the order of the chords, and a copy
// of the column has lists of its own.
TEST(AnalysisKeyColumn, EachListHoldsTheReadingsAddedToItsChordInTheirOrder)
{
    struct Case {
        const char* name;
        std::vector<qint64> chords; // the chord of each reading added; reading n has function n
    };
    const std::vector<Case> cases{
        {"chord after chord, the store moving as it grows", {0, 0, 0, 1, 1, 2, 2, 2, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5}},
        {"last chord first", {5, 4, 3, 2, 1, 0, 0, 5}},
        {"back to earlier chords", {0, 3, 1, 3, 0, 2, 5, 1, 4, 0}},
        {"into an empty chord between two read ones", {0, 0, 4, 4, 2, 2, 5, 1}},
        {"chords left without a reading", {1, 1, 4}},
    };
    for (const auto& tc : cases) {
        QRVfNodesColAllProgressionInAKey col(3, QRVAutoAnalysisMaster::keyNames());
        col.logs = false;
        col.resetChords(6);
        std::vector<std::vector<qint64>> expected(6);
        for (size_t n = 0; n < tc.chords.size(); ++n) {
            const qint64 c = tc.chords[n];
            ASSERT_TRUE(col.addReading(c, fNodeCandidate(qint64(n), 3, 65, 0, 0, c, false))) << tc.name;
            expected[size_t(c)].push_back(qint64(n));
        }
        EXPECT_FALSE(col.addReading(6, fNodeCandidate(99, 3, 65, 0, 0, 6, false))) << tc.name;
        EXPECT_FALSE(col.addReading(-1, fNodeCandidate(99, 3, 65, 0, 0, -1, false))) << tc.name;
        EXPECT_EQ(readingIds(col), expected) << tc.name;
        for (size_t c = 0; c < 6; ++c)
            for (const fNodeCandidate* n : col.fNodesColArray[c].fNodeArray)
                EXPECT_EQ(n->chordIndex, qint64(c)) << tc.name;

        const QRVfNodesColAllProgressionInAKey copy(col);
        QRVfNodesColAllProgressionInAKey assigned(0, QRVAutoAnalysisMaster::keyNames());
        assigned = col;
        for (const auto& list : col.fNodesColArray)
            for (fNodeCandidate* n : list.fNodeArray)
                n->nRegularCost = 7;
        const std::vector<const QRVfNodesColAllProgressionInAKey*> others{&copy, &assigned};
        for (const auto* other : others) {
            EXPECT_EQ(readingIds(*other), expected) << tc.name;
            for (const auto& list : other->fNodesColArray)
                for (const fNodeCandidate* n : list.fNodeArray)
                    EXPECT_EQ(n->nRegularCost, 0.0f) << tc.name << ": a copy shares the readings of its original";
        }

        // A new chart in the same column starts from empty lists.
        col.resetChords(2);
        col.addReading(1, fNodeCandidate(40, 3, 65, 0, 0, 1, true));
        col.addReading(0, fNodeCandidate(41, 3, 65, 0, 0, 0, false));
        EXPECT_EQ(readingIds(col), (std::vector<std::vector<qint64>>{{41}, {40}})) << tc.name;
    }
}

// A reading brought to the front of its list: the readings before it move
// one place on, the others stay, and the other lists of the store are not
// touched.
TEST(AnalysisKeyColumn, AReadingBroughtToTheFrontKeepsTheOthersInOrder)
{
    struct Case {
        size_t moved;
        std::vector<qint64> order;
    };
    const std::vector<Case> cases{{0, {5, 6, 7, 8}}, {2, {7, 5, 6, 8}}, {3, {8, 5, 6, 7}}};
    for (const auto& tc : cases) {
        QRVfNodesColAllProgressionInAKey col(0, QRVAutoAnalysisMaster::keyNames());
        col.logs = false;
        col.resetChords(3);
        col.addReading(0, fNodeCandidate(1, 0, 65, 0, 0, 0, false));
        for (const qint64 id : {5, 6, 7, 8})
            col.addReading(1, fNodeCandidate(id, 0, 65, 0, 0, 1, false));
        col.addReading(2, fNodeCandidate(9, 0, 65, 0, 0, 2, true));
        auto& list = col.fNodesColArray[1];
        auto at = list.fNodeArray.begin();
        for (size_t i = 0; i < tc.moved; ++i)
            ++at;
        list.bringToFront(at);
        EXPECT_EQ(readingIds(col), (std::vector<std::vector<qint64>>{{1}, tc.order, {9}})) << tc.moved;
    }
}

// Two chords are the same chord said again when they have the same readings
// (function and chord), each as often, in any order.
TEST(AnalysisKeyColumn, TheSameChordHasTheSameReadingsInAnyOrder)
{
    using Readings = std::vector<std::pair<qint64, qint64>>; // function, chord
    struct Case {
        const char* name;
        Readings a, b;
        bool same;
    };
    const std::vector<Case> cases{
        {"the same readings in the same order", {{1, 69}, {22, 69}, {6, 69}}, {{1, 69}, {22, 69}, {6, 69}}, true},
        {"the same readings in another order", {{1, 69}, {22, 69}, {6, 69}}, {{6, 69}, {1, 69}, {22, 69}}, true},
        {"a function twice against two others", {{1, 69}, {1, 69}, {6, 69}}, {{1, 69}, {6, 69}, {6, 69}}, false},
        {"the same function on another chord", {{3, 77}, {0, 65}}, {{0, 65}, {3, 53}}, false},
        {"one reading more", {{3, 77}}, {{3, 77}, {3, 77}}, false},
        {"no readings", {}, {}, false},
    };
    for (const auto& tc : cases) {
        QRVfNodesColAllProgressionInAKey col(0, QRVAutoAnalysisMaster::keyNames());
        col.logs = false;
        col.resetChords(2);
        for (const auto& [id, chord] : tc.a)
            col.addReading(0, fNodeCandidate(id, 0, chord, 0, 0, 0, false));
        for (const auto& [id, chord] : tc.b)
            col.addReading(1, fNodeCandidate(id, 0, chord, 0, 0, 1, true));
        EXPECT_EQ(QRVfNodesColAllProgressionInAKey::sameChord(col.fNodesColArray[0], col.fNodesColArray[1]), tc.same)
            << tc.name;
        EXPECT_EQ(QRVfNodesColAllProgressionInAKey::sameChord(col.fNodesColArray[1], col.fNodesColArray[0]), tc.same)
            << tc.name << ", the other way round";
    }
}

struct DiscountCase {
    const char* name;
    qint64 key;
    qint64 tonic;
    bool blues;
    std::vector<float> factors; // per chord of a six-chord column
};

// The amortised cost of every chord after one tonic, relative to before.
TEST(AnalysisKeyColumn, TonicDiscountsMultiplyTheNeighbourhood)
{
    const std::vector<DiscountCase> cases{
        {"major tonic at 2", 0, 2, false, {0.9170f, 0.8409f, 0.25f, 0.05f, 0.0707f, 0.0841f}},
        {"minor tonic at 2", 12, 2, false, {0.9170f, 0.8409f, 0.5f, 0.0707f, 0.0841f, 0.0917f}},
        {"blues tonic on the first chord, major", 0, 0, true, {0.125f, 0.00125f, 0.000125f, 0.0000125f, 1, 1}},
        {"blues tonic on the first chord, minor", 12, 0, true, {0.25f, 0.0025f, 0.00025f, 0.000025f, 1, 1}},
        {"tonic on the first chord", 0, 0, false, {0.25f, 0.0025f, 0.00025f, 0.000025f, 1, 1}},
    };
    for (const auto& tc : cases) {
        auto col = column(tc.key, {1, 1, 1, 1, 1, 1});
        col.amortKeyCosts.assign(6, 1.0f);
        col.discountAroundTonic(tc.tonic, tc.blues, 3, 0.5f);
        for (size_t c = 0; c < 6; ++c)
            EXPECT_NEAR(col.amortKeyCosts[c], tc.factors[c], tc.factors[c] * 0.001f) << tc.name << " chord " << c;
    }
}

// A tonic reading of the last chord discounts the three chords before it as
// a tonic on the first chord discounts the three after it; a closing
// dominant seventh does so only after its dominant (a blues I7 ending, not a
// turnaround back to the top), and a tonic elsewhere not at all.
TEST(AnalysisKeyColumn, AClosingTonicDiscountsTheChordsBeforeIt)
{
    struct Case {
        const char* name;
        qint64 key;
        std::vector<qint64> ids; // six chords
        qint64 chordID;
        qint64 tonic;
        std::vector<float> factors;
    };
    const std::vector<Case> cases{
        {"major", 0, {1, 1, 1, 1, 3, 0}, 65, 5, {1, 1, 0.000025f, 0.00025f, 0.0025f, 1}},
        {"minor", 12, {6, 6, 6, 6, 8, 5}, 56, 5, {1, 1, 0.00005f, 0.0005f, 0.005f, 1}},
        {"a tonic before the last chord", 0, {1, 1, 1, 1, 0, 3}, 65, 4, {1, 1, 1, 1, 1, 1}},
        {"a blues I7 after its V7", 0, {1, 1, 1, 1, 3, 33}, 77, 5, {1, 1, 0.000025f, 0.00025f, 0.0025f, 1}},
        {"a closing I7 after IV7: a turnaround", 0, {1, 1, 1, 1, 34, 33}, 77, 5, {1, 1, 1, 1, 1, 1}},
        {"after ii: a half cadence of another key", 0, {1, 1, 1, 1, 1, 0}, 65, 5, {1, 1, 1, 1, 1, 1}},
        {"after its dominant and a repeat of itself",
         0,
         {1, 1, 1, 3, 0, 0},
         65,
         5,
         {1, 1, 0.000025f, 0.00025f, 0.0025f, 1}},
        {"IV-I where the chart opened on I", 0, {0, 1, 1, 1, 2, 0}, 65, 5, {1, 1, 0.000025f, 0.00025f, 0.0025f, 1}},
        {"IV-I where the chart opened elsewhere: a loop", 0, {1, 1, 1, 1, 2, 0}, 65, 5, {1, 1, 1, 1, 1, 1}},
    };
    for (const auto& tc : cases) {
        auto col = column(tc.key, tc.ids, tc.chordID);
        col.amortKeyCosts.assign(6, 1.0f);
        col.discountBeforeClosingTonic(tc.tonic, 3, 0.5f);
        for (size_t c = 0; c < 6; ++c)
            EXPECT_NEAR(col.amortKeyCosts[c], tc.factors[c], tc.factors[c] * 0.001f) << tc.name << " chord " << c;
    }
    // One chord: nothing before it.
    auto one = column(0, {0});
    one.amortKeyCosts.assign(1, 1.0f);
    one.discountBeforeClosingTonic(0, 3, 0.5f);
    EXPECT_FLOAT_EQ(one.amortKeyCosts[0], 1.0f);
}

// A chart that opens on its tonic and ends on its dominant goes back to the
// top: its last three chords are discounted as before a closing tonic. Not
// when the V is reached from its own dominant (a close in the dominant's
// key), nor when the chart does not open on the tonic.
TEST(AnalysisKeyColumn, AChartEndingOnTheDominantOfItsOpeningTonicGoesBackToTheTop)
{
    struct Case {
        const char* name;
        qint64 key;
        std::vector<qint64> ids; // six chords
        qint64 firstTonic;
        std::vector<float> factors;
    };
    const std::vector<Case> cases{
        {"major, ends on V", 0, {0, 1, 1, 1, 1, 3}, 0, {1, 1, 1, 0.000025f, 0.00025f, 0.0025f}},
        {"minor, ends on V", 12, {5, 6, 6, 6, 6, 8}, 0, {1, 1, 1, 0.00005f, 0.0005f, 0.005f}},
        {"V reached from V/V", 0, {0, 1, 1, 1, 25, 3}, 0, {1, 1, 1, 1, 1, 1}},
        {"ends on IV", 0, {0, 1, 1, 1, 1, 2}, 0, {1, 1, 1, 1, 1, 1}},
        {"opens elsewhere", 0, {1, 1, 0, 1, 1, 3}, 2, {1, 1, 1, 1, 1, 1}},
    };
    for (const auto& tc : cases) {
        auto col = column(tc.key, tc.ids);
        col.amortKeyCosts.assign(6, 1.0f);
        col.tonicIndexArray = {tc.firstTonic};
        col.discountBeforeReturnToTheTop(3, 0.5f);
        for (size_t c = 0; c < 6; ++c)
            EXPECT_NEAR(col.amortKeyCosts[c], tc.factors[c], tc.factors[c] * 0.001f) << tc.name << " chord " << c;
    }
}

// The home key of a chart that opens and closes on its tonic costs a quarter
// everywhere; a chart that closes on another chord, or opens and closes on a
// chord that is no tonic here, leaves the key as it is.
TEST(AnalysisKeyColumn, AChartOpeningAndClosingOnItsTonicIsHeardInThatKey)
{
    struct Case {
        const char* name;
        std::vector<qint64> ids;
        float factor;
    };
    const std::vector<Case> cases{
        {"opens and closes on I", {0, 1, 3, 0}, 0.25f},
        {"closes on V", {0, 1, 2, 3}, 1.0f},
        {"opens and closes on ii", {1, 3, 0, 1}, 1.0f},
    };
    for (const auto& tc : cases) {
        auto col = column(0, tc.ids);
        col.amortKeyCosts.assign(4, 1.0f);
        col.findTonics(false, false);
        col.discountHomeKey(0.25f);
        for (size_t c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(col.amortKeyCosts[c], tc.factor) << tc.name << " chord " << c;
    }
}

TEST(AnalysisKeyColumn, AKeyWithoutTonicCostsOneAndThreeQuartersMore)
{
    auto col = column(2, {1, 3, 1});
    col.computeKeyCosts(false, false);
    ASSERT_TRUE(col.tonicIndexArray.empty());
    for (size_t c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(col.amortKeyCosts[c], col.originalKeyCosts[c] * 1.75f);
}

TEST(AnalysisKeyColumn, AChordWithoutReadingAddsAHundredAndPenalisesTheNextThree)
{
    auto col = column(2, {1, -1, 1, 1, 1, 1});
    col.computeKeyCosts(false, false);
    // From chord 0: 1 + 100 + 1 + 1 + 1 + 1.
    EXPECT_FLOAT_EQ(col.originalKeyCosts[0], 105.0f);
    EXPECT_FLOAT_EQ(col.originalKeyCosts[2], 4.0f);
    const std::vector<float> factors{1.75f, 17.5f, 5.25f, 1.75f * 1.7320508f, 1.75f * 1.316074f, 1.75f};
    for (size_t c = 0; c < 6; ++c)
        EXPECT_FLOAT_EQ(col.amortKeyCosts[c], col.originalKeyCosts[c] * factors[c]) << c;
}

TEST(AnalysisKeyColumn, TonicRulesFollowModeChordAndOptions)
{
    struct Case {
        const char* name;
        qint64 key, id, chordID, scaleID;
        bool blues, allowim7, tonic;
    };
    const std::vector<Case> cases{
        {"I maj7 in major", 0, 0, 65, 0, false, false, true},
        {"I in a minor key", 12, 0, 65, 0, false, false, false},
        {"I7 outside the blues", 0, 0, 77, 1, false, false, false},
        {"I7 in the blues", 0, 0, 77, 1, true, false, true},
        {"the blues map's I7 in the blues", 0, 33, 77, 1, true, false, true},
        {"the blues map's I7 outside the blues", 0, 33, 77, 1, false, false, false},
        {"the blues map's I as a triad", 0, 33, 53, 1, false, false, true},
        {"the blues map's I in a minor key", 12, 33, 77, 1, true, false, false},
        {"the blues map's IV7", 0, 34, 77, 1, true, false, false},
        {"i mmaj7 melodic minor", 12, 71, 128, 7, false, false, true},
        {"i minor triad Aeolian", 12, 5, 56, 3, false, false, true},
        {"i m7 without allowim7", 12, 5, 69, 3, false, false, false},
        {"i m7 with allowim7", 12, 5, 69, 3, false, true, true},
        {"i Dorian", 12, 5, 75, 2, false, true, false},
        {"i in a major key", 0, 5, 56, 3, false, false, false},
    };
    for (const auto& tc : cases) {
        auto col = column(tc.key, {tc.id}, tc.chordID, tc.scaleID);
        col.findTonics(tc.blues, tc.allowim7);
        EXPECT_EQ(col.tonicIndexArray.size(), tc.tonic ? 1u : 0u) << tc.name;
        EXPECT_FLOAT_EQ(col.fNodesColArray[0].fNodeArray[0]->nRegularCost, tc.tonic ? 0.25f : 1.0f) << tc.name;
    }
}

// Whether a dominant seventh on the first chord is heard as the tonic, by
// what follows it: in the blues unless it resolves as a dominant does (a
// fifth down to iv or to a major IV, a half step down to a dominant
// seventh); elsewhere when the chart ends on the key's V or on it again.
TEST(AnalysisKeyColumn, ADominantSeventhIsATonicUnlessItResolves)
{
    struct Case {
        const char* name;
        bool blues;
        std::vector<qint64> ids;      // functions of three chords, C major
        std::vector<qint64> chordIDs; // their chords
        std::vector<qint64> roots;    // their roots
        bool tonic;
    };
    const std::vector<Case> cases{
        {"blues I7 to IV7", true, {33, 34, 33}, {77, 77, 77}, {0, 5, 0}, true},
        {"blues: to iv, a VI7 before its ii", true, {33, 36, 3}, {77, 69, 77}, {0, 5, 7}, false},
        {"blues: to a major-seventh IV, a V7 before its I", true, {33, 2, 2}, {77, 65, 65}, {0, 5, 5}, false},
        {"blues: a half step down to a seventh, a bVI7 before V7", true, {33, 52, 33}, {77, 77, 77}, {0, 11, 0}, false},
        {"jazz: I7 in a chart ending on V7", false, {0, 23, 3}, {77, 77, 77}, {0, 0, 7}, true},
        {"jazz: I7 in a chart ending on it again", false, {0, 1, 0}, {77, 69, 77}, {0, 2, 0}, true},
        {"jazz: I7 to a major-seventh IV, its V/IV", false, {0, 2, 0}, {77, 65, 77}, {0, 5, 0}, false},
        {"jazz: I7 in a chart ending on ii", false, {0, 2, 1}, {77, 65, 69}, {0, 5, 2}, false},
    };
    for (const auto& tc : cases) {
        auto col = column(0, tc.ids);
        for (size_t c = 0; c < 3; ++c) {
            auto& n = *col.fNodesColArray[c].fNodeArray[0];
            n.chordID = tc.chordIDs[c];
            n.rootMod12 = tc.roots[c];
        }
        col.findTonics(tc.blues, false);
        const bool first = !col.tonicIndexArray.empty() && col.tonicIndexArray.front() == 0;
        EXPECT_EQ(first, tc.tonic) << tc.name;
    }
}

// With minor-seventh tonics allowed, an m7 i is the tonic on the first and
// the last chord and after the key's V7 or iv, not after another chord.
TEST(AnalysisKeyColumn, AMinorSeventhIsATonicWhereTheChartOpensClosesOrResolvesOnIt)
{
    struct Case {
        const char* name;
        std::vector<qint64> ids; // A minor: 5 i, 8 V, 7 iv, 6 ii
        size_t chord;            // the m7 i looked at
        bool tonic;
    };
    const std::vector<Case> cases{
        {"the first chord", {5, 7, 6, 8}, 0, true}, {"the last chord", {7, 6, 7, 5}, 3, true},
        {"after V7", {7, 8, 5, 7}, 2, true},        {"after iv", {6, 7, 5, 6}, 2, true},
        {"after ii", {7, 6, 5, 7}, 2, false},
    };
    for (const auto& tc : cases) {
        auto col = column(21, tc.ids, 69, 3);
        col.findTonics(false, true);
        const bool found = std::find(col.tonicIndexArray.begin(), col.tonicIndexArray.end(), qint64(tc.chord)) !=
            col.tonicIndexArray.end();
        EXPECT_EQ(found, tc.tonic) << tc.name;
    }
}

TEST(AnalysisKeyColumn, ATonicAfterADominantIsDiscountedTwiceAsMuch)
{
    for (const qint64 dominant : {3, 8}) {
        auto col = column(dominant == 3 ? 0 : 12, {dominant, dominant == 3 ? 0 : 71}, dominant == 3 ? 65 : 128,
                          dominant == 3 ? 0 : 7);
        col.findTonics(false, false);
        EXPECT_FLOAT_EQ(col.fNodesColArray[1].fNodeArray[0]->nRegularCost, 0.125f) << dominant;
    }
}

TEST(AnalysisKeyColumn, OneChordCostsItsSumLessPointsPlusItsFirstChordCost)
{
    auto col = column(0, {2});
    auto& n = *col.fNodesColArray[0].fNodeArray[0];
    n.matchPoints = 120;
    n.nAsFirsCost = 0.5f;
    n.nAsLastCost = 7.0f;
    EXPECT_FLOAT_EQ(col.pathCost(0, -1), 1.0f - 0.1f + 0.5f);
}

} // namespace
