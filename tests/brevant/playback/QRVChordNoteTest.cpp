// The chord note of a song function: its voicing from the players master and
// its notes, rolled at times.
#include "VoicingTestSupport.h"
#include "SharedVoicingsMasterScope.h"
#include "StatusVoicingRange.h"

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/playback/QRVChordNote.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <optional>

using voicingtest::storedShape;

namespace {

// V7/ii on the Mixolydian pair (A7 in C), with a master whose table gives
// that pair one four-note shape in root position: 3-13-7-9.
class ChordNote : public ::testing::Test {
protected:
    // Seed 5 fixes which voicing the random first choice takes, so the expected "49-54-55-59"
    // holds on every run.
    void SetUp() override
    {
        plat::RandomSource::seed(5);
        // A transposition an earlier test stored (read back when an engine
        // is made) moves the voicing: every case starts from the defaults.
        plat::UserDefaults::standard().removePersistentDomain();
        QRVGlobalMusicSettings::resetShared();
        QRVCondutorGlobalSettings::resetShared();
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        auto map = QRVMapaDataMaster::sharedMapaDataMaster();
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
        // The arguments are fixed values the tests rely on only through the function's root (9)
        // and its pair.
        function = std::make_shared<QRVStoredFunction>(map->simpleFunction(19), 1, 77, 2, 0, 0, false, false, 960, 0);
        function->refreshDerivedValues(0, 0, false, false, false, false, false);
        master = std::make_shared<QRVPairVoicingsMaster>();
        master->curPlayer = QRVVoicingPlayerProfile{};
        const qint64 pair = function->realPair.catMID;
        // This shape is the pair's only stored voicing, so the random first choice has a single
        // candidate to pick.
        master->pairsPianoVoicings[std::size_t(pair)].pianoVoicingsRoot = {storedShape({0, 5, 6, 10}, 4, 0, pair)};
        // While the scope lives, the shared voicings master is this one; that is the master each
        // QRVChordNote picks up, as TakesTheHitsValuesAndTheSharedMaster checks.
        sharedMaster.emplace(master);
        // The range is the whole process's: it goes back when the test ends.
        range.emplace();
        auto& status = QRVStatusMaster::sharedStatusMaster();
        // The status range of 48–84 is why the first voicing's lowest note starts from 48.
        status.nonTransposedVoicingsMaxMidi = 84;
        status.nonTransposedVoicingsMinMidi = 48;
    }
    void TearDown() override
    {
        // The range is reset before the master scope, the reverse of the order SetUp made them.
        range.reset();
        sharedMaster.reset();
    }
    std::optional<playbacktest::SharedVoicingsMasterScope> sharedMaster;
    std::optional<playbacktest::StatusVoicingRange> range;

    // Every hit is note 60, velocity 93 on channel 5; only its position and duration vary from
    // test to test.
    QRVChordNote hit(double position, double duration)
    {
        QRVMIDINoteData data;
        data.noteNumber = 60;
        data.velocity = 93;
        data.channel = 5;
        data.position = plat::MusicDuration(position);
        data.duration = plat::MusicDuration(duration);
        return QRVChordNote(function, data);
    }

    std::shared_ptr<QRVStoredFunction> function;
    std::shared_ptr<QRVPairVoicingsMaster> master;
};

TEST_F(ChordNote, TakesTheHitsValuesAndTheSharedMaster)
{
    const QRVChordNote note = hit(8, 2);
    EXPECT_EQ(note.noteNumber, 60);
    EXPECT_EQ(note.velocity, 93);
    EXPECT_EQ(note.channel, 5);
    EXPECT_DOUBLE_EQ(note.position.beats, 8);
    EXPECT_DOUBLE_EQ(note.duration.beats, 2);
    EXPECT_EQ(note.voicingMaster, master);
    EXPECT_EQ(note.fwi, function);
}

// The first call chooses at random and stores its text as the last one played. The second call
// chooses near it and counts its top note in the high-note table of 51 slots from 40, at slot 59 −
// 40 = 19.
TEST_F(ChordNote, VoicingIsChosenAtRandomFirstThenNearThePreviousOne)
{
    const QRVChordNote note = hit(0, 1);
    ASSERT_EQ(function->myRoot, 9);
    const QRVEnhanceVoicingInfo first = note.voicingInfo();
    // C# F# G B over A, the lowest note from 48.
    EXPECT_EQ(first.midiString(), "49-54-55-59");
    EXPECT_EQ(first.pairCatID, function->realPair.catMID);
    EXPECT_EQ(first.scaleName, function->realPair.name);
    EXPECT_EQ(first.chordSymbol, function->realPair.chordSymbol);
    EXPECT_EQ(master->accumulatedHighNotes4090, std::vector<qint64>(51, 0)) << "the random choice counts nothing";
    EXPECT_EQ(master->lastMidiStringNoBassPlayed, "49-54-55-59");
    note.voicingInfo();
    EXPECT_EQ(master->accumulatedHighNotes4090[59 - 40], 1) << "the near choice counts its top note";
}

// With a transposition of 2, the lowest voiced note is kept within the octave from 46, that is 48
// − 2.
TEST_F(ChordNote, TheVoicingKeepsToTheStatusRangeWithTransposition)
{
    QRVCondutorGlobalSettings::shared().transposition = 2;
    const auto voicing = hit(0, 1).voicingInfo();
    QRVCondutorGlobalSettings::shared().transposition = 0;
    ASSERT_FALSE(voicing.midis.empty());
    EXPECT_GE(voicing.midis.front(), 46);
    EXPECT_LT(voicing.midis.front(), 46 + 12);
}

TEST_F(ChordNote, NotesCarryTheGivenChannelAndTheChordsVelocity)
{
    // The channel passed here replaces the hit's channel 5, while the velocity, 93, stays the
    // hit's.
    const auto notes = hit(4, 1).voicingNotes(1, true);
    ASSERT_EQ(notes.size(), 4u);
    const std::vector<int> expected{49, 54, 55, 59};
    for (std::size_t k = 0; k < notes.size(); ++k) {
        EXPECT_EQ(notes[k]->noteNumber, expected[k]);
        EXPECT_EQ(notes[k]->channel, 1);
        EXPECT_EQ(notes[k]->velocity, 93);
        EXPECT_DOUBLE_EQ(notes[k]->position.beats, 4) << "a chord of one beat is never rolled";
        EXPECT_DOUBLE_EQ(notes[k]->duration.beats, 1);
    }
}

TEST_F(ChordNote, ALongChordIsRolledNineteenTimesInAHundredStartingThreeSixteenthsEarly)
{
    struct Case {
        double duration;
        bool allowRoll;
        int minRolls, maxRolls; // of 1000
    };
    for (const Case& c :
         {Case{1.0, true, 0, 0}, Case{1.5, true, 150, 230}, Case{2.0, true, 150, 230}, Case{2.0, false, 0, 0}}) {
        int rolls = 0;
        for (int i = 0; i < 1000; ++i) {
            const auto notes = hit(8, c.duration).voicingNotes(1, c.allowRoll);
            ASSERT_EQ(notes.size(), 4u);
            // A chord counts as unrolled when its first note starts on the hit's beat, 8.
            if (notes[0]->position.beats == 8) {
                for (const auto& n : notes) {
                    EXPECT_DOUBLE_EQ(n->position.beats, 8);
                    EXPECT_DOUBLE_EQ(n->duration.beats, c.duration);
                }
                continue;
            }
            ++rolls;
            const double starts[] = {7.8125, 7.875, 7.9375, 8};
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_DOUBLE_EQ(notes[k]->position.beats, starts[k]);
                EXPECT_DOUBLE_EQ(notes[k]->position.beats + notes[k]->duration.beats, 8 + c.duration)
                    << "every note ends with the chord";
            }
        }
        EXPECT_GE(rolls, c.minRolls) << c.duration << " " << c.allowRoll;
        EXPECT_LE(rolls, c.maxRolls) << c.duration << " " << c.allowRoll;
    }
}

// Only the pivot's pair is given a two-note shape, so getting two notes shows that the voicing
// came from the pivot pair.
TEST_F(ChordNote, APivotChordIsVoicedWithThePivotsPairAndNoFunctionGivesNoNotes)
{
    auto map = QRVMapaDataMaster::sharedMapaDataMaster();
    function->setPivot(map->simpleFunction(19), 0, 53, 2, false);
    ASSERT_TRUE(function->realPivotPair.has_value());
    const qint64 pivotPair = function->realPivotPair->catMID;
    master->pairsPianoVoicings[std::size_t(pivotPair)].pianoVoicingsRoot = {storedShape({0, 3}, 0, 0, pivotPair)};
    const auto voicing = hit(0, 1).voicingInfo();
    EXPECT_EQ(voicing.pairCatID, pivotPair);
    EXPECT_EQ(voicing.midis.size(), 2u);

    QRVMIDINoteData data;
    // A chord note with no function gives no notes at all.
    EXPECT_TRUE(QRVChordNote(nullptr, data).voicingNotes(1, true).empty());
}

} // namespace
