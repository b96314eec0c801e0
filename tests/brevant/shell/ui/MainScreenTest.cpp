// The program driven offscreen from a fresh storage root: launch, what's-new,
// the main screen, songs, playback, menus, the help and the saves at quit.
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVPopOverTipViewController.h"
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/QRVGmsExtension.h"
#include "Brevant/shell/ui/AppDelegate.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/shell/ui/QRVNavigationViewController.h"
#include "Brevant/shell/ui/QRVPageControlManagerViewController.h"
#include "Brevant/shell/ui/ViewController.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "FreshProgramState.h"
#include "LaunchedProgram.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainWindow.h"
#include "brevant/playback/PlaybackTestSupport.h"
#include "brevant/songs/SongFiles.h"
#include "common/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <functional>

using namespace playbacktest;
using launched::LaunchedProgram;
using launched::mainScreenOf;
using launched::pumpUntil;

namespace {

// A song of four bars, one chord a bar.
const QString kSongID = QStringLiteral("DriveSong0001");

void writeFourBarSong()
{
    const QString bar = songfiles::plainBar();
    songfiles::write(kSongID,
                     songfiles::song(kSongID, QStringLiteral("Four Bars"), {bar, bar, bar, bar},
                                     {songfiles::chord(0, 3840, 0), songfiles::chord(15, 3840, 4),
                                      songfiles::chord(4, 3840, 8), songfiles::chord(0, 3840, 12)}));
}

// The launch screen's book import ran on the queue through the screen: a
// screen that went while the book was read (the program quitting, a test
// ending) was read on the queue after it was freed, and the process crashed
// now and then. The import holds what it reports to itself.
TEST(LaunchScreen, GoingWhileThePreloadedBookIsImportedCrashesNothing)
{
    const shelltest::FreshProgramState fresh;
    for (int round = 0; round < 30; ++round) {
        testenv::freshStorageRoot();
        auto* screen = new ViewController;
        screen->runBookImportStep(QStringLiteral("preloaded"));
        // A few report-worthy steps in, or none: the screen goes at once.
        if (round % 3 == 1)
            QTest::qWait(1);
        delete screen;
        plat::Dispatch::waitForBackgroundWork();
        QCoreApplication::sendPostedEvents();
    }
    // The last round's import finished without its screen.
    EXPECT_GT(plat::UserDefaults::standard().integerForKey(ViewController::preloadedBookKey()), 0);
}

TEST_F(LaunchedProgram, FreshStorageShowsWhatsNewThenTheMainScreenAndTheNextLaunchGoesStraightThere)
{
    delegate = std::make_unique<AppDelegate>();
    app = std::make_unique<plat::Application>(delegate.get());
    app->finishLaunching();
    auto* launchScreen = qobject_cast<ViewController*>(app->window()->rootScreen());
    ASSERT_NE(launchScreen, nullptr);
    EXPECT_TRUE(launchScreen->isFirstRunNewVersion); // no "lastInstalledVersion" yet
    ASSERT_TRUE(pumpUntil([launchScreen] { return launchScreen->presentedScreen() != nullptr; }));
    auto* pager = qobject_cast<QRVPageControlManagerViewController*>(launchScreen->presentedScreen());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID, "IqGDr3MhZJ5DFpMWTi0u");
    EXPECT_TRUE(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression);
    // The preloaded songs were imported and catalogued.
    EXPECT_GE(QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size(), 20u);

    pager->closeAction();
    ASSERT_TRUE(pumpUntil([&] { return mainScreenOf(*app) != nullptr; }));
    QRVMasterViewController* main = mainScreenOf(*app);
    ASSERT_TRUE(pumpUntil([main] { return main->appearanceState() == plat::Screen::AppearanceState::Appeared; }));
    EXPECT_TRUE(QRVMasterControllerManager::sharedManager().openControllerIDs[1]);
    // The split holds the lead sheet on top and the map below; the first-run
    // song is open.
    EXPECT_EQ(main->splitController->whoisOnTopID, 6);
    EXPECT_EQ(main->splitController->whoisOnBottomID, 5);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() > 0; }));
    EXPECT_EQ(sheetTitle(), "Welcome Blues");
    // The chord list names the chord as the map does (no tensions the map does not show).
    EXPECT_EQ(sheetChords().front(), "C7");
    EXPECT_FALSE(main->emptyStateLabel->isVisibleTo(main));

    // The next launch of the same version goes straight to the main screen.
    QPointer<ViewController> again = new ViewController;
    app->window()->setRootScreen(again);
    EXPECT_FALSE(again->isFirstRunNewVersion);
    bool pagerShown = false;
    ASSERT_TRUE(pumpUntil([&] {
        pagerShown = pagerShown || (again && again->presentedScreen());
        return mainScreenOf(*app) != nullptr;
    }));
    EXPECT_FALSE(pagerShown);
}

TEST_F(LaunchedProgram, EmptyStorageEndsTheLaunchInAnEmptyStateThatSaysHowToAddSongs)
{
    // The preloaded book counts as imported already, and there is no song.
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.empty());
    EXPECT_TRUE(main->emptyStateLabel->isVisibleTo(main));
    EXPECT_TRUE(main->emptyStateLabel->text().contains("MusicXML"));
}

TEST_F(LaunchedProgram, OpensASongFromTheSongListAndPlaysIt)
{
    writeFourBarSong();
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    // The launch rebuilt the catalogue and opened its first song.
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() > 0; }));
    EXPECT_FALSE(main->emptyStateLabel->isVisibleTo(main));

    main->toggleOpenClose(main->catalogToolButton);
    auto* list = qobject_cast<QRVSongListTableViewController*>(main->menuController(1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->progressionsDelegate, main);
    const auto found = std::find_if(list->activePHs.begin(), list->activePHs.end(),
                                    [](const auto& header) { return header->progID == kSongID; });
    ASSERT_NE(found, list->activePHs.end());
    list->progressionsDelegate->loadProgression((*found)->progID);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetTitle() == "Four Bars"; }));
    EXPECT_EQ(sheetChordCount(), 4);
    EXPECT_EQ(leadSheet()->barCount(), 4);
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID, kSongID);

    // Opening the song switched the open map to the song's (mapa1): play
    // starts without the player's warning.
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().curMapaName(), "mapa1");
    main->playStopAction();
    ASSERT_TRUE(pumpUntil([main] { return main->playButton->isSelected(); }));
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(main->globalButtonsContainer->isVisibleTo(main));
    EXPECT_FALSE(main->menuIsOpen); // playing closes the open menu

    // Two lead-in bars at the song's 100 bpm, then the chords.
    conductor->soundEngine().stop();
    const auto audio = render(10.0);
    EXPECT_GT(rmsDb(audio, rate(), 2.0, 10.0), -45.0);
    EXPECT_FALSE(ons("piano").empty());
    // The index events reach the lead sheet.
    ASSERT_TRUE(pumpUntil([this] { return playingNote() >= 0; }));

    main->playStopAction();
    EXPECT_FALSE(main->playButton->isSelected());
    EXPECT_TRUE(main->globalButtonsContainer->isVisibleTo(main));
    EXPECT_TRUE(main->inversionsPanelVC->rootButton->isSelected());
}

TEST_F(LaunchedProgram, PlayingABookSongSoundsDrumsBassAndPianoOverItsGroove)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    // The launch imported the book and opened its first song.
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() > 0; }));
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_NE(song, nullptr);
    main->playStopAction();
    ASSERT_TRUE(pumpUntil([main] { return main->playButton->isSelected(); }));
    EXPECT_TRUE(conductor->sequenceIsPlaying);
    EXPECT_FALSE(conductor->drumsTrack->isEmpty());
    EXPECT_FALSE(conductor->bassTrack->isEmpty());
    EXPECT_FALSE(conductor->pianoTrack->isEmpty());
    const size_t wholeSongBeats = song->form->finalFormNoteIndexes.size();
    // The song keeps the grooves it was built with, of its own meter.
    ASSERT_NE(song->groove, nullptr);
    EXPECT_EQ(song->groove->timeSignatureInt, song->progHeader->timeSignature);
    EXPECT_NE(song->bassGroove, nullptr);
    EXPECT_NE(song->pianoGroove, nullptr);
    conductor->soundEngine().stop();
    const auto audio = render(8.0);
    EXPECT_GT(rmsDb(audio, rate(), 2.0, 8.0), -45.0);
    EXPECT_FALSE(ons("drums").empty());
    EXPECT_FALSE(ons("bass").empty());
    EXPECT_FALSE(ons("piano").empty());
    // The index events highlight a chord of the song.
    ASSERT_TRUE(pumpUntil([this] { return playingNote() >= 0; }));

    main->playStopAction();
    EXPECT_FALSE(conductor->sequenceIsPlaying);
    // The loop plays the chosen bars through the same build.
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    sss.realIsLoopOn = true;
    sss.loopStartingBar = 1;
    sss.loopBarLength = 2;
    clearCalls();
    main->playStopAction();
    EXPECT_TRUE(conductor->sequenceIsPlaying);
    EXPECT_FALSE(conductor->drumsTrack->isEmpty());
    EXPECT_FALSE(conductor->bassTrack->isEmpty());
    EXPECT_GT(song->form->finalFormNoteIndexes.size(), 0u);
    EXPECT_LT(song->form->finalFormNoteIndexes.size(), wholeSongBeats);
    main->playStopAction();
}

TEST_F(LaunchedProgram, OpeningASongAppliesItsMeterTempoAndTheGrooveOfItsStyle)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() > 0; }));
    // A waltz of the book, then a song in four, then the waltz again: each
    // opening takes the song's meter, tempo and style groove.
    const auto& headers = QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList;
    const auto inMeter = [&](qint64 meter) {
        const auto found = std::find_if(headers.begin(), headers.end(),
                                        [meter](const auto& h) { return h->timeSignature == meter && h->tempo != 60; });
        return found == headers.end() ? nullptr : *found;
    };
    const auto waltz = inMeter(2);
    const auto four = inMeter(0);
    ASSERT_NE(waltz, nullptr);
    ASSERT_NE(four, nullptr);
    auto& grooves = QRVGroovesMaster::sharedGroovesMaster();
    for (const auto& header : {waltz, four, waltz}) {
        main->loadProgression(header->progID);
        ASSERT_TRUE(pumpUntil([&] { return leadSheet() && sheetTitle() == header->songName; }));
        EXPECT_EQ(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt(), header->timeSignature);
        EXPECT_EQ(main->gTempoButton->text(), QString::number(header->tempo) + " bpm");
        const auto groove = grooves.curDrumsGroove();
        ASSERT_NE(groove, nullptr);
        EXPECT_EQ(groove->timeSignatureInt, header->timeSignature) << header->songName.toStdString();
        EXPECT_EQ(grooves.curGrooveIndex, grooves.grooveIndex(header->styleID));
        EXPECT_TRUE(main->gGrooveButton->text().startsWith(groove->name.left(10)));
    }
    // Playing the waltz plays a groove in three.
    main->playStopAction();
    ASSERT_TRUE(pumpUntil([main] { return main->playButton->isSelected(); }));
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_NE(song->groove, nullptr);
    EXPECT_EQ(song->groove->timeSignatureInt, 2);
    main->playStopAction();
}

// Each song opened gets a new map and lead sheet; the ones of the song before
// were taken out of their halves and forgotten, and stayed alive, hidden,
// for the rest of the run.
TEST_F(LaunchedProgram, RegressionEachOpenedSongLeftTheMapAndLeadSheetOfTheOneBeforeBehind)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() > 0; }));
    const auto& headers = QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList;
    ASSERT_GE(headers.size(), 2U);
    QRVMasterControllerManager& manager = QRVMasterControllerManager::sharedManager();
    for (const auto& header : {headers[0], headers[1], headers[0]}) {
        const QPointer<plat::Screen> sheetBefore = leadSheet();
        const QPointer<plat::Screen> mapBefore = manager.realMapController.data();
        ASSERT_FALSE(sheetBefore.isNull());
        ASSERT_FALSE(mapBefore.isNull());
        main->loadProgression(header->progID);
        ASSERT_TRUE(pumpUntil([&] { return leadSheet() != sheetBefore && sheetTitle() == header->songName; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sheetBefore.isNull()) << header->songName.toStdString();
        EXPECT_TRUE(mapBefore.isNull()) << header->songName.toStdString();
        // The new ones stand in the halves of the split.
        ASSERT_NE(manager.realMapController, nullptr);
        EXPECT_NE(manager.realMapController->parentWidget(), nullptr);
        EXPECT_NE(leadSheet()->parentWidget(), nullptr);
    }
}

// A song without stored performance settings used to leave the tempo in
// force (60) and its style's groove unchosen: the tempo button showed
// "60 bpm" for a 120 bpm song.
TEST_F(LaunchedProgram, ASongWithoutStoredPerformanceTakesItsOwnTempoAndStyle)
{
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    const QString bar = songfiles::plainBar();
    songfiles::write(
        kSongID,
        songfiles::song(kSongID, QStringLiteral("Unset"), {bar, bar, bar},
                        {songfiles::chord(0, 2880, 0), songfiles::chord(15, 2880, 3), songfiles::chord(4, 2880, 6)},
                        QString(), false, 2));
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(60);
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetTitle() == "Unset"; }));
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_TRUE(song->performanceHeader->playersFilename.isEmpty());
    EXPECT_EQ(main->gTempoButton->text(), "120 bpm");
    EXPECT_DOUBLE_EQ(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters(), 120.0);
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
    ASSERT_NE(groove, nullptr);
    EXPECT_EQ(groove->timeSignatureInt, 2);
}

TEST_F(LaunchedProgram, TouchingAChordOnTheMapSoundsItsVoicingAndUpdatesTheInversionsPanel)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
    ASSERT_NE(map, nullptr);
    QRVMapImageView* view = map->mapaImageView;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([view] { return view->zoomScale() > 0 && !view->mapChordLayersArray.empty(); }));
    // A chord of the first level, with the inversions panel showing a motion.
    // The map is in the open song's key.
    const int key = int(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->mapKeySM().rootMod12);
    main->inversionsPanelVC->detectBassMotion((key + 2) % 12); // ii, then V: a fall of a fifth
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression = false;
    const qint64 dominant = 3;
    const QRectF frame = view->mapChordLayersArray[size_t(dominant)].labelFrameInImage();
    clearCalls();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, (frame.center() * view->zoomScale()).toPoint());
    ASSERT_TRUE(pumpUntil([this] { return !ons("piano").empty() || !ons("bass").empty(); }));
    // The played bass reached the inversions panel through the main screen.
    EXPECT_EQ(main->inversionsPanelVC->lastMidiBassPlayed, (key + 7) % 12); // the key's dominant
    EXPECT_EQ(main->inversionsPanelVC->shownBassImage(), "me.arrow");
}

TEST_F(LaunchedProgram, ACurrentSongWhoseFileIsGoneGivesWayToTheFirstSong)
{
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    writeFourBarSong();
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID = QStringLiteral("GoneSong000001");
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().save();
    QRVSlashStaffViewSettigs::resetShared();
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetTitle() == "Four Bars"; }));
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID, kSongID);
    EXPECT_FALSE(main->emptyStateLabel->isVisibleTo(main));
}

TEST_F(LaunchedProgram, AMapStyleMissingFromTheMapNamesKeepsTheCurrentMapAndPlayer)
{
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    const QString bar = songfiles::plainBar();
    songfiles::write(kSongID,
                     songfiles::song(kSongID, QStringLiteral("Odd Map"), {bar, bar},
                                     {songfiles::chord(0, 3840, 0), songfiles::chord(15, 3840, 4)}));
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetTitle() == "Odd Map"; }));
    // A map name the program does not know (the song reader keeps known
    // names; a song made in memory can hold any).
    QRVProgressions::sharedProgressions().loadedProgression->progHeader->mapXMLName = QStringLiteral("mapa99");
    const qint64 map = QRVStatusMaster::sharedStatusMaster().curMapaInt;
    const auto players = QRVPairVoicingsMaster::sharedPairVoicingsMaster()->curPlayersIndexes;
    main->playStopAction();
    EXPECT_TRUE(main->playButton->isSelected()); // at once, without the player's warning
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().curMapaInt, map);
    EXPECT_EQ(QRVPairVoicingsMaster::sharedPairVoicingsMaster()->curPlayersIndexes, players);
    main->playStopAction();
}

TEST_F(LaunchedProgram, PlayingASongOfAnotherMapStyleSwitchesTheOpenMapToIt)
{
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    writeFourBarSong();
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() == 4; }));
    ASSERT_NE(main->mapControllerIfOpen(), nullptr);
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    status.curMapaInt = 1; // "mapa2", a jazz map
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isJazzOn = true;
    // "mapa3" (Baroque) is no jazz map: the open map takes it, with its flag.
    QRVProgressions::sharedProgressions().loadedProgression->progHeader->mapXMLName = QStringLiteral("mapa3");
    main->playStopAction();
    // The player's warning, answered "OK".
    ASSERT_TRUE(pumpUntil([main] { return main->playButton->isSelected(); }));
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(status.curMapaInt, 2);
    EXPECT_FALSE(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isJazzOn);
    main->playStopAction();
}

TEST_F(LaunchedProgram, AWaitingMusicXMLFileStillMakesTheFirstSongCurrent)
{
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    writeFourBarSong();
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID.clear();
    QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport = QStringLiteral("waiting.musicxml");
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->initialProgressionLoadingWasRequested);
    // The chord-chart input takes the file; the song is not opened now.
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID, kSongID);
    // The chart input opens over the main screen and reads the waiting file.
    EXPECT_TRUE(
        pumpUntil([main] { return qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen()); }));
    EXPECT_TRUE(pumpUntil([] { return !QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport.has_value(); }));
    QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport.reset();
}

TEST_F(LaunchedProgram, ThePlayAlongMenusPlayButtonStopsAPlayingSong)
{
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    writeFourBarSong();
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() == 4; }));
    main->togglePlaybackFromMenu();
    ASSERT_TRUE(pumpUntil([main] { return main->playButton->isSelected(); }));
    EXPECT_TRUE(conductor->sequenceIsPlaying);
    // The menu plays the voicing player's chords with their bass, no groove.
    EXPECT_FALSE(conductor->pianoTrack->isEmpty());
    EXPECT_FALSE(conductor->bassTrack->isEmpty());
    EXPECT_TRUE(conductor->drumsTrack->isEmpty());
    main->togglePlaybackFromMenu();
    EXPECT_FALSE(main->playButton->isSelected());
    EXPECT_FALSE(conductor->sequenceIsPlaying);
}

TEST_F(LaunchedProgram, ToolMenusOpenSwitchAndCloseAndTheShortcutOpensItsRow)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    for (plat::Button* button :
         {main->playAlongToolButton.data(), main->catalogToolButton.data(), main->mapToolButton.data(),
          main->instrumentsPanelButton.data(), main->editorToolButton.data(), main->staffTemplatesButton.data(),
          main->toolsMenuButton.data(), main->shareMenuButton.data(), main->globalSettingsMenuButton.data()}) {
        const int id = button->property("tag").toInt();
        main->toggleOpenClose(button);
        EXPECT_TRUE(main->menuIsOpen) << id;
        EXPECT_EQ(main->curToolsMenuID, id);
        ASSERT_NE(main->menuController(id), nullptr) << id;
        EXPECT_TRUE(main->menuController(id)->isVisibleTo(main)) << id;
    }
    // The open menu's own button closes it; the share menu is kept.
    main->toggleOpenClose(main->globalSettingsMenuButton);
    EXPECT_FALSE(main->menuIsOpen);
    EXPECT_EQ(main->curToolsMenuID, -1);
    EXPECT_NE(main->menuController(4), nullptr);
    EXPECT_EQ(main->menuController(5), nullptr);

    // The mixer shortcut opens the play-along menu with row 1 open.
    main->loadMixerAction();
    auto* playAlong = qobject_cast<QRVToolMenuViewController*>(main->menuController(0));
    ASSERT_NE(playAlong, nullptr);
    ASSERT_TRUE(pumpUntil([playAlong] { return playAlong->cellHeights.size() > 1 && playAlong->cellHeights[1] > 50; }));
    EXPECT_EQ(playAlong->cellHeights[1], 320.0);
    main->loadMixerAction(); // pressed again: closes
    EXPECT_FALSE(main->menuIsOpen);
}

TEST_F(LaunchedProgram, TheMapToolButtonOpensTheMapMenu)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    main->toggleOpenClose(main->mapToolButton);
    auto* menu = dynamic_cast<QRVMapMenuContentViewController*>(main->menuController(2));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->numberOfCells(), 6);
    // The cells report their changes to the main screen, which relabels the map.
    EXPECT_EQ(menu->delegate, static_cast<QRVMapChangesDelegate*>(main));
}

TEST_F(LaunchedProgram, DividerHelpAndTips)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    // Hiding the map hides the inversions panel; the map button brings both
    // halves back.
    main->toggleShowMapAction();
    ASSERT_TRUE(pumpUntil([main] { return !main->splitController->bottomViewIsVisible; }));
    EXPECT_FALSE(main->inversionPanelContainerView->isVisibleTo(main));
    main->toggleShowMapAction();
    ASSERT_TRUE(pumpUntil([main] { return main->splitController->bottomViewIsVisible; }));
    EXPECT_TRUE(main->inversionPanelContainerView->isVisibleTo(main));

    main->showMenu();
    EXPECT_TRUE(main->helpIsOpen);
    EXPECT_TRUE(main->helpViewContainer->isVisibleTo(main));
    ASSERT_NE(main->helpController, nullptr);
    // The dismiss button closes the help panel and an open menu in one tap.
    main->toggleOpenClose(main->shareMenuButton);
    main->dimissAction();
    EXPECT_FALSE(main->helpIsOpen);
    EXPECT_FALSE(main->menuIsOpen);
    // Showing the screen again keeps the one help screen.
    QPointer<QRVHelpViewController> help = main->helpController;
    main->embedHelpAndPanels();
    EXPECT_EQ(main->helpController, help);

    QRVHelpTipsMaster& tips = QRVHelpTipsMaster::sharedHelpTipsMaster();
    tips.helpTipsIsOn = true;
    const auto shown = [main] { return main->findChildren<QRVPopOverTipViewController*>().size(); };
    const auto before = shown();
    tips.showTipAtHelpButton(3);
    EXPECT_EQ(shown(), before + 1);
}

TEST_F(LaunchedProgram, QuittingSavesInOrderAndTheNextLaunchRestores)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVGmsExtension::shared().splitTopPercentageHeight = 0.3;
    QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = false;
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount = 7;
    QRVCondutorGlobalSettings::shared().pianoPreset = 4;
    QRVPairVoicingsMaster::sharedPairVoicingsMaster()->curPlayersIndexes[3] = 1;

    std::vector<QString> names;
    for (const auto& step : delegate->terminationSaves())
        names.push_back(step.name);
    EXPECT_EQ(
        names,
        (std::vector<QString>{"map colour themes", "music settings", "splitTopPercentageHeight", "playback settings",
                              "map players", "status", "helpTipsIsOn", "slash-staff settings"}));
    app->terminate();

    auto& defaults = plat::UserDefaults::standard();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(defaults.contains(QStringLiteral("map%1Player").arg(i))) << i;
    EXPECT_EQ(defaults.integerForKey("map3Player"), 1);
    EXPECT_DOUBLE_EQ(QRVGmsExtension().splitTopPercentageHeight, 0.3);
    EXPECT_FALSE(QRVHelpTipsMaster().helpTipsIsOn);
    QRVSlashStaffViewSettigs::resetShared();
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount, 7);
    QRVCondutorGlobalSettings::resetShared();
    QRVCondutorGlobalSettings::shared().load();
    EXPECT_EQ(QRVCondutorGlobalSettings::shared().pianoPreset, 4);
}

TEST_F(LaunchedProgram, StopOnTheMainQueueRunsAfterTheCurrentEvent)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    main->playButton->setSelected(true);
    main->stopPlaybackOnMainQueue();
    EXPECT_TRUE(main->playButton->isSelected());
    ASSERT_TRUE(pumpUntil([main] { return !main->playButton->isSelected(); }));
}

TEST(MainScreenTitles, GlobalButtonTexts)
{
    EXPECT_EQ(QRVMasterViewController::tempoTitle(120.7), "120 bpm");
    EXPECT_EQ(QRVMasterViewController::tempoTitle(60.0), "60 bpm");
    EXPECT_EQ(QRVMasterViewController::repeatsTitle(3), "x3");
    EXPECT_EQ(QRVMasterViewController::grooveTitle("Medium Swing Groove"), "Medium Swing Groove") << "never cut";
    EXPECT_EQ(QRVMasterViewController::grooveTitle("Bossa"), "Bossa");
}

TEST(OutsideFiles, OnlyMusicXMLAndSongBooksAreTaken)
{
    const shelltest::FreshProgramState fresh;
    const QString fixtures = QStringLiteral(BREVANT_TEST_FIXTURES) + QStringLiteral("/songs/");
    struct Case {
        const char* file;
        AppDelegate::OutsideFile kind;
    };
    for (const Case& c :
         {Case{"partwise.musicxml", AppDelegate::OutsideFile::musicXML},
          Case{"timewise.musicxml", AppDelegate::OutsideFile::musicXML},
          Case{"book.xml", AppDelegate::OutsideFile::songBook}, Case{"notxml.bin", AppDelegate::OutsideFile::other},
          Case{"missing.xml", AppDelegate::OutsideFile::other}})
        EXPECT_EQ(AppDelegate::kindOfFile(fixtures + c.file), c.kind) << c.file;
}

TEST(OutsideFiles, ABookIsImportedAnythingElseGetsAnAlertAndNothingIsWritten)
{
    const shelltest::FreshProgramState fresh;
    std::vector<QString> titles;
    plat::AlertPresenter::setTestResponder([&](const plat::Alert& alert) {
        titles.push_back(alert.title);
        return 0;
    });
    AppDelegate delegate;
    const QString fixtures = QStringLiteral(BREVANT_TEST_FIXTURES) + QStringLiteral("/songs/");
    const QDir storage(qEnvironmentVariable("BREVANT_HOME"));
    // Files are read on the serial queue and routed on the main thread.
    EXPECT_TRUE(delegate.applicationOpen(fixtures + "notxml.bin"));
    pumpUntil([&] { return !titles.empty(); });
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Cannot Open File");

    // The import runs on the serial queue; the catalogue follows it there.
    EXPECT_TRUE(delegate.applicationOpen(fixtures + "book.xml"));
    pumpUntil([] { return !QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.empty(); });
    EXPECT_TRUE(songfiles::read(QStringLiteral("BookSong0001")).contains("Book Song"));
    EXPECT_EQ(QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size(), 1u);

    // A MusicXML score waits, as a private copy in the storage, for the input.
    EXPECT_TRUE(delegate.applicationOpen(fixtures + "partwise.musicxml"));
    pumpUntil([] { return QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport.has_value(); });
    const auto waiting = QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport;
    ASSERT_TRUE(waiting.has_value());
    EXPECT_TRUE(QFileInfo(*waiting).absoluteFilePath().startsWith(QFileInfo(storage.path()).absoluteFilePath()));
    // The book said what came in; the score says nothing until it is read.
    EXPECT_EQ(titles, (std::vector<QString>{"Cannot Open File", "Song Book Imported"}));
    plat::AlertPresenter::setTestResponder({});
    if (const auto copy = QRVMusicXMLDetector::sharedMusicXMLDetector().takeURLToImport())
        QRVMusicXMLDetector::discardImportedFile(*copy);
    QRVProgressionsCatalogue::resetShared();
}

} // namespace

namespace {

TEST_F(LaunchedProgram, LayoutButtonsStepTheStaffTemplates)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    auto& templates = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    ASSERT_GE(templates.list.size(), 8u);
    const qint64 start = std::max<qint64>(templates.realCurTemplateIndex, 0);
    const qint64 count = qint64(templates.list.size());

    main->gStaffPresetsButton->click();
    const auto next = templates.list[size_t((start + 1) % count)];
    EXPECT_EQ(sss.curTemplateID, next->id);
    EXPECT_EQ(sss.visibleCount, next->dataString.split(',')[20].toLongLong());
    main->gStaffMinusPresetsButton->click();
    main->gStaffMinusPresetsButton->click();
    EXPECT_EQ(sss.curTemplateID, templates.list[size_t((start + count - 1) % count)]->id);
}

TEST_F(LaunchedProgram, AFirstRunOfANewVersionRewritesTheBuiltInTemplatesAndKeepsThePresets)
{
    const QRVData& data = QRVData::sharedQRVData();
    const QString preset = QStringLiteral("UserPreset0000000001");
    ASSERT_TRUE(data.saveXMLToDataStorage("<t>\n<id>" + preset +
                                              "</id>\n<isUserFile>1</isUserFile>\n<name>My Layout</name>\n"
                                              "<data>6.0,0.2,0.1,0.3,0.39,0.0,0.0,0.08,0.06,0.2,0.04,0.03,0.05,0.1,"
                                              "0,1,1,1,0,1,8,0.7,0,0,0.1,0.5,1</data>\n</t>\n",
                                          preset + ".xml", "stafftemplates"));
    ASSERT_TRUE(data.saveXMLToDataStorage("<t>\n<id>n89bktp8BmhIzcyI7ogS</id>\n<isUserFile>1</isUserFile>\n"
                                          "<name>Hacked</name>\n<data>1</data>\n</t>\n",
                                          "n89bktp8BmhIzcyI7ogS.xml", "stafftemplates"));
    delegate = std::make_unique<AppDelegate>();
    app = std::make_unique<plat::Application>(delegate.get());
    app->finishLaunching();
    auto* launchScreen = qobject_cast<ViewController*>(app->window()->rootScreen());
    ASSERT_NE(launchScreen, nullptr);
    ASSERT_TRUE(launchScreen->isFirstRunNewVersion);
    ASSERT_TRUE(pumpUntil([launchScreen] { return launchScreen->presentedScreen() != nullptr; }));
    auto& templates = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    const qint64 mine = templates.indexOfTemplate(preset);
    ASSERT_GE(mine, 0);
    EXPECT_EQ(templates.list[size_t(mine)]->name, "My Layout");
    const qint64 target = templates.indexOfTemplate("n89bktp8BmhIzcyI7ogS");
    ASSERT_GE(target, 0);
    EXPECT_EQ(templates.list[size_t(target)]->name, "Target Notes");
    EXPECT_FALSE(templates.list[size_t(target)]->isUserFile);
    // The default template is current and applied.
    EXPECT_EQ(templates.currentTemplate()->id, "HDJ6vO9BSbNcMMjT4edT");
}

} // namespace
