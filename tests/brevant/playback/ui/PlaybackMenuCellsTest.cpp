/*
 * Checks the playback menu cells for the mixer, instrument sounds and MIDI out against the shared
 * conductor settings. The fixture's conductor shows which sounds and ports the engine actually
 * took up. Each test writes the settings it needs and opens a cell with setOpen(true) so the cell
 * reads them. It then drives the cell's sliders, segments, stepper or switch and checks what was
 * written back. setOpen is called again after the settings change, so the cell reads them anew.
 */
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/playback/QRVSoundSets.h"
#include "Brevant/playback/ui/QRVInstrumentsSoundTableViewCell.h"
#include "Brevant/playback/ui/QRVMIDIOutSettingsTableViewCell.h"
#include "Brevant/playback/ui/QRVMixerTableViewCell.h"
#include "brevant/playback/PlaybackTestSupport.h"

namespace {

using PlaybackMenuCells = playbacktest::PlaybackFixture;

TEST_F(PlaybackMenuCells, MixerShowsTheStoredLevelsWhenItOpens)
{
    QRVMixerTableViewCell cell;
    auto& settings = QRVCondutorGlobalSettings::shared();
    settings.pianoVolume = 0.75;
    settings.playAlongMixerVolume = 0.4;
    settings.reverbValue = 0.3;
    // Opening makes the cell read the stored levels: the piano slider shows 0.1 for a stored 0.75,
    // while main volume and reverb show their stored values.
    cell.setOpen(true);
    EXPECT_NEAR(cell.pianoSlider->floatValue(), 0.1, 1e-6);
    EXPECT_NEAR(cell.mySlider->floatValue(), 0.4, 1e-6);
    EXPECT_NEAR(cell.reverbSlider->floatValue(), 0.3, 1e-6);

    struct Title {
        QRVSlider* slider;
        const char* title;
        float reset;
    };
    // Each slider's snapTo is its reset value: 1.0 for main volume, 0.7 for each instrument and
    // 0.2 for reverb.
    for (const Title& t : {Title{cell.mySlider, "Main Volume", 1.0f}, Title{cell.pianoSlider, "Piano", 0.7f},
                           Title{cell.bassSlider, "Bass", 0.7f}, Title{cell.drumsSlider, "Drums", 0.7f},
                           Title{cell.reverbSlider, "Reverb", 0.2f}}) {
        EXPECT_EQ(t.slider->titulo->text(), t.title);
        EXPECT_FLOAT_EQ(t.slider->snapTo, t.reset) << t.title;
    }
    EXPECT_EQ(cell.openHeight(), 320.0);
    EXPECT_EQ(cell.helpTipID(), 31);
}

TEST_F(PlaybackMenuCells, MixerSendsOnlyTheMovedLevel)
{
    QRVMixerTableViewCell cell;
    auto& settings = QRVCondutorGlobalSettings::shared();
    // The bass level is kept to prove that a reset writes only the slider it was given.
    const double bass = settings.bassVolume;
    cell.pianoSlider->setFloatValue(0.2f);
    // Resetting the piano slider stores a piano volume near 0.961, ignoring the 0.2 the slider was
    // moved to.
    cell.resetAction(cell.pianoSlider);
    EXPECT_NEAR(settings.pianoVolume, 0.961, 1e-3);
    EXPECT_DOUBLE_EQ(settings.bassVolume, bass);

    cell.mySlider->setFloatValue(0.5f);
    // A main volume change is stored as it is and leaves the piano level from the reset untouched.
    cell.valueChanged(cell.mySlider);
    EXPECT_NEAR(settings.playAlongMixerVolume, 0.5, 1e-6);
    EXPECT_NEAR(settings.pianoVolume, 0.961, 1e-3);
}

TEST_F(PlaybackMenuCells, SoundSegmentsForStoredPrograms)
{
    struct Case {
        int (*segment)(qint64);
        qint64 program;
        int shown;
    };
    // Programs with no segment of their own fall to segment 0, e.g. piano 9 and drums 4; drums 2
    // also shows as segment 0, so for drums that segment stands for both.
    const Case cases[] = {
        {&QRVInstrumentsSoundTableViewCell::pianoSegment, 1, 0},
        {&QRVInstrumentsSoundTableViewCell::pianoSegment, 4, 3},
        {&QRVInstrumentsSoundTableViewCell::pianoSegment, 9, 0},
        {&QRVInstrumentsSoundTableViewCell::bassSegment, 2, 1},
        {&QRVInstrumentsSoundTableViewCell::bassSegment, 0, 0},
        {&QRVInstrumentsSoundTableViewCell::drumsSegment, 2, 0},
        {&QRVInstrumentsSoundTableViewCell::drumsSegment, 4, 0},
        {&QRVInstrumentsSoundTableViewCell::drumsSegment, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.segment(c.program), c.shown) << c.program;
}

TEST_F(PlaybackMenuCells, ChoosingASoundLoadsItOnceAndOnlyWhenItChanges)
{
    QRVInstrumentsSoundTableViewCell cell;
    auto& settings = QRVCondutorGlobalSettings::shared();
    settings.drumsPreset = 4;
    cell.setOpen(true);
    // A stored drums preset 4 has no segment and shows as 0; tapping segment 0 then stores 2, the
    // preset that segment writes.
    EXPECT_EQ(cell.drumsSoundsSegmented->selectedSegmentIndex(), 0);
    cell.drumsSoundsSegmented->tapSegment(0);
    EXPECT_EQ(settings.drumsPreset, 2);

    settings.pianoPreset = 1;
    // Opened again so the cell picks up the new piano preset.
    cell.setOpen(true);
    const int programBefore = conductor->pianoSampler->loadedProgram();
    cell.pianoSoundSegmented->tapSegment(0); // already stored: nothing reloads
    EXPECT_EQ(conductor->pianoSampler->loadedProgram(), programBefore);
    // Segment 2 stores piano preset 3 and loads the first program of the pianos set 3, leaving the
    // patterns preset at its default.
    cell.pianoSoundSegmented->tapSegment(2);
    EXPECT_EQ(settings.pianoPreset, 3);
    EXPECT_EQ(settings.patternsPreset, QRVCondutorGlobalSettings().patternsPreset);
    const auto wanted = QRVSoundSets::presets(QStringLiteral("pianos"), 3);
    ASSERT_FALSE(wanted.empty());
    EXPECT_EQ(conductor->pianoSampler->loadedProgram(), wanted.front().program);
}

TEST_F(PlaybackMenuCells, MidiPortLabelAndStepperFollowTheEngine)
{
    QRVMIDIOutSettingsTableViewCell cell;
    cell.setOpen(true);
    EXPECT_EQ(cell.midiportlabel->text(), "MIDI Port:1");
    EXPECT_FALSE(cell.midiOutSwitch->isChecked());

    // A number with no destination leaves the stepper and label as they were.
    cell.portStepper->setValue(5);
    // Port 5 is refused, so the stepper falls back to 1 and the label is unchanged.
    EXPECT_EQ(cell.portStepper->value(), 1);
    EXPECT_EQ(cell.midiportlabel->text(), "MIDI Port:1");
    // Port 0 is accepted, so the engine's output index and the label follow it.
    cell.portStepper->setValue(0);
    EXPECT_EQ(conductor->curOutputPortIndex, 0);
    EXPECT_EQ(cell.midiportlabel->text(), "MIDI Port:0");

    // The switch writes midiOutIsOn both when turned on and when turned off.
    cell.midiOutSwitch->setChecked(true);
    EXPECT_TRUE(QRVCondutorGlobalSettings::shared().midiOutIsOn);
    cell.midiOutSwitch->setChecked(false);
    EXPECT_FALSE(QRVCondutorGlobalSettings::shared().midiOutIsOn);
}

} // namespace
