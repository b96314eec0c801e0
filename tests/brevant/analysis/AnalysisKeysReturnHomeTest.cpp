// Charts that come home: the key a chart is at home in (the tonic chord it
// opens and closes on, or its closing tonic after its dominant) keeps the
// cadences that return to it and the chart's ending, as a musician writes
// them.
#include "ChordAnalysis.h"

#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextNote.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Reading {
    qint64 key = -1;      // 0-11 major, 12-23 minor
    qint64 function = -1; // map function id
    qint64 pivotKey = -1; // the second key of a pivot chord, -1 for none
};

// The readings of a chart (chords by blanks, bars by "|") on a style map.
std::vector<Reading> analyse(const char* chart, qint64 map, bool allowim7 = false)
{
    std::vector<std::shared_ptr<QRVTextNote>> tokens;
    for (const QString& chord :
         QString::fromUtf8(chart).split(QRegularExpression(QStringLiteral("[ |]+")), Qt::SkipEmptyParts))
        tokens.push_back(std::make_shared<QRVTextNote>(chord));
    QRVAnalysisRunner::Request r;
    r.mapNumber = map;
    r.styleMap = chordanalysis::styleMap(map);
    r.allowim7 = allowim7;
    r.logs = false;
    r.readings = std::make_shared<QRVChartReadingSource>(tokens, r.styleMap, map, allowim7,
                                                         QRVTextHarmonyMaster::sharedTextHarmonyMaster());
    QRVAnalysisRunner runner;
    std::vector<Reading> readings;
    for (const auto& pair : runner.analyse(r))
        readings.push_back({pair.fn->keyMm, pair.fn->originalID, pair.fnPivot ? pair.fnPivot->keyMm : -1});
    EXPECT_EQ(readings.size(), tokens.size()) << chart << " on map " << map;
    return readings;
}

// Whether chord c is heard in key: its key, or the second key of a pivot.
bool heardIn(const std::vector<Reading>& readings, size_t c, qint64 key)
{
    return c < readings.size() && (readings[c].key == key || readings[c].pivotKey == key);
}

// Each chord of a chart on the jazz map heard in its key (chord, key).
void expectHeardIn(const char* chart, const std::vector<std::pair<size_t, qint64>>& keys)
{
    const auto readings = analyse(chart, 1);
    if (readings.empty())
        return;
    for (const auto& [c, key] : keys)
        EXPECT_TRUE(heardIn(readings, c, key)) << chart << ": chord " << c << " in key " << readings[c].key;
}

struct HomeCase {
    const char* chart;
    qint64 map;
    qint64 key;                    // the home key
    std::vector<size_t> atHome;    // chords heard in it
    std::vector<qint64> functions; // the functions of the last chords there, in order
    bool allowim7 = false;
};

void expectAtHome(const std::vector<HomeCase>& cases)
{
    for (const HomeCase& tc : cases) {
        const auto readings = analyse(tc.chart, tc.map, tc.allowim7);
        if (readings.empty())
            continue;
        for (const size_t c : tc.atHome)
            EXPECT_TRUE(heardIn(readings, c, tc.key))
                << tc.chart << " on map " << tc.map << ": chord " << c << " in key " << readings[c].key;
        for (size_t i = 0; i < tc.functions.size(); ++i) {
            const Reading& r = readings[readings.size() - tc.functions.size() + i];
            EXPECT_EQ(r.key, tc.key) << tc.chart << " on map " << tc.map;
            EXPECT_EQ(r.function, tc.functions[i])
                << tc.chart << " on map " << tc.map << ", chord " << readings.size() - tc.functions.size() + i;
        }
    }
}

// A tune that visits V and comes back through ii-V-I ended in V: Dm7 ii/IV,
// G7 V/IV (or I7 on the blues map), Cmaj7 IV of G. The chart opens and
// closes on its I: its ending is the return home, ii (a pivot) V I.
TEST(AnalysisKeysReturnHome, RegressionAReturnHomeThroughItsTwoFiveEndsInTheOpeningKey)
{
    expectAtHome({
        {"Cmaj7 | Am7 D7 | Gmaj7 | Gmaj7 | Dm7 G7 | Cmaj7", 1, 0, {0, 5, 6, 7}, {3, 0}},
        {"Cmaj7 | Am7 D7 | Gmaj7 | Gmaj7 | Dm7 G7 | Cmaj7", 2, 0, {0, 5, 6, 7}, {3, 0}},
        {"Fmaj7 | Dm7 G7 | Cmaj7 | Cmaj7 | Gm7 C7 | Fmaj7", 1, 5, {0, 5, 6, 7}, {3, 0}},
        {"Ebmaj7 | Cm7 F7 | Bbmaj7 | Bbmaj7 | Fm7 Bb7 | Ebmaj7 | Ebmaj7", 1, 3, {0, 5, 6, 7, 8}, {3, 0, 0}},
    });
}

// The turnaround back onto the opening I7 closed on V/IV on the jazz map,
// which has the blues' I7 as the blues map does.
TEST(AnalysisKeysReturnHome, RegressionTheClosingISevenOfATurnaroundIsI)
{
    expectAtHome({
        {"C7 A7 | Dm7 G7 | C7", 1, 0, {0, 1, 2, 3, 4}, {1, 3, 33}},
        {"C7 A7 | Dm7 G7 | C7", 2, 0, {0, 1, 2, 3, 4}, {1, 3, 33}},
        {"F7 D7 | Gm7 C7 | F7", 1, 5, {0, 1, 2, 3, 4}, {1, 3, 33}},
        {"Bb7 | Eb7 | Bb7 | Bb7 | Eb7 | Eb7 | Bb7 G7 | Cm7 F7 | Bb7", 1, 10, {0, 6, 7, 8, 9, 10}, {1, 3, 33}},
    });
}

// A minor tune's iiø-V7 onto its i, between passages in its relative major,
// was read ii/vi-V/vi-vi (or ii/V) of the relative major: the i it reaches
// is the tonic it closes on.
TEST(AnalysisKeysReturnHome, RegressionAMinorTunesTwoFiveOntoItsTonicIsNotVOfVi)
{
    const char* sixth =
        "Cm7 | F7 | Bbmaj7 | Ebmaj7 | Am7b5 | D7 | Gm6 | Gm6 | Cm7 | F7 | Bbmaj7 | Ebmaj7 | Am7b5 | D7 | "
        "Gm6 | Gm6 | Am7b5 | D7 | Gm6 | Gm6";
    const char* seventh = "Cm7 | F7 | Bbmaj7 | Ebmaj7 | Am7b5 | D7 | Gm7 | Gm7 | Cm7 | F7 | Bbmaj7 | Ebmaj7 | Am7b5 | "
                          "D7 | Gm7 | Gm7 | Am7b5 | D7 | Gm7 | Gm7";
    const char* dMinor =
        "Gm7 | C7 | Fmaj7 | Bbmaj7 | Em7b5 | A7 | Dm6 | Dm6 | Gm7 | C7 | Fmaj7 | Bbmaj7 | Em7b5 | A7 | "
        "Dm6 | Dm6 | Em7b5 | A7 | Dm6 | Dm6";
    expectAtHome({
        {sixth, 1, 19, {4, 5, 6, 7, 12, 13, 14, 15, 16, 17}, {6, 8, 71, 71}},
        {seventh, 1, 19, {4, 5, 6, 7, 12, 13, 14, 15, 16, 17}, {6, 8, 5, 5}, true},
        {dMinor, 1, 14, {4, 5, 6, 7, 12, 13, 14, 15, 16, 17}, {6, 8, 71, 71}},
    });
}

// A minor pop song that closes on its i through iv-v-bVI-bVII (no dominant)
// ended in the key a step below (ii iii IV V vi of G for Dm Em F G Am):
// a chart that opens and closes on its i ends in its minor key.
TEST(AnalysisKeysReturnHome, RegressionAMinorPopSongEndsInItsMinorKey)
{
    const std::vector<size_t> every{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    expectAtHome({
        {"Am | F | G | Am | Am | F | C | G | Dm | Em | F | G | Am", 6, 21, every, {7, 14, 9, 10, 5}},
        {"Am | F | G | Am | Am | F | C | G | Dm | Em | F | G | Am", 3, 21, every, {7, 14, 9, 41, 5}},
        {"Em | C | D | Em | Em | C | G | D | Am | Bm | C | D | Em", 6, 16, every, {7, 14, 9, 10, 5}},
    });
}

// The key of every chord, in chord order.
std::vector<qint64> keysOf(const char* chart, qint64 map)
{
    std::vector<qint64> keys;
    for (const Reading& r : analyse(chart, map))
        keys.push_back(r.key);
    return keys;
}

// Every chord of each chart heard in its one key, on each map.
void expectOneKeyOnMaps(const std::vector<std::pair<const char*, qint64>>& charts, const std::vector<qint64>& maps)
{
    for (const qint64 map : maps)
        for (const auto& [chart, key] : charts) {
            const auto keys = keysOf(chart, map);
            EXPECT_EQ(keys, std::vector<qint64>(keys.size(), key)) << chart << " on map " << map;
        }
}

// Pop loops that open on vi or IV and close on I through V were heard
// opening in the relative minor (vi IV I V as i bVI bIII bVII) or in IV, and
// passing through V (IV-V-I as bVII-I-ii); the passage never resolves a
// dominant onto a tonic of its own.
TEST(AnalysisKeysReturnHome, RegressionAPopLoopOpeningOnViOrIVIsInItsClosingKey)
{
    expectOneKeyOnMaps(
        {
            {"Am | F | C | G | Am | F | C | G | F | G | C", 0},
            {"F | G | Em | Am | F | G | Em | Am | F | G | C", 0},
            {"Em | C | G | D | Em | C | G | D | C | D | G", 7},
        },
        {3, 6, 7});
}

// A song that modulates keeps its first key up to the modulation: the
// passage before it resolves its V onto its I (where the new key's IV takes
// over), and a last chorus a step up holds the old key's chords only as the
// new key's bVII and bIII.
TEST(AnalysisKeysReturnHome, ASongThatModulatesKeepsItsFirstKey)
{
    struct Case {
        const char* chart;
        size_t firstKeyChords;
        qint64 firstKey, lastKey;
    };
    for (const qint64 map : {3, 6})
        for (const Case& tc : std::vector<Case>{
                 {"C | G | Am | F | C | G | F | G | C | G | Am | F | D7 | G | D | Em | C | G | D | C D | G", 8, 0, 7},
                 {"G | Em | C | D | G | Em | C | D | Eb7 | Ab | Fm | Db | Eb | Ab | Fm | Db Eb | Ab", 8, 7, 8},
             }) {
            const auto keys = keysOf(tc.chart, map);
            ASSERT_GT(keys.size(), tc.firstKeyChords) << tc.chart;
            EXPECT_EQ(std::vector<qint64>(keys.begin(), keys.begin() + tc.firstKeyChords),
                      std::vector<qint64>(tc.firstKeyChords, tc.firstKey))
                << tc.chart << " on map " << map;
            EXPECT_EQ(std::vector<qint64>(keys.end() - 4, keys.end()), std::vector<qint64>(4, tc.lastKey))
                << tc.chart << " on map " << map;
        }
}

// A tune that opens on I7 and closes on its I was read opening on V/IV, and
// its IV, iv and backdoor bVII7 after the I7 as a passage in IV (C7-Fmaj7 a
// cadence in F), the return to the I7 for its second phrase as a cadence
// in IV. It opens on I7, and its I7 is I7 wherever it comes back.
TEST(AnalysisKeysReturnHome, RegressionATuneOpeningOnISevenReadsItIAndKeepsItsIVAtHome)
{
    struct Case {
        const char* chart;
        qint64 key;
        std::vector<std::pair<size_t, qint64>> functions; // chord, function
    };
    const qint64 I7 = 33, IV = 2;
    for (const Case& tc : std::vector<Case>{
             {"C7 | C7 | Fmaj7 | Fm7 Bb7 | Em7 A7 | Dm7 G7 | C6", 0, {{0, I7}, {1, I7}, {2, IV}}},
             {"F7 | F7 | Bbmaj7 | Bbm6 | Am7 D7 | Gm7 C7 | F6", 5, {{0, I7}, {1, I7}, {2, IV}}},
             {"G7 | G7 | Am7 D7 | Am7 D7 | G7 | G7 | Cmaj7 | Cm7 F7 | Bm7 E7 | Am7 D7 | Gmaj7",
              7,
              {{0, I7}, {1, I7}, {6, I7}, {7, I7}, {8, IV}}},
             {"F7 | F7 | Bbmaj7 | Bbm6 | Am7 | D7 | Gm7 | C7 | F7 | F7 | Bbmaj7 | Bbm6 | Am7 D7 | Gm7 C7 | F6 | F6",
              5,
              {{0, I7}, {2, IV}, {8, I7}, {9, I7}, {10, IV}, {16, 0}}},
         }) {
        const auto readings = analyse(tc.chart, 1);
        if (readings.empty())
            continue;
        for (size_t c = 0; c < readings.size(); ++c)
            EXPECT_EQ(readings[c].key, tc.key) << tc.chart << ": chord " << c;
        for (const auto& [c, function] : tc.functions)
            EXPECT_EQ(readings[c].function, function) << tc.chart << ": chord " << c;
    }
}

// The key a chart keeps coming back to is its home, whatever chord it opens
// or closes on: a minor tune was read in its relative major or in bII
// (Blue Bossa in Db with Cm7 as vii), a chorale that opens on an upbeat V
// and pauses on V in the key of V, a pop song that opens on IV or V in that
// chord's key, modal rock in its bVII with its tonic as ii.
TEST(AnalysisKeysReturnHome, RegressionTheChartsTonalCentreIsItsHomeNotItsFirstOrLastChord)
{
    const std::vector<size_t> all8{0, 1, 2, 3, 4, 5, 6, 7};
    expectAtHome({
        // Blue Bossa: C minor but for its ii-V-I in Db.
        {"Cm7 | Cm7 | Fm7 | Fm7 | Dm7b5 | G7 | Cm7 | Cm7 | Ebm7 | Ab7 | Dbmaj7 | Dbmaj7 | Dm7b5 | G7 | Cm7 | "
         "Dm7b5 G7",
         1,
         12,
         {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14},
         {},
         true},
        // A chorale phrase pair on an upbeat V, ending on a half cadence.
        {"D | G | C D | G | Em | Am D7 | G | C Am | D", 3, 7, {1, 2, 3, 4, 5, 6, 7}, {}},
        // Pop songs that open on IV and on V.
        {"C | D | G | G | C | D | G | G", 6, 7, all8, {}},
        {"G7 | G7 | C | C | F | G7 | C | C", 6, 0, all8, {}},
        // C Aeolian rock: i bVII bVI bVII.
        {"Cm | Bb | Ab | Bb | Cm | Bb | Ab | Bb", 6, 12, all8, {}},
    });
}

// A two-five-one into a key a tone down that lasts (How High the Moon,
// Solar, "Fmaj7 | Fm7 Bb7 | Ebmaj7") stayed a tonicisation of bVII: the
// new key is named where its ii comes.
TEST(AnalysisKeysReturnHome, RegressionATwoFiveOneAToneDownIsAModulation)
{
    struct Case {
        const char* chart;
        std::vector<std::pair<size_t, qint64>> keys; // chord, key
    };
    for (const Case& tc : std::vector<Case>{
             {"Fmaj7 | Fmaj7 | Fm7 Bb7 | Ebmaj7 | Ebmaj7 | Am7b5 D7 | Gm7 C7 | Fmaj7",
              {{0, 5}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {9, 5}}},
             {"Gmaj7 | Gmaj7 | Gm7 | C7 | Fmaj7 | Fmaj7 | Fm7 | Bb7 | Ebmaj7 | Am7b5 D7 | Gmaj7 | Gmaj7",
              {{0, 7}, {2, 5}, {3, 5}, {4, 5}, {6, 3}, {7, 3}, {8, 3}, {12, 7}}},
         })
        expectHeardIn(tc.chart, tc.keys);
}

// Off the blues map, the blues' IV7 read V/bVII and its I7 V/IV in bars
// where nothing resolves, and tritone substitutes of chords other than the
// tonic read V/bII and V/bVI: musicians write IV7, I7, subV/V and subV/ii.
TEST(AnalysisKeysReturnHome, RegressionUnresolvedDominantsAreNamedAsMusiciansWriteThem)
{
    const qint64 I7 = 33, IV7 = 34, subVofV = 18, subVofII = 44;
    struct Case {
        const char* chart;
        qint64 key;
        std::vector<std::pair<size_t, qint64>> functions; // chord, function
    };
    for (const Case& tc : std::vector<Case>{
             {"C7 | F7 | C7 | C7 | F7 | F7 | C7 | A7 | Dm7 | G7 | C7 | G7",
              0,
              {{0, I7}, {1, IV7}, {2, I7}, {4, IV7}, {5, IV7}}},
             {"Bb7 | Eb7 | Bb7 | Bb7 | Eb7 | Eb7 | Bb7 | G7 | Cm7 | F7 | Bb7 | F7", 10, {{1, IV7}, {4, IV7}}},
             {"Cmaj7 | Am7 | Dm7 | Ab7 | G7 | Cmaj7", 0, {{3, subVofV}}},
             {"Cmaj7 | Eb7 | Dm7 | G7 | Cmaj7", 0, {{1, subVofII}}},
             {"Fmaj7 | Ab7 | Gm7 | C7 | Fmaj7", 5, {{1, subVofII}}},
         }) {
        const auto readings = analyse(tc.chart, 1);
        if (readings.empty())
            continue;
        for (const auto& [c, function] : tc.functions) {
            EXPECT_EQ(readings[c].key, tc.key) << tc.chart << ": chord " << c;
            EXPECT_EQ(readings[c].function, function) << tc.chart << ": chord " << c;
        }
    }
}

} // namespace

// A minor chorale that opens on an upbeat V and pauses on V at its end was
// read in the key of V, every V-i cadence a I-iv: the key its V-i cadences
// reach is its home, however it opens and closes.
TEST(AnalysisKeysReturnHome, RegressionAMinorChoraleOnItsDominantKeepsItsVICadences)
{
    const qint64 V = 8, i = 5;
    for (const qint64 map : {3, 4})
        for (const auto& [chart, key] : std::vector<std::pair<const char*, qint64>>{
                 {"E | Am | Dm E | Am | F | Dm | E | E", 21},
                 {"D | Gm | Cm D | Gm | Eb | Cm | D | D", 19},
                 {"A7 | Dm | Gm A7 | Dm | Bb | Gm | A | A", 14},
             }) {
            const auto readings = analyse(chart, map);
            if (readings.empty())
                continue;
            for (size_t c = 0; c < readings.size(); ++c)
                EXPECT_EQ(readings[c].key, key) << chart << " on map " << map << ": chord " << c;
            EXPECT_EQ(readings[3].function, V) << chart << " on map " << map;
            EXPECT_EQ(readings[4].function, i) << chart << " on map " << map;
        }
}

// Pop songs that open on V, bVII or IV were read in that chord's key up to
// the turn that lands on the tonic they hold and close on ("G F C C" in G,
// then C), or while they go back and forth from IV to I before V-I.
TEST(AnalysisKeysReturnHome, RegressionAPopSongOpeningOnIVOrVIsInTheKeyItHolds)
{
    expectOneKeyOnMaps(
        {
            {"G | F | C | C | G | F | C | C", 0},
            {"G7 | F | C | C | G7 | F | C | C", 0},
            {"Bb | F | C | C | Bb | F | C | C", 0},
            {"A | E | A | E | B | B | E | E", 4},
            {"C | G | C | G | D | D | G | G", 7},
            // A loop's I-IV is no V-I of IV that outweighs its I.
            {"C | F | Am | G | C | F | Am | G", 0},
        },
        {3, 6});
}

// Coltrane changes were read in one key round them, their tonics a major
// third away as its bVI and III: each V7-I of the cycle of thirds lands in
// its own key.
TEST(AnalysisKeysReturnHome, RegressionColtraneChangesNameEachTonicsKey)
{
    struct Case {
        const char* chart;
        std::vector<std::pair<size_t, qint64>> keys; // chord, key
    };
    for (const Case& tc : std::vector<Case>{
             // A two-five-one in C with the cycle between its ii and its I.
             {"Dm7 Eb7 | Abmaj7 B7 | Emaj7 G7 | Cmaj7 | Dm7 Eb7 | Abmaj7 B7 | Emaj7 G7 | Cmaj7",
              {{1, 8}, {2, 8}, {3, 4}, {4, 4}, {5, 0}, {6, 0}, {8, 8}, {9, 8}, {10, 4}, {11, 4}, {12, 0}, {13, 0}}},
             {"Fmaj7 Ab7 | Dbmaj7 E7 | Amaj7 C7 | Fmaj7 | Gm7 C7 | Fmaj7",
              {{0, 5}, {1, 1}, {2, 1}, {3, 9}, {4, 9}, {5, 5}, {6, 5}, {9, 5}}},
         })
        expectHeardIn(tc.chart, tc.keys);
}

// A chorale's second phrase that cadences twice on the dominant (ii V I
// IV I V I of G in C) stayed at home as V/V-V: it modulates to the
// dominant and comes home where the home key's IV and V7 come back. A single
// V/V-V stays a half cadence.
TEST(AnalysisKeysReturnHome, RegressionAChoraleModulatingToTheDominantLandsInIt)
{
    struct Case {
        const char* chart;
        qint64 home, dominant;
    };
    for (const qint64 map : {3, 4})
        for (const Case& tc : std::vector<Case>{
                 {"C | F C | G | C | Am | D7 G | C G | D7 G | C | F | G7 | C", 0, 7},
                 {"G | C G | D | G | Em | A7 D | G D | A7 D | G | C | D7 | G", 7, 2},
                 {"F | Bb F | C | F | Dm | G7 C | F C | G7 C | F | Bb | C7 | F", 5, 0},
             }) {
            const auto readings = analyse(tc.chart, map);
            if (readings.empty())
                continue;
            for (const size_t c : {0, 1, 2, 3, 4, 13, 14, 15})
                EXPECT_TRUE(heardIn(readings, c, tc.home)) << tc.chart << " on map " << map << ": chord " << c;
            for (const size_t c : {5, 6, 7, 8, 9, 10, 11})
                EXPECT_TRUE(heardIn(readings, c, tc.dominant)) << tc.chart << " on map " << map << ": chord " << c;
        }
}

// Modal rock on a dominant-seventh tonic went to its IV after the first
// turn (I7 bVII IV I7 as V IV I V of IV): a passage that comes back to the
// tonic the chart opens on is at home, though the home key holds its bVII
// and I7 as borrowed chords.
TEST(AnalysisKeysReturnHome, RegressionAMixolydianTonicIsNotVOfIV)
{
    expectOneKeyOnMaps(
        {
            {"C7 | Bb | F | C7 | C7 | Bb | F | C7", 0},
            {"D7 | C | G | D7 | D7 | C | G | D7 | A7 | G | D7 | D7", 2},
        },
        {6});
}

// A minor tune that opens on its iiø-V and ends on its turnaround, with
// ii-V-I passages in its relative major, went to the relative major where
// that key cadenced as often as the minor key: the key reached by the most
// cadences decides only where no other key is reached as often.
TEST(AnalysisKeysReturnHome, RegressionAMinorTuneBetweenTurnaroundsKeepsItsKey)
{
    for (const auto& [chart, key] : std::vector<std::pair<const char*, qint64>>{
             {"Em7b5 A7 | Dm | Gm7 C7 | Fmaj7 | Em7b5 A7 | Dm | Gm7 C7 | Fmaj7 | Em7b5 A7", 14},
             {"Dm7b5 | G7 | Cm | Cm | Fm7 | Bb7 | Ebmaj7 | Ebmaj7 | Dm7b5 | G7 | Cm | Fm7 Bb7 | Ebmaj7 | Dm7b5 | G7",
              12},
             // Its V7 held for bars before the i is no resting tonic.
             {"E7 | E7 | E7 | E7 | E7 | E7 | Am | Am | E7 | E7 | E7 | E7 | E7 | E7 | Am | Am", 21},
         }) {
        const auto readings = analyse(chart, 1);
        for (size_t c = 0; c < readings.size(); ++c)
            EXPECT_TRUE(heardIn(readings, c, key)) << chart << ": chord " << c << " in key " << readings[c].key;
    }
}
