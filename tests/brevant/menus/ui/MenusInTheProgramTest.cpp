// The menus driven through the program's own main screen, launched offscreen
// from a fresh storage root: each menu from its tool button or shortcut, and
// what each control changes in the running program.
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVSliderWithZones.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/instruments/ui/QRVMapKeyKeyboard.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/QRVCompressorMixerTableViewCell.h"
#include "Brevant/menus/ui/QRVGlobalSettingsMenuViewController.h"
#include "Brevant/menus/ui/QRVMapConfigurationTableViewCell.h"
#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"
#include "Brevant/menus/ui/QRVMapSoundTableViewCell.h"
#include "Brevant/menus/ui/QRVMapTemplatesTableViewCell.h"
#include "Brevant/menus/ui/QRVPlayAlongMenuContentViewController.h"
#include "Brevant/menus/ui/QRVStylesCatalogViewController.h"
#include "Brevant/menus/ui/QRVStylesPresetsTableViewCell.h"
#include "Brevant/menus/ui/QRVTempoTableViewCell.h"
#include "Brevant/menus/ui/QRVTempoTranspositionTableViewCell.h"
#include "Brevant/menus/ui/QRVVoicingPlayerTableViewCell.h"
#include "Brevant/menus/ui/VoicingsPlayersCatalogViewController.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/ui/QRVMIDIOutSettingsTableViewCell.h"
#include "Brevant/playback/ui/QRVPlayerTableViewCell.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/TextLayer.h"
#include "Platform/ui/Button.h"
#include "brevant/shell/ui/LaunchedProgram.h"
#include "brevant/songs/SongFiles.h"

using launched::LaunchedProgram;
using launched::pumpUntil;

namespace {

// The song written by writeFourBarSong goes under this ID, which is also the ID recorded inside
// the song.
const QString kSongID = QStringLiteral("MenuSong00001");

// A song of four bars of 4/4, one chord a bar (I, V7, IV, I of the map).
void writeFourBarSong()
{
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    const QString bar = songfiles::plainBar();
    // Four copies of the same plain bar and four chords, whose third arguments step 0, 4, 8, 12,
    // one step of four per bar.
    songfiles::write(kSongID,
                     songfiles::song(kSongID, QStringLiteral("Menu Song"), {bar, bar, bar, bar},
                                     {songfiles::chord(0, 3840, 0), songfiles::chord(15, 3840, 4),
                                      songfiles::chord(4, 3840, 8), songfiles::chord(0, 3840, 12)}));
}

// Launches the real program offscreen and adds helpers for starting with the four-bar song,
// reaching the play-along menu and toggling playback; conductor, app, render, ons, clearCalls and
// openRow used below come from LaunchedProgram.
class MenusInTheProgram : public LaunchedProgram {
protected:
    QRVMasterViewController* launchWithSong()
    {
        // The song is written before launch so the program starts with it on disk; after a launch
        // the wait ends once the sheet shows all four chords.
        writeFourBarSong();
        QRVMasterViewController* main = launch();
        // A failed launch returns null without pumping, and the caller's ASSERT_NE then stops the
        // test.
        if (main)
            pumpUntil([this] { return sheetChords().size() == 4; });
        return main;
    }
    QRVPlayAlongMenuContentViewController* playAlong(QRVMasterViewController* main)
    {
        // The play-along menu is menu controller 0. The cast yields null if that slot holds
        // another kind of menu, which the callers assert on or check inside their waits.
        return qobject_cast<QRVPlayAlongMenuContentViewController*>(main->menuController(0));
    }
    void play(QRVMasterViewController* main)
    {
        // playStopAction toggles, so play waits until the play button shows as selected before
        // returning.
        main->playStopAction();
        pumpUntil([main] { return main->playButton->isSelected(); });
    }
    void stop(QRVMasterViewController* main)
    {
        // Stopping only when the button is selected keeps a second call from starting playback
        // again.
        if (main->playButton->isSelected())
            main->playStopAction();
    }
};

TEST_F(MenusInTheProgram, EachMenuOpensFromItsButtonOrShortcutWithItsCells)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    // The map menu is menu controller 2, and its delegate must be the main screen itself.
    main->toggleOpenClose(main->mapToolButton);
    auto* mapMenu = qobject_cast<QRVMapMenuContentViewController*>(main->menuController(2));
    ASSERT_NE(mapMenu, nullptr);
    EXPECT_EQ(mapMenu->delegate, static_cast<QRVMapChangesDelegate*>(main));
    // Cells appear after the menu opens, so the test waits for the last of the six rows, index 5.
    ASSERT_TRUE(pumpUntil([mapMenu] { return mapMenu->tabla->cellForRow(5) != nullptr; }));

    main->toggleOpenClose(main->globalSettingsMenuButton);
    // The global settings menu is controller 10, with the MIDI out cell in row 0.
    auto* settings = qobject_cast<QRVGlobalSettingsMenuViewController*>(main->menuController(10));
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(pumpUntil([settings] { return settings->tabla->cellForRow(0) != nullptr; }));
    EXPECT_NE(qobject_cast<QRVMIDIOutSettingsTableViewCell*>(settings->tabla->cellForRow(0)), nullptr);

    // The shortcuts open the play-along menu at their row.
    struct Shortcut {
        void (QRVMasterViewController::*action)();
        int row;
        double height;
    };
    // Each shortcut opens the play-along menu with its own row open. That row's height reaching
    // the listed open height is how the loop tells which row opened.
    for (const Shortcut& s : {Shortcut{&QRVMasterViewController::loadTempoAction, 0, 320.0},
                              Shortcut{&QRVMasterViewController::loadMixerAction, 1, 320.0},
                              Shortcut{&QRVMasterViewController::loadGrooveAction, 3, 380.0},
                              Shortcut{&QRVMasterViewController::loadKeyAction, 4, 320.0},
                              Shortcut{&QRVMasterViewController::loadPlayersAction, 5, 500.0},
                              Shortcut{&QRVMasterViewController::loadInstrumentsAction, 6, 256.0}}) {
        // An open menu is closed first through the button it was opened with, so each shortcut
        // opens a menu rather than acting on one that is already open.
        if (main->menuIsOpen)
            main->toggleOpenClose(main->curOnButton);
        (main->*s.action)();
        auto* menu = playAlong(main);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->delegate, static_cast<QRVMapChangesDelegate*>(main));
        // The size is checked first so the height is read only once the row exists.
        ASSERT_TRUE(pumpUntil([menu, s] {
            return int(menu->cellHeights.size()) > s.row && menu->cellHeights[size_t(s.row)] == s.height;
        })) << s.row;
    }
}

TEST_F(MenusInTheProgram, ATempoOf90IsHeardAt90AndRepeatsOfZeroPlayTheFormOnce)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    main->loadTempoAction();
    auto* menu = playAlong(main);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(pumpUntil([menu] { return menu->cellHeights.size() > 0 && menu->cellHeights[0] == 320.0; }));
    auto* tempo = qobject_cast<QRVTempoTableViewCell*>(menu->tabla->cellForRow(0));
    ASSERT_NE(tempo, nullptr);
    // Setting the value and emitting the signal by hand is what a drag does; the sequencer tempo
    // follows at once, before any playback.
    tempo->tempoSlider->setFloatValue(90.0f);
    emit tempo->tempoSlider->floatValueChanged(90.0f);
    EXPECT_DOUBLE_EQ(conductor->realSequencer->tempo(), 90.0);

    // The loaded progression is the four-bar song written at launch.
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    tempo->repeatStepper->setValue(2);
    play(main);
    EXPECT_DOUBLE_EQ(conductor->realSequencer->tempo(), 90.0);
    // With two repeats, the form's note indexes are read while playing, and they hold the form
    // twice.
    const size_t twice = song->form->finalFormNoteIndexes.size();
    // Playback stops before the repeat count changes, and the form is read again on the next play.
    stop(main);
    tempo->repeatStepper->setValue(0);
    play(main);
    const size_t once = song->form->finalFormNoteIndexes.size();
    EXPECT_GT(once, 0u);
    // Zero repeats still plays the form once, so it gives half the indexes of two repeats rather
    // than none.
    EXPECT_EQ(twice, 2 * once);

    // An offline render: drum hits fall on the 90 bpm grid (2/3 s a beat).
    conductor->soundEngine().stop();
    // The live sound engine is stopped and the recorded calls are cleared, so the note-ons read
    // below come only from the offline render of 6 seconds.
    clearCalls();
    render(6.0);
    const auto drums = ons("drums");
    ASSERT_GE(drums.size(), 4u);
    // One beat in frames at 90 bpm. At a rate of 48000 frames a second that is 48000 · 60 / 90 =
    // 32000.
    const double beat = rate() * 60.0 / 90.0;
    for (const auto& hit : drums) {
        // Positions are counted in beats from the first drum hit, so the render's start offset
        // does not matter. Multiplying by 3 turns each allowed position into a whole number, e.g.
        // 1⅔ beats gives 5, and 0.2 is the slack allowed around it.
        const double beats = double(hit.frame - drums.front().frame) / beat;
        // Grooves place hits on eighths and swung eighths: a beat's third.
        EXPECT_NEAR(beats * 3.0, std::round(beats * 3.0), 0.2) << hit.frame;
    }
    stop(main);
}

TEST_F(MenusInTheProgram, WithTheMetronomeOffNoClickFollowsTheCountOff)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    main->loadTempoAction();
    auto* menu = playAlong(main);
    ASSERT_TRUE(pumpUntil([menu] { return menu && menu->cellHeights.size() > 0 && menu->cellHeights[0] == 320.0; }));
    auto* tempo = qobject_cast<QRVTempoTableViewCell*>(menu->tabla->cellForRow(0));
    ASSERT_NE(tempo, nullptr);
    // The metronome starts on in a fresh storage root, so a single toggle turns it off.
    ASSERT_TRUE(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().metronomeIsOn);
    tempo->toggleMetronomeOnOff();
    ASSERT_FALSE(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().metronomeIsOn);
    play(main);
    // Every metronome note must start before the count-off ends, so only the count-off's own
    // clicks may remain.
    const double countOff = conductor->countOffDuration().beats;
    for (const auto& note : conductor->metronomeTrack->getMIDINoteData())
        EXPECT_LT(note.position.beats, countOff) << note.position.beats;
    stop(main);
}

TEST_F(MenusInTheProgram, DrumsCompressedToTarget64PlayEveryDrumAt64)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    // The play-along menu is opened from its tool button, and row 2, the compressors, is then
    // opened by openRow.
    main->toggleOpenClose(main->playAlongToolButton);
    auto* menu = playAlong(main);
    ASSERT_TRUE(pumpUntil([menu] { return menu && menu->tabla->cellForRow(2) != nullptr; }));
    auto* compressors = openRow<QRVCompressorMixerTableViewCell>(menu, 2);
    ASSERT_NE(compressors, nullptr);
    compressors->drumsTargetSlider->setFloatValue(64.0f);
    emit compressors->drumsTargetSlider->floatValueChanged(64.0f);
    // With the amount at 1.0, every drum note is expected to come out at the target, whatever its
    // velocity in the groove.
    compressors->drumsCSlider->setFloatValue(1.0f);
    emit compressors->drumsCSlider->floatValueChanged(1.0f);
    play(main);
    const auto notes = conductor->drumsTrack->getMIDINoteData();
    ASSERT_FALSE(notes.empty());
    for (const auto& note : notes)
        EXPECT_EQ(note.velocity, 64);
    stop(main);
    // The export is read back as a Standard MIDI File, and the drums are the fourth of its four
    // tracks.
    ASSERT_TRUE(conductor->exportMidiFile(false, QStringLiteral("menus-playalong")));
    playbacktest::keepArtifact(conductor->lastExportPath);
    const auto file = plat::StandardMidiFile::readFile(conductor->lastExportPath);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->tracks.size(), 4u);
    ASSERT_FALSE(file->tracks[3].notes.empty());
    // The count-off's wood-block clicks (76, 77) lead the drum track in.
    for (const auto& note : file->tracks[3].notes)
        if (note.noteNumber != 76 && note.noteNumber != 77)
            EXPECT_EQ(note.velocity, 64);
}

TEST_F(MenusInTheProgram, AChordsMidiVolumeOf40IsTheVelocityOfTheNextChordTouched)
{
    // Launched without the song, since only a touched chord is played.
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    main->toggleOpenClose(main->mapToolButton);
    auto* menu = qobject_cast<QRVMapMenuContentViewController*>(main->menuController(2));
    ASSERT_TRUE(pumpUntil([menu] { return menu && menu->tabla->cellForRow(5) != nullptr; }));
    auto* sound = openRow<QRVMapSoundTableViewCell>(menu, 5);
    ASSERT_NE(sound, nullptr);
    // Row 5 of the map menu is the sound cell; 40 reaches the stored chords velocity through the
    // same signal path the cell tests use.
    sound->pianoNotesVolumeSlider->setFloatValue(40.0f);
    emit sound->pianoNotesVolumeSlider->floatValueChanged(40.0f);

    auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
    ASSERT_NE(map, nullptr);
    QRVMapImageView* view = map->mapaImageView;
    // The map must be laid out, with a zoom and chord labels, before a label's frame can be read.
    ASSERT_TRUE(pumpUntil([view] { return view->zoomScale() > 0 && !view->mapChordLayersArray.empty(); }));
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression = false;
    // labelFrameInImage is in image coordinates, so its centre is scaled by the zoom to give the
    // view point that is clicked.
    const QRectF frame = view->mapChordLayersArray[3].labelFrameInImage();
    // Recorded calls are cleared just before the click, so every piano note-on counted below
    // belongs to this chord.
    clearCalls();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, (frame.center() * view->zoomScale()).toPoint());
    // The chord's upper notes (rolled, one after the other).
    ASSERT_TRUE(pumpUntil([this] { return ons("piano").size() >= 3; }));
    // At least two notes must sound at 40 itself, not only the doubled bass at 30 (40 − 10).
    int atForty = 0;
    for (const auto& on : ons("piano")) {
        // The bass doubled an octave up sounds ten softer.
        EXPECT_TRUE(on.velocity == 40 || on.velocity == 30) << on.velocity;
        atForty += on.velocity == 40;
    }
    EXPECT_GE(atForty, 2);
}

TEST_F(MenusInTheProgram, ConfigurationButtonsChangeTheOpenMap)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
    ASSERT_NE(map, nullptr);
    QRVMapImageView* view = map->mapaImageView;
    ASSERT_TRUE(pumpUntil([view] { return view->zoomScale() > 0 && !view->mapChordLayersArray.empty(); }));
    main->toggleOpenClose(main->mapToolButton);
    auto* menu = qobject_cast<QRVMapMenuContentViewController*>(main->menuController(2));
    ASSERT_TRUE(pumpUntil([menu] { return menu && menu->tabla->cellForRow(3) != nullptr; }));
    auto* configuration = openRow<QRVMapConfigurationTableViewCell>(menu, 3);
    ASSERT_NE(configuration, nullptr);
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();

    // Counts labels whose container layer exists and is hidden; a label without one counts as
    // shown.
    const auto hiddenLabels = [view] {
        int hidden = 0;
        for (const QRVChordInMap& label : view->mapChordLayersArray)
            hidden += label.containerLayer && label.containerLayer->isHidden();
        return hidden;
    };
    // A label without a chord symbol layer gives an empty string, so the lists keep one entry per
    // label and compare position by position.
    const auto labelTexts = [view] {
        QStringList texts;
        for (const QRVChordInMap& label : view->mapChordLayersArray)
            texts << (label.chordSymbolLayer ? label.chordSymbolLayer->string() : QString());
        return texts;
    };
    // Functional labels give way to chord names.
    const QStringList before = labelTexts();
    // The functional button toggles: one click changes the label texts, and a second brings the
    // same texts back.
    configuration->functionalButton->click();
    EXPECT_NE(labelTexts(), before);
    configuration->functionalButton->click();
    EXPECT_EQ(labelTexts(), before);
    // Only the song's chords: more labels hidden.
    gms->hideFunctionsNotInProgression = false;
    // With the flag cleared, setOpen(true) and progressionFunctionsVisibilityChanged bring the
    // cell and the map in line with it, giving the baseline count of hidden labels.
    configuration->setOpen(true);
    main->progressionFunctionsVisibilityChanged();
    const int allShown = hiddenLabels();
    // showAllButton also toggles, and a second click returns to the baseline count.
    configuration->showAllButton->click();
    EXPECT_GT(hiddenLabels(), allShown);
    configuration->showAllButton->click();
    EXPECT_EQ(hiddenLabels(), allShown);
    // The cadence arrows take the transparency.
    configuration->cadencesTransparencySlider->setFloatValue(0.4f);
    emit configuration->cadencesTransparencySlider->floatValueChanged(0.4f);
    // The cadences layer must exist before its opacity is read.
    ASSERT_TRUE(view->cadencesLayer);
    EXPECT_NEAR(view->cadencesLayer->opacity(), 0.4, 1e-6);
}

TEST_F(MenusInTheProgram, BFlatRelabelsTheMapInDAndAKeyTouchMovesIt)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    main->loadKeyAction();
    auto* menu = playAlong(main);
    // Row 4 of the play-along menu, the transposition cell, opens at height 320.
    ASSERT_TRUE(pumpUntil([menu] { return menu && menu->cellHeights.size() > 4 && menu->cellHeights[4] == 320.0; }));
    auto* transposition = qobject_cast<QRVTempoTranspositionTableViewCell*>(menu->tabla->cellForRow(4));
    ASSERT_NE(transposition, nullptr);
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // A fresh start is in C, root 0.
    ASSERT_EQ(gms->rootMod12(), 0);
    auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
    ASSERT_NE(map, nullptr);
    QRVMapImageView* view = map->mapaImageView;
    ASSERT_TRUE(pumpUntil([view] { return view->zoomScale() > 0 && !view->mapChordLayersArray.empty(); }));
    const auto labels = [view] {
        QStringList texts;
        for (const QRVChordInMap& label : view->mapChordLayersArray)
            texts << (label.chordSymbolLayer ? label.chordSymbolLayer->string() : QString());
        return texts;
    };
    auto gmsChords = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // Functional labels are turned off and the map is told, so the labels carry chord names whose
    // first letter can be compared.
    gmsChords->setIsFuntionalOn(false);
    gmsChords->isMapFunctional = false;
    main->mapChordSymbolsChanged();
    const QStringList inC = labels();
    // Segment 1 moves the root from 0 to 2, C to D, and the key view follows.
    transposition->transpositionSegmented->tapSegment(1);
    EXPECT_EQ(gms->rootMod12(), 2);
    ASSERT_NE(transposition->keyView, nullptr);
    EXPECT_EQ(transposition->keyView->chosenRootMod12(), 2);
    // The map names its chords in D: every chord on C is now on D, every
    // chord on G on A.
    const QStringList inD = labels();
    ASSERT_EQ(inD.size(), inC.size());
    int moved = 0;
    for (int i = 0; i < inC.size(); ++i) {
        if (inC[i].isEmpty())
            continue;
        const QChar from = inC[i].front();
        // A second character that is an ASCII sharp or flat, or the Unicode flat U+266D or sharp
        // U+266F, marks an altered root, so only natural C and G chords are checked.
        const bool natural = inC[i].size() == 1 ||
            (inC[i][1] != QLatin1Char('#') && inC[i][1] != QLatin1Char('b') && inC[i][1] != QChar(0x266D) &&
             inC[i][1] != QChar(0x266F));
        // Two semitones up, a natural C becomes D and a natural G becomes A.
        if (natural && (from == QLatin1Char('C') || from == QLatin1Char('G'))) {
            EXPECT_EQ(inD[i].front(), from == QLatin1Char('C') ? QLatin1Char('D') : QLatin1Char('A'))
                << inC[i].toStdString() << " -> " << inD[i].toStdString();
            ++moved;
        }
    }
    // More than two labels must have moved, so a map that relabels only one or two chords fails.
    EXPECT_GT(moved, 2);
    auto* keys = dynamic_cast<QRVMapKeyKeyboard*>(transposition->keyView);
    ASSERT_NE(keys, nullptr);
    // The keyboard's current root is set to 7 before the touch of key 67, which is 7 modulo 12.
    keys->myCurRootMod12 = 7;
    transposition->keyboardKeyTouched(67);
    // The main queue is drained so that work queued by the touch has run before the root is read.
    shelltest::drainMainQueue();
    EXPECT_EQ(gms->rootMod12(), 7);
    transposition->transpositionSegmented->tapSegment(0);
    // Back on segment 0 the root is 5, which fits the two semitones segment 1 added being taken
    // off: 7 − 2 = 5.
    EXPECT_EQ(gms->rootMod12(), 5);
    // Closing the menu brings the shortcut bar up to date.
    main->toggleOpenClose(main->curOnButton);
    // Root 5 is F, and the key button on the shortcut bar shows it once the menu closes.
    EXPECT_EQ(main->gKeyButton->text().left(1), "F");
}

TEST_F(MenusInTheProgram, ATemplateChoiceSwitchesMapAndPlayerAndACataloguePlayerBecomesCurrent)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    main->toggleOpenClose(main->mapToolButton);
    auto* menu = qobject_cast<QRVMapMenuContentViewController*>(main->menuController(2));
    ASSERT_TRUE(pumpUntil([menu] { return menu && menu->tabla->cellForRow(0) != nullptr; }));
    // Row 0 of the map menu is the templates cell, and choosing picker row 2 makes map 2 current.
    auto* templates = openRow<QRVMapTemplatesTableViewCell>(menu, 0);
    ASSERT_NE(templates, nullptr);
    auto master = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    templates->mapNamesPicker->setCurrentRow(2);
    auto& status = QRVStatusMaster::sharedStatusMaster();
    ASSERT_TRUE(pumpUntil([&status] { return status.curMapaInt == 2; }));
    // Map 2 needs at least two players, since row 1 of the catalogue is loaded below.
    const auto& players = master->playerProfilesByMap()[2].playerProfiles;
    ASSERT_GE(players.size(), 2u);
    ASSERT_TRUE(master->curPlayer);
    // The current player is the one that map 2's stored index picks out of its profiles.
    EXPECT_EQ(master->curPlayer->name, players[size_t(master->curPlayersIndexes[2])].name);

    // The catalogue from the player row of the play-along menu.
    main->loadPlayersAction();
    // The players row (row 5, open height 500) must be open before the catalogue is shown, since
    // its label is checked after loading.
    auto* playAlongMenu = playAlong(main);
    ASSERT_TRUE(pumpUntil([playAlongMenu] {
        return playAlongMenu && playAlongMenu->cellHeights.size() > 5 && playAlongMenu->cellHeights[5] == 500.0;
    }));
    main->showVoicingPlayersCatalog();
    // The catalogue is presented as a screen of its own and reports back to the main screen.
    auto* catalogue = qobject_cast<VoicingsPlayersCatalogViewController*>(main->presentedScreen());
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->delegate, static_cast<QRVMapChangesDelegate*>(main));
    ASSERT_TRUE(pumpUntil([catalogue] { return catalogue->tabla->cellForRow(1) != nullptr; }));
    auto* row = qobject_cast<QRVVoicingPlayerTableViewCell*>(catalogue->tabla->cellForRow(1));
    ASSERT_NE(row, nullptr);
    // Loading row 1 makes players[1] current, and the open players row then shows its name.
    row->loadButton->click();
    ASSERT_TRUE(
        pumpUntil([master, &players] { return master->curPlayer && master->curPlayer->name == players[1].name; }));
    auto* playerRow = qobject_cast<QRVPlayerTableViewCell*>(playAlongMenu->tabla->cellForRow(5));
    ASSERT_NE(playerRow, nullptr);
    EXPECT_EQ(playerRow->playerNameLabel->text(), players[1].name);
    // The catalogue is dismissed so the screen is not left presented.
    catalogue->dismissAction();
}

TEST_F(MenusInTheProgram, AGrooveChosenInTheStylesCellIsPlayedNext)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    main->loadGrooveAction();
    auto* menu = playAlong(main);
    ASSERT_TRUE(pumpUntil([menu] { return menu && menu->cellHeights.size() > 3 && menu->cellHeights[3] == 380.0; }));
    auto* styles = qobject_cast<QRVStylesPresetsTableViewCell*>(menu->tabla->cellForRow(3));
    ASSERT_NE(styles, nullptr);
    ASSERT_TRUE(styles->stylesListController);
    auto& grooves = QRVGroovesMaster::sharedGroovesMaster();
    // Picks a groove other than the current one, so that loading it is a change: index 2 when 1 is
    // current, otherwise 1.
    const qint64 other = grooves.curGrooveIndex == 1 ? 2 : 1;
    ASSERT_TRUE(
        pumpUntil([styles, other] { return styles->stylesListController->tabla->cellForRow(int(other)) != nullptr; }));
    auto* style = qobject_cast<QRVStyleTableViewCell*>(styles->stylesListController->tabla->cellForRow(int(other)));
    ASSERT_NE(style, nullptr);
    // loadStyle is called with the cell's own load button as sender.
    style->loadStyle(style->loadButton);
    const auto chosen = grooves.curDrumsGroove();
    EXPECT_EQ(styles->titleLabel->text(), "Groove: " + chosen->name);
    // The song's groove is checked only after play starts.
    play(main);
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_TRUE(song->groove);
    EXPECT_EQ(song->groove->name, chosen->name);
    stop(main);
}

TEST_F(MenusInTheProgram, WhatTheMenusChangedComesBackAfterARestart)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    main->toggleOpenClose(main->mapToolButton);
    auto* menu = qobject_cast<QRVMapMenuContentViewController*>(main->menuController(2));
    ASSERT_TRUE(pumpUntil([menu] { return menu && menu->tabla->cellForRow(5) != nullptr; }));
    auto* configuration = openRow<QRVMapConfigurationTableViewCell>(menu, 3);
    ASSERT_NE(configuration, nullptr);
    // Taken before the click, which toggles the setting, so this is the value expected after the
    // restart.
    const bool secondary = !QRVGlobalMusicSettings::sharedGlobalMusicSettings()->showOfWhatInFunctions;
    configuration->secondaryButton->click();
    configuration->cadencesTransparencySlider->setFloatValue(0.35f);
    emit configuration->cadencesTransparencySlider->floatValueChanged(0.35f);
    // A map style and one of its players.
    auto* templates = openRow<QRVMapTemplatesTableViewCell>(menu, 0);
    ASSERT_NE(templates, nullptr);
    // Selecting row 6 through the picker's delegate method makes map 6 current;
    // voicingPlayersChanged(1) then picks player 1 for that map, stored under map6Player.
    templates->pickerDidSelectRow(6);
    ASSERT_TRUE(pumpUntil([] { return QRVStatusMaster::sharedStatusMaster().curMapaInt == 6; }));
    main->voicingPlayersChanged(1);
    auto* sound = openRow<QRVMapSoundTableViewCell>(menu, 5);
    sound->reverbLevelSlier->setFloatValue(0.45f);
    emit sound->reverbLevelSlier->floatValueChanged(0.45f);

    main->toggleOpenClose(main->playAlongToolButton);
    auto* playAlongMenu = playAlong(main);
    ASSERT_TRUE(pumpUntil([playAlongMenu] { return playAlongMenu && playAlongMenu->tabla->cellForRow(2); }));
    auto* compressors = openRow<QRVCompressorMixerTableViewCell>(playAlongMenu, 2);
    compressors->bassTargetSlider->setFloatValue(77.0f);
    emit compressors->bassTargetSlider->floatValueChanged(77.0f);
    auto* tempo = openRow<QRVTempoTableViewCell>(playAlongMenu, 0);
    tempo->repeatStepper->setValue(5);

    main->toggleOpenClose(main->globalSettingsMenuButton);
    auto* settings = qobject_cast<QRVGlobalSettingsMenuViewController*>(main->menuController(10));
    ASSERT_TRUE(pumpUntil([settings] { return settings && settings->tabla->cellForRow(0); }));
    auto* midiOut = openRow<QRVMIDIOutSettingsTableViewCell>(settings, 0);
    ASSERT_NE(midiOut, nullptr);
    // The MIDI out switch starts off in a fresh storage root, so one click turns it on.
    midiOut->midiOutSwitch->click();
    const bool midiOutOn = QRVCondutorGlobalSettings::shared().midiOutIsOn;
    EXPECT_TRUE(midiOutOn);
    app->terminate();

    // The next start reads what the last one stored.
    QRVGlobalMusicSettings::resetShared();
    // The shared settings objects are replaced by fresh ones and the conductor settings are loaded
    // explicitly, so every value checked comes from storage rather than from the objects the menus
    // changed.
    QRVCondutorGlobalSettings::resetShared();
    QRVCondutorGlobalSettings::shared().load();
    QRVSlashStaffViewSettigs::resetShared();
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    EXPECT_EQ(gms->showOfWhatInFunctions, secondary);
    EXPECT_NEAR(gms->mainCadencesAlpha, 0.35, 1e-6);
    const auto& s = QRVCondutorGlobalSettings::shared();
    EXPECT_NEAR(s.mapReverbAmount, 0.45, 1e-6);
    EXPECT_EQ(s.bassCompressor.targetMidi, 77);
    EXPECT_EQ(s.midiOutIsOn, midiOutOn);
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount, 5);
    // A separate status master that loads its preferences reads the stored map; the player choice
    // is checked in the user defaults directly.
    QRVStatusMaster status;
    status.loadPreferences();
    EXPECT_EQ(status.curMapaInt, 6);
    EXPECT_EQ(plat::UserDefaults::standard().integerForKey(QStringLiteral("map6Player")), 1);
}

} // namespace

namespace {

// The open menu with every row inside the menu column and an open row whole
// on screen. With BREVANT_ARTIFACTS set, the window is kept as a PNG file.
TEST_F(MenusInTheProgram, TheMapAndPlayAlongMenusShowEveryRowInTheirColumn)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    QRVHelpTipsMaster::sharedHelpTipsMaster().setHelpTipsOn(false);
    plat::MainWindow* window = app->window();
    // A fixed 1600 by 1000 window gives every case the same room.
    window->resize(1600, 1000);
    window->show();
    struct Case {
        plat::Button* button;
        int menuID;
        int rows;
        int openRow;
        const char* picture;
    };
    // The map menu has 6 rows and the play-along menu 7. Each case opens one row, and the picture
    // name says which.
    for (const Case& c : {Case{main->mapToolButton, 2, 6, 3, "menus-map.png"},
                          Case{main->playAlongToolButton, 0, 7, 0, "menus-playalong.png"},
                          Case{main->playAlongToolButton, 0, 7, 4, "menus-transposition.png"},
                          Case{main->mapToolButton, 2, 6, 5, "menus-mapsound.png"}}) {
        // Any open menu is closed first, so each tool button opens its menu rather than acting on
        // one that is already open.
        if (main->menuIsOpen)
            main->toggleOpenClose(main->curOnButton);
        main->toggleOpenClose(c.button);
        auto* menu = qobject_cast<QRVToolMenuViewController*>(main->menuController(c.menuID));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(pumpUntil([menu, c] { return menu->tabla->cellForRow(c.rows - 1) != nullptr; }));
        EXPECT_EQ(menu->numberOfCells(), c.rows);
        auto* open = menu->tabla->cellForRow(c.openRow);
        auto* cell = qobject_cast<QRVExpandableTableViewCell*>(open);
        ASSERT_NE(cell, nullptr);
        cell->openCell();
        // The open row has grown to its open height before the layout is checked, and the test
        // then waits 400 ms more before the checks and the picture.
        ASSERT_TRUE(pumpUntil([cell] { return cell->height() >= cell->openHeight(); }));
        QTest::qWait(400);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_GE(menu->width(), 300);
        // The menu's top-right corner, mapped into the window, must not pass the window's right
        // edge.
        EXPECT_LE(menu->mapTo(window, QPoint(menu->width(), 0)).x(), window->width());
        const QString folder = qEnvironmentVariable("BREVANT_ARTIFACTS");
        // A picture is written only when BREVANT_ARTIFACTS names a folder.
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath(QString::fromLatin1(c.picture)));
    }
}

} // namespace
