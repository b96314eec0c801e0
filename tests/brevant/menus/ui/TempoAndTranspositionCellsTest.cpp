/*
 * Tests the two tempo menu cells against the process-wide settings they read and write. The
 * transposition cell maps each segment of its control to a stored transposition, moves the map
 * key's tonic, and shows the result on its keyboard. The tempo cell drives the slash-staff repeat
 * settings, the metronome flag, the tempo slider's zones and the sequencer tempo. Every test
 * shares singletons, so the fixture resets them before each test and restores the map key after.
 * Key changes and play toggles land only once `menustest::drainMainQueue` runs.
 */
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/controls/ui/QRVSliderWithZones.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/instruments/ui/QRVMapKeyKeyboard.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/menus/ui/QRVTempoTableViewCell.h"
#include "Brevant/menus/ui/QRVTempoTranspositionTableViewCell.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "MenusTestSupport.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/graphics/SystemColors.h"

namespace {

// Members are bound when the fixture is constructed, before SetUp resets the shared objects.
class TempoCells : public playbacktest::PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        QRVSlashStaffViewSettigs::resetShared();
        // Groove index 0 makes `curDrumsGroove` return the same groove in every test, which the
        // zones test relies on.
        QRVGroovesMaster::sharedGroovesMaster().curGrooveIndex = 0;
        // The transposition cell's keyboard is the instruments' chooser,
        // built by the shell.
        QRVScreenRegistry::registerCells();
    }
    void TearDown() override
    {
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        // A transposition changes the shared map key, so it is put back to a default-constructed
        // key for the tests that follow.
        QRVModulationMaster::sharedModulationMaster().changeMapKey(QRVMapKeySharpsMinor());
        PlaybackFixture::TearDown();
    }
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    QRVSlashStaffViewSettigs& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
};

int currentTonic()
{
    return QRVGlobalMusicSettings::sharedGlobalMusicSettings()->rootMod12();
}

// The expected tonics fit (tonic + from − to) mod 12: for segment 3, 0 + 0 − 3 = −3, which wraps
// to 9; going back, 9 + 3 − 0 = 12 wraps to 0.
TEST(TransposedTonic, FromCEachSegmentGivesItsTonicAndSegmentZeroGivesCBack)
{
    // Tonic C, transposition 0: B-flat (-2) D, E-flat (3) A, F (5) G,
    // A (-3) E-flat; back to C from any of them.
    const std::vector<qint64> segments{0, -2, 3, 5, -3};
    // Runs parallel to `segments`: `tonics[i]` is the pitch class reached from C with
    // `segments[i]`.
    const std::vector<int> tonics{0, 2, 9, 7, 3};
    for (size_t i = 0; i < segments.size(); ++i) {
        const int moved = QRVTempoTranspositionTableViewCell::transposedTonic(0, 0, segments[i]);
        EXPECT_EQ(moved, tonics[i]) << segments[i];
        EXPECT_EQ(QRVTempoTranspositionTableViewCell::transposedTonic(moved, segments[i], 0), 0) << segments[i];
        // The same transposition again keeps the tonic.
        EXPECT_EQ(QRVTempoTranspositionTableViewCell::transposedTonic(moved, segments[i], segments[i]), moved);
    }
}

TEST_F(TempoCells, AStoredTranspositionSelectsItsSegmentAndAnyOtherSegmentZero)
{
    // 7 and −12 are not segment values, so the cell falls back to segment 0 for them.
    for (const auto& [stored, segment] :
         std::vector<std::pair<qint64, int>>{{0, 0}, {-2, 1}, {3, 2}, {5, 3}, {-3, 4}, {7, 0}, {-12, 0}}) {
        // Written before each cell is built, because the cell picks its segment from this setting
        // when constructed.
        QRVCondutorGlobalSettings::shared().transposition = stored;
        QRVTempoTranspositionTableViewCell cell;
        EXPECT_EQ(cell.transpositionSegmented->selectedSegmentIndex(), segment) << stored;
    }
}

TEST_F(TempoCells, ATranspositionMovesTheMapKeyAndTheSettingAndBackAgain)
{
    // Start in C major, so each segment's tonic can be checked against the fixed table below.
    QRVModulationMaster::sharedModulationMaster().changeMapKey(QRVMapKeySharpsMinor(0, 0, false));
    QRVTempoTranspositionTableViewCell cell;
    ASSERT_NE(dynamic_cast<QRVMapKeyKeyboard*>(cell.keyView), nullptr);
    // The cell must be open for its keyboard to follow key changes; closing it at the end must
    // leave the modulation master's delegate null.
    cell.setOpen(true);
    const std::vector<int> tonics{0, 2, 9, 7, 3};
    for (int segment = 1; segment < 5; ++segment) {
        cell.transpositionSegmented->tapSegment(segment);
        // `segmentedTranspositionID` gives the stored value for each segment index.
        EXPECT_EQ(QRVCondutorGlobalSettings::shared().transposition, cell.segmentedTranspositionID[size_t(segment)]);
        EXPECT_EQ(currentTonic(), tonics[size_t(segment)]) << segment;
        // The open cell hears the key change and shows the new tonic.
        EXPECT_EQ(cell.keyView->chosenRootMod12(), tonics[size_t(segment)]);
        // Returning to segment 0 each round means every segment is applied from C, not from the
        // previous segment's tonic.
        cell.transpositionSegmented->tapSegment(0);
        EXPECT_EQ(currentTonic(), 0);
        EXPECT_EQ(QRVCondutorGlobalSettings::shared().transposition, 0);
    }
    // The same segment again gives the current tonic back.
    cell.transpositionSegmented->tapSegment(2);
    // Re-applying segment 2 on top of itself must keep tonic 9 rather than moving it again.
    cell.applyTransposition();
    EXPECT_EQ(currentTonic(), 9);
    cell.setOpen(false);
    EXPECT_EQ(QRVModulationMaster::sharedModulationMaster().modulationPlayalongKeyboardDelegate, nullptr);
}

TEST_F(TempoCells, AKeyTouchedInAMinorSongKeepsTheMinorFlagAndTheTransposition)
{
    // Root 9 in minor: an A minor song, carrying a transposition of 3.
    QRVModulationMaster::sharedModulationMaster().changeMapKey(QRVMapKeySharpsMinor(9, 0, true));
    QRVCondutorGlobalSettings::shared().transposition = 3;
    QRVTempoTranspositionTableViewCell cell;
    auto* keys = dynamic_cast<QRVMapKeyKeyboard*>(cell.keyView);
    ASSERT_NE(keys, nullptr);
    // The keyboard's chosen root is set by hand to 4; note 64 mod 12 is also 4.
    keys->myCurRootMod12 = 4;
    cell.keyboardKeyTouched(64);
    // The touch only queues the key change; nothing moves until the main queue is drained.
    EXPECT_EQ(currentTonic(), 9); // the change waits for the main queue
    menustest::drainMainQueue();
    EXPECT_EQ(currentTonic(), 4);
    EXPECT_TRUE(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->mapIsInMinor());
    EXPECT_EQ(QRVCondutorGlobalSettings::shared().transposition, 3);
}

TEST_F(TempoCells, RepeatsOfZeroTurnRepeatingOffAndAnyOtherCountOn)
{
    QRVTempoTableViewCell cell;
    // The last pair returns to 0 after nonzero counts, showing that repeating is turned off again,
    // not just off from the start.
    for (const auto& [count, on] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {5, true}, {0, false}}) {
        cell.repeatStepper->setValue(count);
        EXPECT_EQ(sss.repeatCount, count);
        EXPECT_EQ(sss.isRepeatOn, on) << count;
        EXPECT_EQ(cell.repeatLabel->text(), QString::number(count));
    }
    // The stepper allows 0 to 20 repeats.
    EXPECT_EQ(cell.repeatStepper->minimum(), 0);
    EXPECT_EQ(cell.repeatStepper->maximum(), 20);
}

TEST_F(TempoCells, TheMetronomeButtonShowsAndWritesTheMetronome)
{
    // Set before the cell exists, so the button starts in its off look.
    rhythm.metronomeIsOn = false;
    QRVTempoTableViewCell cell;
    cell.setOpen(true);
    EXPECT_FALSE(cell.metronomeButton->isOn);
    // Off shows white at 0.1 background and 0.4 title; on raises the background to full white.
    EXPECT_EQ(cell.metronomeButton->backgroundColor(), plat::SystemColors::white(0.1));
    EXPECT_EQ(cell.metronomeButton->titleColor(), plat::SystemColors::white(0.4));
    cell.metronomeButton->click();
    EXPECT_TRUE(rhythm.metronomeIsOn);
    EXPECT_EQ(cell.metronomeButton->backgroundColor(), plat::SystemColors::white(1.0));
    cell.metronomeButton->click();
    EXPECT_FALSE(rhythm.metronomeIsOn);
}

TEST_F(TempoCells, TheZonesAreTheGroovesTempoRangesAndNoneWithoutRanges)
{
    QRVTempoTableViewCell cell;
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
    ASSERT_TRUE(groove);
    cell.setOpen(true);
    std::vector<int> expected;
    for (const auto& range : groove->tempoRanges)
        expected.push_back(int(range.maxTempo));
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(cell.tempoSlider->zonesInts, expected);
    // The groove is the shared one, so its ranges are saved here and restored at the end.
    const auto ranges = groove->tempoRanges;
    groove->tempoRanges.clear();
    // Clearing the ranges does not reach the slider until `refreshTempoZones` is called.
    cell.refreshTempoZones();
    EXPECT_TRUE(cell.tempoSlider->zonesInts.empty());
    EXPECT_TRUE(cell.tempoSlider->zonesLayers.empty());
    groove->tempoRanges = ranges;
}

TEST_F(TempoCells, AMovedTempoReachesTheSettingsAndTheSequencer)
{
    QRVTempoTableViewCell cell;
    cell.setOpen(true);
    cell.tempoSlider->setFloatValue(90.0f);
    // `setFloatValue` alone does not reach the cell, so the signal is emitted by hand to run the
    // cell's handler.
    emit cell.tempoSlider->floatValueChanged(90.0f);
    EXPECT_EQ(rhythm.displayTempo(), 90);
    EXPECT_DOUBLE_EQ(conductor->realSequencer->tempo(), 90.0);
}

// In 6/8 and in half time the shown tempo is not the tempo in quarters: the
// cell showed quarters but wrote the shown tempo, so opening it and resetting
// the slider changed the tempo.
TEST_F(TempoCells, OpeningAndResettingTheSliderKeepsTheTempoInCompoundMetersAndHalfTime)
{
    struct Case {
        const char* name;
        qint64 nominator, denominator;
        bool halfTime;
        double tempo;
        qint64 shown;
    };
    // 6/8 at tempo 60 shows 60; 4/4 half time at 60 shows 120; plain 4/4 at 132 shows 132.
    for (const Case& c : {Case{"6/8", 6, 8, false, 60.0, 60}, Case{"4/4 half time", 4, 4, true, 60.0, 120},
                          Case{"4/4", 4, 4, false, 132.0, 132}}) {
        rhythm.setTimeSignatureNominator(c.nominator);
        rhythm.setTimeSignatureDenominator(c.denominator);
        rhythm.metronomeIsInHalfTime = c.halfTime;
        rhythm.setTempo(c.tempo);
        // Captured before the cell opens, so the sequencer is compared with the quarter tempo the
        // song had before the reset.
        const double quarters = rhythm.tempoInQuarters();
        QRVTempoTableViewCell cell;
        cell.setOpen(true);
        EXPECT_FLOAT_EQ(cell.tempoSlider->floatValue(), float(c.shown)) << c.name;
        // The reset writes the slider's shown value back, and it must leave the stored tempo where
        // it was.
        cell.resetAction();
        EXPECT_DOUBLE_EQ(rhythm.tempo(), c.tempo) << c.name;
        EXPECT_EQ(rhythm.displayTempo(), c.shown) << c.name;
        // The sequencer counts quarter notes.
        EXPECT_NEAR(conductor->realSequencer->tempo(), quarters, 1e-9) << c.name;
    }
}

TEST_F(TempoCells, ThePlayButtonFlashesAndAsksTheMainScreenOnTheMainQueue)
{
    QRVTempoTableViewCell cell;
    menustest::CountedPlayback playback;
    // `CountedPlayback` counts how many times the main screen is asked to toggle playback.
    cell.playbackDelegate = &playback;
    cell.playButton->click();
    EXPECT_TRUE(cell.playButton->isSelected());
    // The click selects the button at once, but the toggle request waits for the main queue.
    EXPECT_EQ(playback.toggles, 0);
    menustest::drainMainQueue();
    EXPECT_EQ(playback.toggles, 1);
    // The flash ends by itself: the button must deselect within three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&cell] { return !cell.playButton->isSelected(); }, 3000));
}

} // namespace
