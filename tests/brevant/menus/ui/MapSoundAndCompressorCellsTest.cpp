/*
 * Unit tests for the map sound cell and the compressor mixer cell. Most tests build a cell against
 * the shared conductor settings, check what its sliders show, drive the sliders as a user would
 * and read back what was stored. The move helper is the one input path. It sets a slider and emits
 * its change signal, and that signal is what makes a cell write to
 * QRVCondutorGlobalSettings::shared(). The static conversions velocityToStore and targetVelocity
 * are checked directly against tables of values. Tests that need particular stored values write
 * them before constructing the cell, because the cell reads them when it is built or reopened.
 */
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/menus/ui/QRVCompressorMixerTableViewCell.h"
#include "Brevant/menus/ui/QRVMapSoundTableViewCell.h"
#include "MenusTestSupport.h"
#include "Platform/ui/Switch.h"

#include <cmath>

namespace {

using MapSoundCell = playbacktest::PlaybackFixture;
using CompressorCell = playbacktest::PlaybackFixture;

// Sets the slider and then emits floatValueChanged with the slider's own reading, not the
// requested value, so a value outside the slider's range reaches the cell already clamped: moving
// to -1 on a 1 to 127 slider hands the cell 1.
void move(QRVSlider* slider, float value)
{
    slider->setFloatValue(value);
    emit slider->floatValueChanged(slider->floatValue());
}

// An empty optional means the stored velocity is kept. Values below 1 and NaN give none, and the
// rest are truncated and capped at 127, so 80.7 stores 80 and 255 stores 127.
TEST(VelocityToStore, TruncatesKeepsMidiRangeAndRefusesBelowOne)
{
    struct Case {
        double value;
        std::optional<int> stored;
    };
    for (const Case& c :
         {Case{-1.0, std::nullopt}, Case{0.0, std::nullopt}, Case{0.99, std::nullopt}, Case{1.0, 1}, Case{80.7, 80},
          Case{127.0, 127}, Case{128.0, 127}, Case{255.0, 127}, Case{NAN, std::nullopt}}) {
        const auto got = QRVMapSoundTableViewCell::velocityToStore(c.value);
        // The values are compared only when both sides hold one, so a missing result where a value
        // was expected fails on this line alone.
        EXPECT_EQ(got.has_value(), c.stored.has_value()) << c.value;
        if (got && c.stored)
            EXPECT_EQ(int(*got), *c.stored) << c.value;
    }
}

TEST_F(MapSoundCell, SlidersShowTheStoredValuesWithTheirTitlesAndSnapValues)
{
    // Stored before the cell is built, since the sliders take their starting values at
    // construction.
    auto& s = QRVCondutorGlobalSettings::shared();
    s.mapPianoVolume = 0.94;
    s.mapMixerVolume = 0.8;
    s.pianoNoteVolume = 70;
    QRVMapSoundTableViewCell cell;
    struct Row {
        QRVSlider* slider;
        const char* title;
        float snap;
        int tag;
        bool whole;
    };
    // Chords and bass levels snap to the same value, the slider position of the default gain; only
    // the two MIDI velocity sliders show whole numbers.
    for (const Row& r : {Row{cell.mainLevelSlider, "Main volume", 1.0f, 0, false},
                         Row{cell.pianoLevelSlier, "Chords volume", 0.57543993f, 1, false},
                         Row{cell.bassLevelSlier, "Bass volume", 0.57543993f, 2, false},
                         Row{cell.reverbLevelSlier, "Reverb amount", 0.3f, 3, false},
                         Row{cell.pianoNotesVolumeSlider, "Chords MIDI Volume", 80.0f, 11, true},
                         Row{cell.bassNotesVolumeSlider, "Bass MIDI Volume", 80.0f, 12, true}}) {
        EXPECT_EQ(r.slider->titulo->text(), r.title);
        EXPECT_FLOAT_EQ(r.slider->snapTo, r.snap) << r.title;
        EXPECT_EQ(r.slider->property("tag").toInt(), r.tag);
        EXPECT_EQ(r.slider->showIntValues, r.whole) << r.title;
    }
    // Levels show the inverse of the stored logarithmic gain.
    EXPECT_NEAR(cell.pianoLevelSlier->floatValue(), 0.57543993, 1e-5);
    // The main level is shown as stored, with no logarithmic mapping: 0.8 stored, 0.8 shown.
    EXPECT_FLOAT_EQ(cell.mainLevelSlider->floatValue(), 0.8f);
    EXPECT_FLOAT_EQ(cell.pianoNotesVolumeSlider->floatValue(), 70.0f);
}

TEST_F(MapSoundCell, ResettingTheChordsLevelStoresAGainOfPoint94)
{
    QRVMapSoundTableViewCell cell;
    move(cell.pianoLevelSlier, 0.2f);
    // These expectations fit a slider value v being stored as log10(10000·v)/4: 0.2 gives
    // log10(2000)/4 ≈ 0.825 and 1.0 gives 1. Inverting, a gain of 0.94 sits at 10^(4·0.94−4) ≈
    // 0.5754, the snap value checked after the reset.
    EXPECT_NEAR(QRVCondutorGlobalSettings::shared().mapPianoVolume, std::log10(2000.0) / 4.0, 1e-6);
    cell.resetAction(cell.pianoLevelSlier);
    EXPECT_FLOAT_EQ(cell.pianoLevelSlier->floatValue(), 0.57543993f);
    EXPECT_NEAR(QRVCondutorGlobalSettings::shared().mapPianoVolume, 0.94, 1e-6);
}

TEST_F(MapSoundCell, EachLevelSliderChangesOnlyItsOwnLevel)
{
    QRVMapSoundTableViewCell cell;
    auto& s = QRVCondutorGlobalSettings::shared();
    struct Before {
        double mixer, piano, bass, reverb;
    };
    // Reads all four levels at once so each move can be checked against the levels it must leave
    // untouched.
    const auto snapshot = [&s] {
        return Before{s.mapMixerVolume, s.mapPianoVolume, s.mapBassVolume, s.mapReverbAmount};
    };
    const Before start = snapshot();
    move(cell.reverbLevelSlier, 0.6f);
    Before now = snapshot();
    EXPECT_NEAR(now.reverb, 0.6, 1e-6);
    EXPECT_EQ(now.mixer, start.mixer);
    EXPECT_EQ(now.piano, start.piano);
    EXPECT_EQ(now.bass, start.bass);
    move(cell.mainLevelSlider, 0.5f);
    now = snapshot();
    EXPECT_NEAR(now.mixer, 0.5, 1e-6);
    EXPECT_EQ(now.bass, start.bass);
    // By the mapping above, a level slider at 1.0 stores a gain of exactly 1.
    move(cell.bassLevelSlier, 1.0f);
    EXPECT_NEAR(s.mapBassVolume, 1.0, 1e-6);
}

// Velocities are 8-bit MIDI velocities: the sliders never offer a value
// that would wrap (-1 to 255) or lie above 127.
TEST_F(MapSoundCell, VelocitySlidersNeverStoreAWrappedOrOutOfRangeVelocity)
{
    QRVMapSoundTableViewCell cell;
    auto& s = QRVCondutorGlobalSettings::shared();
    for (QRVSlider* slider : {cell.pianoNotesVolumeSlider.data(), cell.bassNotesVolumeSlider.data()}) {
        EXPECT_FLOAT_EQ(slider->minimumValue(), 1.0f);
        EXPECT_FLOAT_EQ(slider->maximumValue(), 127.0f);
    }
    // The slider clamps -1 to its minimum of 1 before move emits, and 255 to its maximum of 127.
    move(cell.pianoNotesVolumeSlider, -1.0f);
    EXPECT_EQ(s.pianoNoteVolume, 1);
    move(cell.pianoNotesVolumeSlider, 255.0f);
    EXPECT_EQ(s.pianoNoteVolume, 127);
    // 40.6 is truncated, not rounded.
    move(cell.bassNotesVolumeSlider, 40.6f);
    EXPECT_EQ(s.bassNoteVolume, 40);
}

TEST_F(MapSoundCell, AVelocityOfZeroLeavesTheStoredVelocity)
{
    QRVMapSoundTableViewCell cell;
    auto& s = QRVCondutorGlobalSettings::shared();
    s.pianoNoteVolume = 66;
    // A slider range that reaches 0 (as another layout might give it).
    cell.pianoNotesVolumeSlider->setMinimumValue(0.0f);
    // velocityToStore(0) gives no value, so the cell leaves the earlier 66 in place.
    move(cell.pianoNotesVolumeSlider, 0.0f);
    EXPECT_EQ(s.pianoNoteVolume, 66);
}

TEST_F(MapSoundCell, ReopeningShowsLevelsStoredMeanwhileButNotTheRollSetting)
{
    auto& s = QRVCondutorGlobalSettings::shared();
    s.rollChordsEnabled = true;
    QRVMapSoundTableViewCell cell;
    EXPECT_TRUE(cell.rollSwitch->isChecked());
    s.mapReverbAmount = 0.7;
    s.bassNoteVolume = 90;
    s.rollChordsEnabled = false;
    // Reopening reads the reverb and velocity stored after construction, while the roll switch
    // keeps the state it was given when the cell was built.
    cell.setOpen(true);
    EXPECT_FLOAT_EQ(cell.reverbLevelSlier->floatValue(), 0.7f);
    EXPECT_FLOAT_EQ(cell.bassNotesVolumeSlider->floatValue(), 90.0f);
    EXPECT_TRUE(cell.rollSwitch->isChecked());
    // The click unchecks the switch, and the stored setting follows the switch.
    cell.rollSwitch->click();
    EXPECT_FALSE(s.rollChordsEnabled);
}

TEST_F(CompressorCell, SlidersStartAtTheStoredCompressorsAndStoreAllSixOnAnyChange)
{
    auto& s = QRVCondutorGlobalSettings::shared();
    // Each compressor is a target MIDI velocity and a compression amount, stored before the cell
    // is built.
    s.pianoCompressor = {90, 0.2};
    s.bassCompressor = {100, 0.4};
    s.drumsCompressor = {110, 0.6};
    QRVCompressorMixerTableViewCell cell;
    EXPECT_FLOAT_EQ(cell.pianoTargetSlider->floatValue(), 90.0f);
    // A slider's snap value is the stored value it started from, so a reset returns to it, as the
    // drums target does below.
    EXPECT_FLOAT_EQ(cell.bassCSlider->snapTo, 0.4f);
    EXPECT_FLOAT_EQ(cell.drumsTargetSlider->snapTo, 110.0f);
    EXPECT_EQ(cell.pianoCSlider->property("tag").toInt(), 1);
    EXPECT_EQ(cell.drumsTargetSlider->property("tag").toInt(), 3);
    EXPECT_EQ(cell.drumsTargetSlider->titulo->text(), "MIDI Volume");
    EXPECT_EQ(cell.drumsCSlider->titulo->text(), "Compression amount");

    // Only the drums sliders move. The piano compressor must come out of the write unchanged, even
    // though the cell stores all six values on each change.
    move(cell.drumsTargetSlider, 64.0f);
    move(cell.drumsCSlider, 1.0f);
    EXPECT_EQ(s.drumsCompressor.targetMidi, 64);
    EXPECT_DOUBLE_EQ(s.drumsCompressor.c, 1.0);
    EXPECT_EQ(s.pianoCompressor.targetMidi, 90);
    EXPECT_NEAR(s.pianoCompressor.c, 0.2, 1e-6);
    cell.resetAction(cell.drumsTargetSlider);
    EXPECT_EQ(s.drumsCompressor.targetMidi, 110);
}

// A target is a MIDI velocity: truncated and kept within 1 to 127.
TEST_F(CompressorCell, TargetsNeverWrapOrLeaveTheMidiRange)
{
    // Unlike velocityToStore, targetVelocity gives a number for every value here: anything below
    // 1, zero included, becomes 1, and anything above 127 becomes 127.
    for (const auto& [value, stored] : std::vector<std::pair<double, int>>{{-1.0, 1},
                                                                           {0.0, 1},
                                                                           {1.0, 1},
                                                                           {64.9, 64},
                                                                           {127.0, 127},
                                                                           {200.0, 127},
                                                                           {255.0, 127}})
        EXPECT_EQ(QRVCompressorMixerTableViewCell::targetVelocity(value), stored) << value;
    QRVCompressorMixerTableViewCell cell;
    for (QRVSlider* target :
         {cell.pianoTargetSlider.data(), cell.bassTargetSlider.data(), cell.drumsTargetSlider.data()}) {
        EXPECT_FLOAT_EQ(target->minimumValue(), 1.0f);
        EXPECT_FLOAT_EQ(target->maximumValue(), 127.0f);
    }
}

TEST_F(CompressorCell, OpeningStopsThePlayback)
{
    QRVCompressorMixerTableViewCell cell;
    menustest::CountedPlayback playback;
    cell.playbackDelegate = &playback;
    // Closing does not count as a stop; only opening stops the playback delegate, once.
    cell.setOpen(false);
    EXPECT_EQ(playback.stops, 0);
    cell.setOpen(true);
    EXPECT_EQ(playback.stops, 1);
    EXPECT_EQ(cell.openHeight(), 580.0);
    EXPECT_EQ(cell.helpTipID(), 32);
}

} // namespace
