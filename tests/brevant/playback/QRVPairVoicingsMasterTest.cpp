// The voicing players master: players per map, the random and the near
// choice, the voicing distance, the top-note counters and the neighbour step.
#include "BlankPairTable.h"
#include "VoicingTestSupport.h"

#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/foundation/UserDefaults.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <set>

using voicingtest::storedShape;

namespace {

// A master over a database of four empty pairs, with a player marked as
// loaded so that the choices use the table the test writes.
class MasterWithTable : public ::testing::Test {
protected:
    // Seeding the random source with a fixed value makes every draw in these tests repeat from run
    // to run. Giving the master a default player profile keeps a choice from loading the current
    // map's player, which would replace the table the tests write.
    void SetUp() override
    {
        plat::RandomSource::seed(11);
        master = std::make_unique<QRVPairVoicingsMaster>();
        master->curPlayer = QRVVoicingPlayerProfile{};
    }
    // As a member it is built before SetUp makes the master and lives until the test ends. The
    // table has four pairs, so index 4 already lies outside it.
    playbacktest::BlankPairTable blankPairs;
    // Pair 1's root-position list: shapes told apart by their second offset.
    void rootList(const std::vector<qint64>& priorities)
    {
        // The list is rebuilt from scratch on each call, so one test can run several cases on the
        // same pair. Shape i is {0, i + 1} with the i-th priority and i as its list position,
        // which the chosen voicing reports back as indexInPVI.
        auto& list = master->pairsPianoVoicings[1].pianoVoicingsRoot;
        list.clear();
        for (std::size_t i = 0; i < priorities.size(); ++i)
            list.push_back(
                storedShape({0, static_cast<qint64>(i) + 1}, 0, priorities[i], 1, 0, static_cast<qint64>(i)));
        // Gives the entry the pair's own id. A master with no table loaded keeps -1 on every
        // entry.
        master->pairsPianoVoicings[1].pairCatID = 1;
    }
    // The shared status's choice goes back when a test ends: a song rendered
    // after these tests voiced its piano with the choice a case had left.
    void TearDown() override { prioritizeSame = prioritizeSameAtStart; }
    std::unique_ptr<QRVPairVoicingsMaster> master;
    // Bound by reference, so a test's assignment changes the shared status that voicingDistance
    // reads.
    bool& prioritizeSame = QRVStatusMaster::sharedStatusMaster().prioritizeSameVoicing;
    // Declared after the reference so that it is initialised from it. Members are initialised in
    // declaration order, so swapping these two lines would read an unbound reference.
    const bool prioritizeSameAtStart = prioritizeSame;
};

// With priorities {0, 5, 1, 4, 3}, the three highest (5, 4 and 3) sit at positions 1, 3 and 4.
// With ten, the six highest (9 down to 4) sit at 0, 2, 4, 6, 8 and 9. Four hundred draws from seed
// 11 must reach every allowed position and no other, because the sets are compared whole.
TEST_F(MasterWithTable, RandomChoiceDrawsFromAllOfFewCandidatesAndFromTheBestHalfOfMany)
{
    struct Case {
        const char* name;
        std::vector<qint64> priorities;
        std::set<qint64> reachable; // list positions that may be chosen
    };
    const std::vector<Case> cases{
        {"four candidates: any", {0, 0, 0, 0}, {0, 1, 2, 3}},
        {"five candidates: the three of highest priority", {0, 5, 1, 4, 3}, {1, 3, 4}},
        {"ten candidates: the six of highest priority", {9, 0, 8, 1, 7, 2, 6, 3, 5, 4}, {0, 2, 4, 6, 8, 9}},
        {"equal priorities keep list order", {2, 2, 2, 2, 2}, {0, 1, 2}},
    };
    // The cases share one fixture, so each rebuilds the list and starts an empty set of chosen
    // positions.
    for (const auto& c : cases) {
        rootList(c.priorities);
        std::set<qint64> chosen;
        for (int draw = 0; draw < 400; ++draw) {
            // The second argument is the bass and the last one leaves it out, so the returned
            // notes are the piano's alone. They must equal the string the master records as last
            // played.
            const auto v = master->pickVoicing(60, 60, 1, 0, "", "", 84, 48, false);
            chosen.insert(v.indexInPVI);
            EXPECT_EQ(master->lastMidiStringNoBassPlayed, v.midiString());
        }
        EXPECT_EQ(chosen, c.reachable) << c.name;
    }
}

// Pair 0 holds the only first-inversion shape and pair 1 only root-position ones, so asking pair 1
// for inversion 2 shows which list serves a missing inversion. The near choice is checked the same
// way with inversion 3.
TEST_F(MasterWithTable, AMissingInversionUsesThePairsRootPositionListNeverPairZero)
{
    master->pairsPianoVoicings[0].pianoVoicingsFirst = {storedShape({0, 1, 2}, 0, 0, 0, 1, 0)};
    rootList({1});
    const auto v = master->pickVoicing(62, 62, 1, 2, "Dorian", "Dm", 84, 48, true);
    EXPECT_EQ(v.pairCatID, 1);
    EXPECT_EQ(v.midiString(), "50-50-51"); // bass D, then D and D#... of pair 1's shape {0, 1}
    const auto near = master->pickVoicingNear(62, 62, 1, 3, "60-64", "Dorian", "Dm", 84, 48, false);
    EXPECT_EQ(near.pairCatID, 1);
}

// The table holds pairs 0 to 3, so -1, 4 and 400 all fall outside it. With the bass asked for,
// pickVoicing returns the bass alone; pickVoicingNear without the bass returns no notes.
TEST_F(MasterWithTable, APairIndexOutsideTheTableGivesOnlyTheBass)
{
    for (qint64 pair : {-1, 4, 400}) {
        EXPECT_EQ(master->pickVoicing(60, 43, pair, 0, "", "", 84, 48, true).midiString(), "43") << pair;
        EXPECT_TRUE(master->pickVoicingNear(60, 43, pair, 0, "60-64", "", "", 84, 48, false).midis.empty()) << pair;
    }
}

// The distance is the difference of the two truncated note means. When the preference is off, it
// also adds 10 if the top notes match and the candidate's top-note counter. For {62, 65, 69}
// against {60, 64, 67}, the means 65 and 63 give 2, the tops differ, and the counter for 67 adds
// 3, for 5.
TEST_F(MasterWithTable, VoicingDistanceWithAndWithoutTheSameVoicingPreference)
{
    // There is one counter per note from 40 to 90, so note 67 sits at index 27. The note 96 lies
    // past the last index and adds no counter.
    master->accumulatedHighNotes4090[67 - 40] = 3;
    struct Case {
        const char* name;
        std::vector<qint64> previous, candidate;
        bool prioritize;
        float expected;
    };
    const std::vector<Case> cases{
        {"same voicing, preference on", {60, 64, 67}, {60, 64, 67}, true, 0},
        {"same voicing, preference off: 10 and the top counter", {60, 64, 67}, {60, 64, 67}, false, 13},
        {"same notes in another order count as the same voicing", {60, 67, 64}, {60, 64, 67}, false, 13},
        {"same top note, preference off", {55, 60, 67}, {60, 64, 67}, false, 3 + 10 + 3},
        {"same top note, preference on", {55, 60, 67}, {60, 64, 67}, true, 3},
        {"another top note, preference off", {62, 65, 69}, {60, 64, 67}, false, 2 + 3},
        {"means are truncated", {60, 61}, {62}, true, 2},
        {"a top note above the counted range adds nothing", {60}, {96}, false, 36},
    };
    // Each case sets the preference through the shared status reference, and TearDown restores it.
    for (const auto& c : cases) {
        prioritizeSame = c.prioritize;
        EXPECT_FLOAT_EQ(master->voicingDistance(c.previous, c.candidate), c.expected) << c.name;
    }
}

TEST_F(MasterWithTable, NearChoiceTakesTheSecondClosestMostOfTheTime)
{
    // Placed on C from 48: 48-49, 48-50, 48-57; previous 48-49 is closest to itself.
    auto& list = master->pairsPianoVoicings[1].pianoVoicingsRoot;
    list = {storedShape({0, 1}, 0, 0, 1, 0, 0), storedShape({0, 2}, 0, 0, 1, 0, 1), storedShape({0, 9}, 0, 0, 1, 0, 2)};
    prioritizeSame = true;
    // The means truncate to 48, 49 and 52 against 48 for the previous voicing, so with the
    // preference on the distances are 0, 1 and 4. A thousand draws must never pick the farthest
    // and must pick the second closest between 720 and 860 times.
    std::map<qint64, int> counts;
    for (int i = 0; i < 1000; ++i) {
        const auto v = master->pickVoicingNear(0, 0, 1, 0, "48-49", "", "", 84, 48, false);
        ++counts[v.indexInPVI];
        EXPECT_EQ(master->lastMidiStringNoBassPlayed, v.midiString());
    }
    EXPECT_EQ(counts[2], 0);
    EXPECT_GT(counts[1], 720) << "second closest, 79 in 100";
    EXPECT_LT(counts[1], 860);

    // With one candidate it is always chosen.
    list.resize(1);
    // The single candidate is returned even though it lies far from the previous 70-80.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(master->pickVoicingNear(0, 0, 1, 0, "70-80", "", "", 84, 48, false).indexInPVI, 0);
}

TEST_F(MasterWithTable, PriorityWeighsTheNearDistanceAndANegativePriorityCountsAsZero)
{
    // Distances from 48-55: 48-56 is 0.5 apart... means 51 vs 52 = 1; 48-60 is 3 apart.
    auto& list = master->pairsPianoVoicings[1].pianoVoicingsRoot;
    prioritizeSame = true;
    // A seed of its own fixes the sequence of the 300 draws counted below.
    plat::RandomSource::seed(3);
    std::map<qint64, int> counts;
    list = {storedShape({0, 8}, 0, -1, 1, 0, 0), storedShape({0, 12}, 0, 5, 1, 0, 1),
            storedShape({0, 30}, 0, -7, 1, 0, 2)};
    // Weighted: 1 / 1, 3 / 6 = 0.5, 15 / 1: the closest is the high-priority one.
    for (int i = 0; i < 300; ++i)
        ++counts[master->pickVoicingNear(0, 0, 1, 0, "48-55", "", "", 84, 48, false).indexInPVI];
    // The third shape, far behind both others after weighting, is never drawn. As in the
    // near-choice test above, the second closest is drawn more often than the closest.
    EXPECT_EQ(counts[2], 0);
    EXPECT_GT(counts[0], counts[1]) << "the second closest is the priority -1 shape, weighed as priority 0";
}

TEST_F(MasterWithTable, TopNoteCountersGrowToOneHundredAndFadeByOne)
{
    master->pairsPianoVoicings[1].pianoVoicingsRoot = {storedShape({0, 19}, 0, 0, 1, 0, 0)}; // 48-67 on C
    master->pairsPianoVoicings[2].pianoVoicingsRoot = {storedShape({0, 16}, 0, 0, 2, 0, 0)}; // 48-64
    // A hundred and fifty picks with the same top note push its counter to the cap of 100 and keep
    // it there.
    for (int i = 0; i < 150; ++i)
        master->pickVoicingNear(0, 0, 1, 0, "48-67", "", "", 84, 48, false);
    EXPECT_EQ(master->accumulatedHighNotes4090[67 - 40], 100);
    // One pick whose top note is 64 lowers the 67 counter by one and starts the 64 counter at 1.
    master->pickVoicingNear(0, 0, 2, 0, "48-67", "", "", 84, 48, false);
    EXPECT_EQ(master->accumulatedHighNotes4090[67 - 40], 99);
    EXPECT_EQ(master->accumulatedHighNotes4090[64 - 40], 1);
    // The bass counts as a note of the result: a bass-only result of 43 counts 43.
    master->pickVoicingNear(0, 43, 9, 0, "48-67", "", "", 84, 48, true);
    EXPECT_EQ(master->accumulatedHighNotes4090[43 - 40], 1);
    master->resetAccumulatedHighNotes();
    // The reset zeroes all 51 counters, notes 40 to 90.
    EXPECT_EQ(master->accumulatedHighNotes4090, std::vector<qint64>(51, 0));
}

TEST_F(MasterWithTable, NeighbourStepsWrapBothWays)
{
    rootList({0, 0, 0});
    QRVEnhanceVoicingInfo current =
        master->pairsPianoVoicings[1].pianoVoicingsRoot[0].voicingInfo(0, 0, "S", "C", 48, true);
    // From position 0, a backward step wraps to the last of three; two forward steps then wrap to
    // 0 and reach 1. Each result keeps the scale name and the placed bass of the voicing it
    // started from.
    auto back = master->neighbourVoicing(current, false, 84, 48, true);
    EXPECT_EQ(back.position, 2);
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.voicing.indexInPVI, 2);
    EXPECT_EQ(back.voicing.scaleName, "S");
    EXPECT_EQ(back.voicing.midis.front(), 48) << "the bass is kept";
    auto forward = master->neighbourVoicing(back.voicing, true, 84, 48, true);
    EXPECT_EQ(forward.position, 0);
    forward = master->neighbourVoicing(forward.voicing, true, 84, 48, true);
    EXPECT_EQ(forward.position, 1);

    // No voicing for the inversion, or a voicing without notes: the voicing stays.
    current.inversionID = 2;
    EXPECT_EQ(master->neighbourVoicing(current, true, 84, 48, true).voicing.midiString(), current.midiString());
    QRVEnhanceVoicingInfo empty;
    empty.pairCatID = 1;
    EXPECT_EQ(master->neighbourVoicing(empty, true, 84, 48, true).count, 0);
}

// The status's style map and voicing range as a test found them, put back
// when it ends: run as one program, the song renders after these tests voiced
// their piano with the player and range a test had left.
struct RestoreStatus {
    // Declared first so that the three saved values below, initialised in declaration order, can
    // read it.
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    const qint64 map = status.curMapaInt;
    const qint64 max = status.nonTransposedVoicingsMaxMidi;
    const qint64 min = status.nonTransposedVoicingsMinMidi;
    // Runs when the test's local goes out of scope, even after a failed ASSERT, so later tests
    // find the values as they were.
    ~RestoreStatus()
    {
        status.curMapaInt = map;
        status.nonTransposedVoicingsMaxMidi = max;
        status.nonTransposedVoicingsMinMidi = min;
    }
};

// The lookup uses the map set in the shared status, not one passed in. Map 5 finds poprockplayer3
// at 2 and map 0 finds jazzplayer9 at 8; the other three cases expect 0.
TEST(QRVPairVoicingsMaster, PlayerIndexForAFileNameLooksInTheCurrentMapsList)
{
    const RestoreStatus restore;
    QRVPairVoicingsMaster master;
    struct Case {
        qint64 map;
        const char* file;
        qint64 expected;
    };
    for (const Case& c : std::vector<Case>{{7, "poprockplayer1", 0},
                                           {5, "poprockplayer3", 2},
                                           {0, "jazzplayer9", 8},
                                           {0, "poprockplayer1", 0},
                                           {42, "bluesplayer2", 0}}) {
        QRVStatusMaster::sharedStatusMaster().curMapaInt = c.map;
        EXPECT_EQ(master.playerIndex(c.file), c.expected) << c.map << " " << c.file;
    }
}

// The constructor reads no profile. The first call to playerProfilesByMap reads all ten maps'
// lists, which playerProfilesRead then reports. Each profile's filename must match its position in
// its map's name list.
TEST(QRVPairVoicingsMaster, EveryProfileIsReadOnFirstUseAndNoTableIsLoaded)
{
    // The shared notes catalogue is built before any master here that reads player files.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVPairVoicingsMaster master;
    ASSERT_EQ(master.playerProfilesByMap().size(), 10u);
    EXPECT_TRUE(master.playerProfilesRead());
    const std::vector<std::size_t> sizes{9, 4, 2, 2, 2, 4, 5, 1, 3, 3};
    for (std::size_t m = 0; m < 10; ++m) {
        ASSERT_EQ(master.playerProfilesByMap()[m].playerProfiles.size(), sizes[m]) << m;
        for (std::size_t p = 0; p < sizes[m]; ++p) {
            const auto& profile = master.playerProfilesByMap()[m].playerProfiles[p];
            EXPECT_EQ(profile.filename, master.playersNamesArrayByMap[m][static_cast<int>(p)]);
            EXPECT_NE(profile.name, profile.filename) << "read from the file";
        }
    }
    // Maps 7 and 5 both start with poprockplayer1, so their first profiles share a name.
    EXPECT_EQ(master.playerProfilesByMap()[7].playerProfiles[0].name,
              master.playerProfilesByMap()[5].playerProfiles[0].name);
    // Construction loads no player, gives each pair of the shared store an entry with id -1, and
    // starts each map's stored position at 0.
    EXPECT_FALSE(master.curPlayer.has_value());
    EXPECT_EQ(master.pairsPianoVoicings.size(), QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size());
    for (const auto& entry : master.pairsPianoVoicings)
        EXPECT_EQ(entry.pairCatID, -1);
    EXPECT_EQ(master.curPlayersIndexes, std::vector<qint64>(10, 0));
}

// Positions stored under the mapNPlayer keys are taken as they are at construction, -2 and 17
// included. Only loadPlayer replaces a position outside its map's list with 0, which here gives
// that map's first player.
TEST(QRVPairVoicingsMaster, StoredPlayerPositionsAreReadAndOutOfRangeOnesBecomeZeroWhenLoaded)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    auto& store = plat::UserDefaults::standard();
    store.setInteger("map3Player", 1);
    store.setInteger("map5Player", -2);
    store.setInteger("map6Player", 17);
    QRVPairVoicingsMaster master;
    EXPECT_EQ(master.curPlayersIndexes, (std::vector<qint64>{0, 0, 0, 1, 0, -2, 17, 0, 0, 0}));
    master.loadPlayer(3);
    EXPECT_EQ(master.playersFilename, "classicalplayer2");
    master.loadPlayer(5);
    EXPECT_EQ(master.curPlayersIndexes[5], 0);
    EXPECT_EQ(master.playersFilename, "poprockplayer1");
    master.loadPlayer(6);
    EXPECT_EQ(master.curPlayersIndexes[6], 0);
    EXPECT_EQ(master.playersFilename, "gospelplayer1");
}

// setPlayer(map, position) stores the position and loads that player's table, so every pair entry
// gets an id of 0 or more. It also copies the player's max and min MIDI into the status, and
// RestoreStatus puts that range back afterwards.
TEST(QRVPairVoicingsMaster, SetPlayerLoadsTheTableAndGivesTheStatusThePlayersRange)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const RestoreStatus restore;
    auto& status = QRVStatusMaster::sharedStatusMaster();
    QRVPairVoicingsMaster master;
    master.setPlayer(1, 2);
    const std::pair range{status.nonTransposedVoicingsMaxMidi, status.nonTransposedVoicingsMinMidi};
    ASSERT_TRUE(master.curPlayer.has_value());
    EXPECT_EQ(master.curPlayer->filename, "bluesplayer3");
    EXPECT_EQ(range, std::make_pair(master.curPlayer->maxMidi, master.curPlayer->minMidi));
    EXPECT_EQ(master.curPlayersIndexes[1], 2);
    for (const auto& entry : master.pairsPianoVoicings)
        EXPECT_GE(entry.pairCatID, 0);
    // A map index outside the lists means map 0.
    master.setPlayer(12, 3);
    EXPECT_EQ(master.curPlayer->filename, "jazzplayer4");
    EXPECT_EQ(master.curPlayersIndexes[0], 3);
}

// With no player set, the first choice loads the player at the current map's stored position, here
// position 1 of map 3.
TEST(QRVPairVoicingsMaster, AChoiceBeforeAnyPlayerLoadsTheCurrentMapsPlayer)
{
    const RestoreStatus restore;
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVPairVoicingsMaster master;
    QRVStatusMaster::sharedStatusMaster().curMapaInt = 3;
    master.curPlayersIndexes[3] = 1;
    const auto v = master.pickVoicing(60, 60, 1, 0, "Ionian", "maj7", 84, 46, false);
    ASSERT_TRUE(master.curPlayer.has_value());
    EXPECT_EQ(master.curPlayer->filename, "classicalplayer2");
    EXPECT_FALSE(v.midis.empty());
}

// The first name in map 1's list names no file. Loading logs one line naming it and loads the next
// entry, bluesplayer2, instead.
TEST(QRVPairVoicingsMaster, AnUnreadablePlayerFileLogsOneLineAndTheMapsFirstReadablePlayerServes)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVPairVoicingsMaster master;
    QStringList lines;
    plat::Console::setSink([&](const QString& line) { lines << line; });
    master.playersNamesArrayByMap[1] = QStringList{"nosuchplayer", "bluesplayer2", "bluesplayer3"};
    master.curPlayersIndexes[1] = 0;
    master.loadPlayer(1);
    // The sink is cleared before any ASSERT can end the test, so the lambda holding the local list
    // is not left installed.
    plat::Console::setSink(nullptr);
    ASSERT_TRUE(master.curPlayer.has_value());
    EXPECT_EQ(master.curPlayer->filename, "bluesplayer2");
    EXPECT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.value(0).contains("nosuchplayer"));
}

// No table is loaded, so pair 2's lists are empty and only pair 0 has a shape. The result must
// still carry pair 2's id, and its pitch classes must be pair 2's chord tones moved up by the
// root, 5.
TEST(QRVPairVoicingsMaster, APairWithoutAnyVoicingGetsACloseVoicingOfItsOwnChordTones)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
    ASSERT_GT(pairs.size(), 2u);
    QRVPairVoicingsMaster master;
    master.curPlayer = QRVVoicingPlayerProfile{};
    master.pairsPianoVoicings[0].pianoVoicingsFirst = {storedShape({0, 1, 2}, 0, 0, 0, 1, 0)};
    const auto& pair = pairs[2];
    const auto v = master.pickVoicing(5, 5, 2, 1, "", "", 84, 48, false);
    std::set<int> expected;
    for (const auto& tone : pair.chordTones)
        expected.insert((tone.midiMod12(0) + 5) % 12);
    std::set<int> sounded;
    for (quint8 note : v.midis)
        sounded.insert(note % 12);
    EXPECT_EQ(sounded, expected);
    EXPECT_EQ(v.pairCatID, 2);
}

} // namespace

namespace {

// Start-up read all 35 player files for the player menus before the first
// screen, which needs the current player alone.
TEST(QRVPairVoicingsMaster, RegressionStartUpReadEveryPlayersFile)
{
    // loadPlayer reads only the player it loads. The profile lists are read on the first call to
    // playerProfilesByMap, which the last two checks trigger and then confirm.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVPairVoicingsMaster master;
    master.loadPlayer(0);
    EXPECT_TRUE(master.curPlayer.has_value());
    EXPECT_FALSE(master.playerProfilesRead());
    EXPECT_EQ(master.playerProfilesByMap()[1].playerProfiles.size(), 4u);
    EXPECT_TRUE(master.playerProfilesRead());
}

} // namespace
