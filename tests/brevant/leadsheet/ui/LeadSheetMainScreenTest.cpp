// The lead sheet through the main screen, offscreen: a chord clicked on the
// sheet shows on the map and the inversions panel, playback lights the
// sounding beat and scrolls, a long press opens the loop panel, and in edit
// mode the map writes chords and key changes mark modulations.
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVLeadSheetRefresh.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/ScrollView.h"
#include "brevant/shell/ui/FreshProgramState.h"
#include "brevant/shell/ui/LaunchedProgram.h"

#include <QTest>

#include <algorithm>

using namespace launched;

namespace {

class LeadSheetOnTheMainScreen : public shelltest::FreshProgramState, public LaunchedProgram {
protected:
    QRVMasterViewController* open()
    {
        QRVMasterViewController* main = launch();
        if (!main || !pumpUntil([this] { return sheetChordCount() > 0; }))
            return nullptr;
        // The song's map is the open one (no map-style question).
        const auto song = QRVProgressions::sharedProgressions().loadedProgression;
        QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
        if (status.curMapaName() != song->progHeader->mapXMLName)
            if (auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen()))
                map->selectMap(status.indexOfMapa(song->progHeader->mapXMLName));
        return main;
    }
    QPointF pointOfNote(qint64 n)
    {
        const auto& layer = sheetView()->notesArray[size_t(n)]->containerLayer;
        return sheetView()->rootLayer()->convertPointFrom(layer->bounds().center(), layer.get());
    }
    static qint64 mapIndexOf(const QRVStoredFunction& f)
    {
        return QRVMapaDataMaster::sharedMapaDataMaster()->functionOriginalIDToIndexInDataDict.value(
            f.activeFunction()->storedFunction->sMFunction.originalID, 0);
    }
    static QRVMapImageView* mapView(QRVMasterViewController* main)
    {
        auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
        if (!map || !map->mapaImageView)
            return nullptr;
        QRVMapImageView* view = map->mapaImageView;
        return pumpUntil([view] { return view->zoomScale() > 0 && !view->mapChordLayersArray.empty(); }) ? view
                                                                                                         : nullptr;
    }
};

} // namespace

TEST_F(LeadSheetOnTheMainScreen, AClickedChordShowsOnTheMapAndTheInversionsPanel)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(mapView(main), nullptr);
    QRVSlashMultiStaffView* sheet = sheetView();
    // The first chord that is not the first of the song.
    qint64 n = -1;
    for (const auto& note : sheet->notesArray)
        if (note->functionWI && note->globalIndex > 0) {
            n = note->globalIndex;
            break;
        }
    ASSERT_GT(n, 0);
    const auto chord = sheet->notesArray[size_t(n)]->functionWI;
    QRVStatusMaster::sharedStatusMaster().lastFunctionIndexPlayed = -1;
    sheet->handleTap(pointOfNote(n));
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curNoteIndex, n);
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().lastFunctionIndexPlayed, mapIndexOf(*chord));
    EXPECT_TRUE(main->inversionsPanelVC->rootButton->isSelected());
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    EXPECT_EQ(gms->mapKeySM().rootMod12, chord->savedKeySM.rootMod12);
}

TEST_F(LeadSheetOnTheMainScreen, PlaybackLightsTheSoundingBeatAndScrollsTheSheet)
{
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().visibleCount = 1; // one tall system in view
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVMultiSlashStaffViewController* host = leadSheet();
    host->refreshAppearance();
    ASSERT_GT(sheetView()->staffsArray.size(), 2u);
    main->playStopAction();
    ASSERT_TRUE(pumpUntil([main] { return main->playButton->isSelected(); }));
    conductor->soundEngine().stop();
    int highest = -1;
    for (int i = 0; i < 8 && host->scrollView->targetContentOffset().y() <= 0; ++i) {
        render(4.0);
        pumpUntil([this] { return playingNote() >= 0; });
        highest = std::max(highest, playingNote());
    }
    EXPECT_GE(highest, 0);
    EXPECT_GT(host->scrollView->targetContentOffset().y(), 0.0) << "the sheet followed the playing system";
    main->playStopAction();
}

TEST_F(LeadSheetOnTheMainScreen, ALongPressOpensTheLoopPanelAtThatBarAndColoursTheLoop)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVSlashMultiStaffView* sheet = sheetView();
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    sheet->handleLongPress(pointOfNote(5), true); // bar 2
    ASSERT_TRUE(pumpUntil([] { return QRVMasterControllerManager::sharedManager().isLoopPanelOpen; }));
    EXPECT_EQ(sss.loopStartingBar, 1);
    sss.realIsLoopOn = true;
    sss.loopBarLength = 2;
    leadSheet()->updateLoopHighlight();
    const QColor clear = QRVColor::sharedQRVColor().clear();
    for (qint64 b = 0; b < 4; ++b)
        EXPECT_EQ(sheet->barsArray[size_t(b)]->highlightLayerB->backgroundColor() != clear, b == 1 || b == 2) << b;
    // In edit mode a long press opens the chord-chart tool panel instead.
    main->toggleEditMode();
    sheet->handleLongPress(pointOfNote(9), true);
    EXPECT_TRUE(pumpUntil([] { return QRVMasterControllerManager::sharedManager().isToolBarOpen; }));
    EXPECT_EQ(sss.curNoteIndex, 9);
}

TEST_F(LeadSheetOnTheMainScreen, InEditModeAMapClickWritesTheChordAndAKeyChangeMarksAModulation)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVMapImageView* map = mapView(main);
    ASSERT_NE(map, nullptr);
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression = false;
    main->progressionFunctionsVisibilityChanged();
    main->toggleEditMode();
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    QRVSlashMultiStaffView* sheet = sheetView();
    sheet->showSelectedNote(1);
    const qint64 dominant = 3;
    const auto click = [&] {
        const QRectF frame = map->mapChordLayersArray[size_t(dominant)].labelFrameInImage();
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, (frame.center() * map->zoomScale()).toPoint());
    };
    click();
    const auto& written = sheet->notesArray[1]->functionWI;
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(mapIndexOf(*written), dominant);
    // The selection steps on by the song's steps, or to the next bar's first
    // beat when those would leave the bar.
    const qint64 beats = qint64(sheet->barsArray.front()->slashNotesArray.size());
    const qint64 target = 1 + sss.autoSteps;
    EXPECT_EQ(sss.curNoteIndex, target < beats ? target : beats);

    // A key change at a later beat marks that beat; the next chord starts
    // the new key.
    const qint64 at = sss.curNoteIndex;
    auto key = QRVGlobalMusicSettings::sharedGlobalMusicSettings()->mapKeySM();
    key.rootMod12 = (key.rootMod12 + 5) % 12;
    QRVModulationMaster::sharedModulationMaster().changeMapKey(key);
    EXPECT_TRUE(sheet->notesArray[size_t(at)]->isMarkedForModulation);
    click();
    ASSERT_NE(sheet->notesArray[size_t(at)]->functionWI, nullptr);
    EXPECT_TRUE(sheet->notesArray[size_t(at)]->functionWI->isModulation);
    EXPECT_FALSE(sheet->notesArray[size_t(at)]->isMarkedForModulation);
}

TEST_F(LeadSheetOnTheMainScreen, TheShortcutsReflowRecolourAndTheSavedPerformanceTakesTheSheet)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVSlashMultiStaffView* sheet = sheetView();
    std::vector<size_t> before;
    for (const auto& system : sheet->staffsArray)
        before.push_back(system->barArray.size());
    // Double breaks: every system of four bars or more is cut in two.
    main->toggleDoubleBreaksAction();
    ASSERT_TRUE(pumpUntil([&] { return sheet->staffsArray.size() > before.size(); }));
    for (const auto& system : sheet->staffsArray)
        EXPECT_LE(system->barArray.size(), 3u);
    EXPECT_EQ(sheet->checkInvariants(), "");
    // Stage mode darkens the sheet.
    const QColor light = sheet->rootLayer()->backgroundColor();
    main->toggleStageModeAction();
    ASSERT_TRUE(pumpUntil([&] { return sheet->rootLayer()->backgroundColor() != light; }));
    EXPECT_LT(sheet->rootLayer()->backgroundColor().lightness(), 128);
    main->toggleStageModeAction();
    // A chord written on the sheet is in the song the saved performance
    // stores.
    auto chord = std::make_shared<QRVStoredFunction>(
        QRVProgressions::sharedProgressions().loadedProgression->functionsList->list.front()->realf, 0, 65, 2, 0, 0,
        false, false, 960, 0);
    qint64 empty = 1;
    while (sheet->notesArray[size_t(empty)]->functionWI)
        ++empty;
    sheet->writeMapChord(empty, chord);
    main->savePerformanceAction(); // the alert's "OK" is answered
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_TRUE(pumpUntil([&] {
        return std::any_of(song->functionsList->list.begin(), song->functionsList->list.end(),
                           [empty](const auto& f) { return f->noteIndexFromProgressionXML == empty; });
    }));
}

// "Layout >" applies the next staff layout to the lead sheet at the next
// main-queue turn: from the full analysis to chords only the function row goes,
// the slashes come, and the chord row moves.
TEST_F(LeadSheetOnTheMainScreen, TheLayoutButtonChangesTheRowsOfTheSheet)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    auto& templates = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    const qint64 full = templates.indexOfTemplate(QStringLiteral("HDJ6vO9BSbNcMMjT4edT"));
    const qint64 chordsOnly = templates.indexOfTemplate(QStringLiteral("Ch0rdsOnlyLayout0001"));
    ASSERT_GE(full, 0);
    ASSERT_GE(chordsOnly, 1);
    templates.selectTemplate(full);
    main->refreshStaffAppearance();
    shelltest::drainMainQueue();
    const auto firstChord = [this] {
        for (const auto& note : sheetView()->notesArray)
            if (note->functionWI)
                return note;
        return std::shared_ptr<QRVSlashNotaStaff>();
    };
    ASSERT_TRUE(firstChord());
    EXPECT_FALSE(firstChord()->functionLayer->isHidden());
    const QPointF chordBefore = firstChord()->chordLayer->position();

    // The store stands on the template before chords only; the button steps on.
    templates.realCurTemplateIndex = chordsOnly - 1;
    QWidget nextButton;
    nextButton.setProperty("tag", 1);
    main->ToggleStafPresetsAction(&nextButton);
    ASSERT_TRUE(pumpUntil([this, &firstChord] { return firstChord() && firstChord()->functionLayer->isHidden(); }));
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curTemplateID,
              QStringLiteral("Ch0rdsOnlyLayout0001"));
    EXPECT_FALSE(firstChord()->figuraLayer->isHidden());
    EXPECT_FALSE(firstChord()->figuraLayer->string().isEmpty()); // a slash on a single staff
    EXPECT_NE(firstChord()->chordLayer->position(), chordBefore);
}

// The staff cells' requests reach the lead sheet at the next main-queue turn:
// a moved "Chord Y" redraws the chord row where the setting puts it.
TEST_F(LeadSheetOnTheMainScreen, AStaffCellsRedrawRequestMovesTheChordRow)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    std::shared_ptr<QRVSlashNotaStaff> chord;
    for (const auto& note : sheetView()->notesArray)
        if (note->functionWI && !chord)
            chord = note;
    ASSERT_TRUE(chord);
    const QPointF before = chord->chordLayer->position();
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().chordsYFactor += 1.0;
    QRVLeadSheetRefresh::request({QRVLeadSheetRefresh::Step::redrawScore});
    EXPECT_EQ(chord->chordLayer->position(), before); // not before the next turn
    shelltest::drainMainQueue();
    EXPECT_NE(chord->chordLayer->position(), before);
}

// A staff cell's reflow request (a preset or the double breaks changed)
// reaches the lead sheet: its bars are spread over systems again, here with
// every long line cut in two.
TEST_F(LeadSheetOnTheMainScreen, AStaffCellsReflowRequestSpreadsTheBarsOverSystemsAgain)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    const auto filledSystems = [this] {
        const auto& systems = sheetView()->staffsArray;
        return std::count_if(systems.begin(), systems.end(), [](const auto& s) { return !s->barArray.empty(); });
    };
    auto& settings = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    settings.doubleBreaks = false;
    QRVLeadSheetRefresh::request({QRVLeadSheetRefresh::Step::reflowBarsIntoSystems});
    shelltest::drainMainQueue();
    const auto single = filledSystems();
    ASSERT_GT(single, 0);
    settings.doubleBreaks = true;
    QRVLeadSheetRefresh::request({QRVLeadSheetRefresh::Step::reflowBarsIntoSystems});
    shelltest::drainMainQueue();
    EXPECT_GT(filledSystems(), single);
    EXPECT_EQ(sheetView()->checkInvariants(), "");
}

// A new key from the key or transposition controls re-spells the sheet: the
// song's first chord is written in the new key.
TEST_F(LeadSheetOnTheMainScreen, ANewMapKeyReSpellsTheSheet)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    const std::vector<QString> before = sheetChords();
    ASSERT_FALSE(before.empty());
    QRVModulationMaster& modulation = QRVModulationMaster::sharedModulationMaster();
    const qint64 root = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().originalMapKeySM.rootMod12;
    modulation.changeMapKey(QRVMapKeySharpsMinor((root + 5) % 12, KStoredMaster::naturalID, false));
    shelltest::drainMainQueue();
    const std::vector<QString> after = sheetChords();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after.front(), before.front());
}
