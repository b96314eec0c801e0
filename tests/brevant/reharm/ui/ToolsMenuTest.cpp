// The tools menu driven from the main screen's tools button of the launched
// program: its four rows, one open at a time, and what each cell does to the
// loaded song and the lead-sheet settings.
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/map/ui/QRVCadenceTableViewCell.h"
#include "Brevant/map/ui/QRVMapPositionsTableViewCell.h"
#include "Brevant/menus/ui/QRV12KeyWorkoutTableViewCell.h"
#include "Brevant/menus/ui/QRVReharmTableViewCell.h"
#include "Brevant/menus/ui/QRVTargetNotesTableViewCell.h"
#include "Brevant/menus/ui/QRVToolsMenuContentViewController.h"
#include "Brevant/menus/ui/QRVUpperStructuresTableViewCell.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplate.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Switch.h"
#include "brevant/shell/ui/LaunchedProgram.h"
#include "brevant/songs/SongFiles.h"
#include "common/QtPrinters.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

using launched::LaunchedProgram;
using launched::pumpUntil;

namespace {

const QString kSongID = QStringLiteral("ToolsSong00000000001");
const QString kShortID = QStringLiteral("ToolsSong00000000002");

// ii-V-I-I in C, one chord a bar, and a song of two bars.
void writeSongs()
{
    const QString bar = songfiles::plainBar();
    songfiles::write(
        kSongID,
        songfiles::song(kSongID, QStringLiteral("Two Five One"), {bar, bar, bar, bar},
                        {songfiles::chord(1, 3840, 0), songfiles::chord(3, 3840, 4), songfiles::chord(0, 7680, 8)}));
    songfiles::write(kShortID,
                     songfiles::song(kShortID, QStringLiteral("Short"), {bar, bar}, {songfiles::chord(0, 7680, 0)}));
}

class ToolsMenu : public LaunchedProgram {
protected:
    void SetUp() override
    {
        LaunchedProgram::SetUp();
        putBackSharedTools();
        songBefore = QRVProgressions::sharedProgressions().loadedProgression;
        const auto before = QApplication::topLevelWidgets();
        windowsBefore = QSet<QWidget*>(before.begin(), before.end());
    }
    // The program ends with the test, and the screens it made go with it:
    // left behind, each launch's lead sheets and maps stayed alive, hidden,
    // for the rest of the process.
    void TearDown() override
    {
        app.reset();
        delegate.reset();
        // The manager takes the screens it made that no window shows along.
        QRVMasterControllerManager::shared().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Nothing the launch made outlives it: a window left here would stay
        // alive, hidden, for the rest of the process.
        QStringList left;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!windowsBefore.contains(window))
                left << QString::fromLatin1(window->metaObject()->className());
        EXPECT_TRUE(left.isEmpty()) << left.join(QStringLiteral(", ")).toStdString();
        // The song the test opened is no longer the loaded one: a lead sheet
        // made by a later test laid it out (and drew its target notes) first.
        QRVProgressions::sharedProgressions().loadedProgression = songBefore;
        plat::UserDefaults::standard().removePersistentDomain();
        putBackSharedTools();
        LaunchedProgram::TearDown();
    }
    // The staff layouts (with the one in force) and the upper-structure
    // choices as a new process reads them.
    QSet<QWidget*> windowsBefore;
    std::shared_ptr<QRVProgression> songBefore;
    static void putBackSharedTools()
    {
        QRVStaffPreferencesTemplates::resetShared();
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences() = QRVUSTGlobalPreferences();
    }
    QRVToolsMenuContentViewController* openTools(QRVMasterViewController* main, const QString& songID)
    {
        if (!pumpUntil([this] { return leadSheet() != nullptr; }))
            return nullptr;
        main->loadProgression(songID);
        const QString title = songID == kSongID ? QStringLiteral("Two Five One") : QStringLiteral("Short");
        if (!pumpUntil([this, title] { return leadSheet() && sheetTitle() == title; }))
            return nullptr;
        main->toggleOpenClose(main->toolsMenuButton);
        auto* menu = dynamic_cast<QRVToolsMenuContentViewController*>(main->menuController(5));
        if (menu)
            pumpUntil([menu] { return menu->tabla->cellForRow(3) != nullptr; });
        return menu;
    }

    // The program launched with the two songs, the first one open and the
    // tools menu opened from the main screen's button.
    QRVToolsMenuContentViewController* start(QRVMasterViewController*& main)
    {
        writeSongs();
        main = launch();
        return main ? openTools(main, kSongID) : nullptr;
    }

    template <typename Cell>
    static Cell* row(QRVToolsMenuContentViewController* menu, int r)
    {
        return dynamic_cast<Cell*>(menu->tabla->cellForRow(r));
    }

    static std::shared_ptr<QRVProgression> song() { return QRVProgressions::sharedProgressions().loadedProgression; }
    static QRVSlashStaffViewSettigs& settings() { return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs(); }
    static QString currentTemplateID()
    {
        const auto t = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates().currentTemplate();
        return t ? t->id : QString();
    }
};

TEST_F(ToolsMenu, FourRowsOneOpenAtATime)
{
    QRVMasterViewController* main = nullptr;
    auto* menu = start(main);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->numberOfCells(), 4);
    EXPECT_NE(row<QRV12KeyWorkoutTableViewCell>(menu, 0), nullptr);
    EXPECT_NE(row<QRVReharmTableViewCell>(menu, 1), nullptr);
    EXPECT_NE(row<QRVUpperStructuresTableViewCell>(menu, 2), nullptr);
    EXPECT_NE(row<QRVTargetNotesTableViewCell>(menu, 3), nullptr);
    const double open[] = {360, 780, 416, 560};
    for (int r = 0; r < 4; ++r) {
        auto* cell = dynamic_cast<QRVExpandableTableViewCell*>(menu->tabla->cellForRow(r));
        ASSERT_NE(cell, nullptr);
        cell->openButton->click();
        ASSERT_TRUE(pumpUntil([menu, r, &open] { return menu->cellHeights[size_t(r)] == open[r]; })) << r;
        for (int other = 0; other < 4; ++other)
            if (other != r)
                EXPECT_EQ(menu->cellHeights[size_t(other)], 50.0) << r << " " << other;
    }
}

// With map editing asked for, the map's editor cells follow the four rows and
// tell the main screen of their changes.
TEST_F(ToolsMenu, MapEditingCellsFollowTheFourRows)
{
    qputenv("BREVANT_MAP_EDIT", "1");
    QRVMasterViewController* main = nullptr;
    auto* menu = start(main);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->numberOfCells(), 6);
    ASSERT_TRUE(pumpUntil([menu] { return menu->tabla->cellForRow(5) != nullptr; }));
    EXPECT_NE(row<QRVTargetNotesTableViewCell>(menu, 3), nullptr);
    auto* positions = row<QRVMapPositionsTableViewCell>(menu, 4);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->delegate, static_cast<QRVMapChangesDelegate*>(main));
    EXPECT_NE(row<QRVCadenceTableViewCell>(menu, 5), nullptr);
    qunsetenv("BREVANT_MAP_EDIT");
}

// Reharmonise replaces the loaded song's chords (in memory, unsaved) and the
// lead sheet shows them; presses stack; back to original reads the file.
TEST_F(ToolsMenu, ReharmoniseAndBackToOriginal)
{
    QRVMasterViewController* main = nullptr;
    auto* menu = start(main);
    ASSERT_NE(menu, nullptr);
    auto* cell = row<QRVReharmTableViewCell>(menu, 1);
    ASSERT_NE(cell, nullptr);
    for (SegmentedControl* control :
         {cell->iiMinorInterpolationSlider.data(), cell->secondaryVSlider.data(), cell->secondaryVIIdimSlider.data(),
          cell->subVSubstitutionSlider.data(), cell->modalInterchangeSlider.data(), cell->lineClicheesSlider.data(),
          cell->bassLineClicheesSlider.data(), cell->domLineClicheesSlider.data()})
        control->setSelectedSegmentIndex(4);
    EXPECT_EQ(cell->level(cell->secondaryVSlider), 3);
    const int shownBefore = int(sheetChords().size());
    cell->reharmonizeButton->click();
    ASSERT_GT(song()->functionsList->list.size(), 3u);
    EXPECT_FALSE(settings().progressionIsSaved);
    ASSERT_TRUE(pumpUntil([this, shownBefore] { return int(sheetChords().size()) != shownBefore; }));
    const size_t once = song()->functionsList->list.size();
    cell->reharmonizeButton->click();
    EXPECT_GE(song()->functionsList->list.size(), once);
    cell->backToOriginalButton->click();
    ASSERT_EQ(song()->functionsList->list.size(), 3u);
    EXPECT_TRUE(settings().progressionIsSaved);
    ASSERT_TRUE(pumpUntil([this, shownBefore] { return int(sheetChords().size()) == shownBefore; }));
    // A segment outside the five levels means never.
    cell->iiMinorInterpolationSlider->setSelectedSegmentIndex(-1);
    EXPECT_EQ(cell->level(cell->iiMinorInterpolationSlider), -1);
}

// Upper structures on: their template, target notes off; off: the template
// before. Target notes on: their template, upper structures hidden; a new
// kind keeps the template; off restores it.
TEST_F(ToolsMenu, UpperStructuresAndTargetNotesExcludeEachOther)
{
    QRVMasterViewController* main = nullptr;
    auto* menu = start(main);
    ASSERT_NE(menu, nullptr);
    auto* usts = row<QRVUpperStructuresTableViewCell>(menu, 2);
    auto* targets = row<QRVTargetNotesTableViewCell>(menu, 3);
    ASSERT_TRUE(usts && targets);
    auto& gusts = QRVUSTGlobalPreferences::sharedUSTGlobalPreferences();
    const QString before = currentTemplateID();
    ASSERT_NE(before, QRVUpperStructuresTableViewCell::upperStructuresTemplateID());

    settings().targetNoteID = 5;
    usts->ustsOnButton->click();
    EXPECT_TRUE(gusts.showUsts);
    EXPECT_EQ(settings().targetNoteID, -1);
    EXPECT_EQ(currentTemplateID(), QRVUpperStructuresTableViewCell::upperStructuresTemplateID());
    EXPECT_EQ(settings().curTemplateID, currentTemplateID());
    EXPECT_FALSE(usts->ustChoiceStackView->isHidden());
    usts->majorTriadsButton->click();
    EXPECT_FALSE(gusts.majorUstOn);
    EXPECT_EQ(currentTemplateID(), QRVUpperStructuresTableViewCell::upperStructuresTemplateID());
    usts->ustsOnButton->click();
    EXPECT_FALSE(gusts.showUsts);
    EXPECT_EQ(currentTemplateID(), before);
    EXPECT_TRUE(usts->ustChoiceStackView->isHidden());

    usts->ustsOnButton->click();
    ASSERT_TRUE(gusts.showUsts);
    targets->linesSegmented->setSelectedSegmentIndex(1);
    targets->mainSegmented->tapSegment(3);
    EXPECT_EQ(settings().targetNoteID, 9);
    EXPECT_FALSE(gusts.showUsts);
    EXPECT_EQ(currentTemplateID(), QRVTargetNotesTableViewCell::targetNotesTemplateID());
    EXPECT_FALSE(targets->linesSegmented->isHidden());
    EXPECT_TRUE(targets->singleSegmented->isHidden());
    EXPECT_EQ(targets->messageLabel->text(), QRVTargetNotesTableViewCell::message(3));
    targets->linesSegmented->tapSegment(2);
    EXPECT_EQ(settings().targetNoteID, 10);
    EXPECT_EQ(currentTemplateID(), QRVTargetNotesTableViewCell::targetNotesTemplateID());
    targets->bassClefSwitch->click();
    EXPECT_EQ(settings().clefInt, 1);
    targets->mainSegmented->tapSegment(0);
    EXPECT_EQ(settings().targetNoteID, 0);
    EXPECT_TRUE(targets->switchesStackView->isHidden());
    EXPECT_EQ(targets->messageLabel->text(),
              QStringLiteral("Target notes are off. Choose SINGLE, COMBINED or LINES to enable them."));
    // Neither is on: the layout in use before either comes back.
    EXPECT_EQ(currentTemplateID(), before);
}

// Each cell remembered its own last switch and missed that the other cell had
// turned it off: switching upper structures on again after target notes had
// hidden them left target notes on, and switching them off then kept a tool's
// layout with both tools off. The same the other way round.
TEST_F(ToolsMenu, SwitchingBackAfterTheOtherToolTookOverLeftTheLayoutBehind)
{
    QRVMasterViewController* main = nullptr;
    auto* menu = start(main);
    ASSERT_NE(menu, nullptr);
    auto* usts = row<QRVUpperStructuresTableViewCell>(menu, 2);
    auto* targets = row<QRVTargetNotesTableViewCell>(menu, 3);
    ASSERT_TRUE(usts && targets);
    auto& gusts = QRVUSTGlobalPreferences::sharedUSTGlobalPreferences();
    const QString before = currentTemplateID();
    const QString ustTemplate = QRVUpperStructuresTableViewCell::upperStructuresTemplateID();
    const QString targetTemplate = QRVTargetNotesTableViewCell::targetNotesTemplateID();

    usts->ustsOnButton->click();
    ASSERT_TRUE(gusts.showUsts);
    targets->linesSegmented->setSelectedSegmentIndex(1);
    targets->mainSegmented->tapSegment(3);
    ASSERT_FALSE(gusts.showUsts);
    EXPECT_EQ(currentTemplateID(), targetTemplate);
    // The switch is shown off (the state it has) and pressed, the cell not
    // reopened in between.
    usts->ustsOnButton->setSelected(false);
    usts->ustsOnButton->click();
    EXPECT_TRUE(gusts.showUsts);
    EXPECT_EQ(settings().targetNoteID, -1);
    EXPECT_EQ(currentTemplateID(), ustTemplate);
    usts->ustsOnButton->click();
    EXPECT_FALSE(gusts.showUsts);
    EXPECT_EQ(currentTemplateID(), before);

    // Target notes on, then upper structures take over; a new target kind
    // chosen in the target-notes cell as it stands switches them back.
    targets->mainSegmented->tapSegment(3);
    ASSERT_EQ(settings().targetNoteID, 9);
    usts->ustsOnButton->click();
    ASSERT_EQ(settings().targetNoteID, -1);
    EXPECT_EQ(currentTemplateID(), ustTemplate);
    targets->linesSegmented->tapSegment(2);
    EXPECT_EQ(settings().targetNoteID, 10);
    EXPECT_FALSE(gusts.showUsts);
    EXPECT_EQ(currentTemplateID(), targetTemplate);
    targets->mainSegmented->tapSegment(0);
    EXPECT_EQ(currentTemplateID(), before);

    // A new cell finds upper structures on as stored: changing a kind keeps
    // their layout, and switching them off returns to the one before.
    usts->ustsOnButton->setSelected(false);
    usts->ustsOnButton->click();
    ASSERT_EQ(currentTemplateID(), ustTemplate);
    QRVUpperStructuresTableViewCell fresh;
    fresh.minorTriadsButton->click();
    EXPECT_EQ(currentTemplateID(), ustTemplate);
    fresh.ustsOnButton->click();
    EXPECT_FALSE(gusts.showUsts);
    EXPECT_EQ(currentTemplateID(), before);
}

// The cell shows the stored patterns volume v as 10^(4v)/10000 and its
// preset's segment; a stored kind of 12 shows COMBINED; a clef other than 1
// shows the bass switch off.
TEST_F(ToolsMenu, TargetNotesCellShowsTheStoredSettings)
{
    QRVMasterViewController* main = nullptr;
    auto* menu = start(main);
    ASSERT_NE(menu, nullptr);
    auto* targets = row<QRVTargetNotesTableViewCell>(menu, 3);
    ASSERT_NE(targets, nullptr);
    const std::pair<double, float> volumes[] = {{1.0, 1.0f}, {0.5, 0.01f}, {0.75, 0.1f}};
    for (const auto& [stored, shown] : volumes)
        EXPECT_NEAR(QRVTargetNotesTableViewCell::displayedVolume(stored), shown, 1e-5);
    QRVCondutorGlobalSettings::shared().patternsVolume = 0.75;
    QRVCondutorGlobalSettings::shared().patternsPreset = 2;
    settings().targetNoteID = 12;
    settings().clefInt = 2;
    targets->combinedSegmented->setSelectedSegmentIndex(2);
    targets->openButton->click();
    ASSERT_TRUE(pumpUntil([targets] { return targets->isOpen; }));
    EXPECT_NEAR(targets->volumeSlider->floatValue(), 0.1f, 1e-4);
    EXPECT_EQ(targets->patternsSoundSegmented->selectedSegmentIndex(), 1);
    EXPECT_EQ(targets->mainSegmented->selectedSegmentIndex(), 2);
    EXPECT_EQ(targets->combinedSegmented->selectedSegmentIndex(), 2);
    EXPECT_FALSE(targets->bassClefSwitch->isChecked());
    // Choosing the preset in use loads nothing and keeps it.
    targets->patternsSoundSegmented->tapSegment(1);
    EXPECT_EQ(QRVCondutorGlobalSettings::shared().patternsPreset, 2);
    targets->patternsSoundSegmented->tapSegment(3);
    EXPECT_EQ(QRVCondutorGlobalSettings::shared().patternsPreset, 4);
}

// Convert: 12 blocks of two bars, "DONE", the song unsaved; a song shorter
// than the block gets an alert naming the bars and stays as it was.
TEST_F(ToolsMenu, WorkoutConvertsAndRefusesAShortSong)
{
    QRVMasterViewController* main = nullptr;
    auto* menu = start(main);
    ASSERT_NE(menu, nullptr);
    auto* cell = row<QRV12KeyWorkoutTableViewCell>(menu, 0);
    ASSERT_NE(cell, nullptr);
    settings().progressionIsSaved = true;
    cell->barCountSegmented->setSelectedSegmentIndex(1);
    cell->modulationSegmentedButton->tapSegment(1);
    EXPECT_EQ(settings().modulationPattern, 1);
    cell->convertButton->click();
    EXPECT_EQ(song()->form->list.size(), 24u);
    EXPECT_EQ(song()->functionsList->list.size(), 24u);
    EXPECT_TRUE(song()->workoutwascreated);
    EXPECT_FALSE(settings().progressionIsSaved);
    EXPECT_EQ(cell->convertedLabel->text(), QStringLiteral("DONE"));
    EXPECT_FALSE(cell->convertedLabel->isHidden());
    ASSERT_TRUE(pumpUntil([cell] { return cell->convertedLabel->isHidden(); }));

    main->toggleOpenClose(main->toolsMenuButton);
    ASSERT_NE(openTools(main, kShortID), nullptr);
    const size_t alertsBefore = alerts.size();
    cell->barCountSegmented->setSelectedSegmentIndex(3);
    cell->convertButton->click();
    ASSERT_TRUE(pumpUntil([this, alertsBefore] { return alerts.size() > alertsBefore; }));
    EXPECT_EQ(alerts.back(), QStringLiteral("Song too short"));
    ASSERT_TRUE(plat::AlertPresenter::lastAlert().has_value());
    EXPECT_TRUE(plat::AlertPresenter::lastAlert()->message.contains(QStringLiteral("4 bars")));
    EXPECT_EQ(song()->form->list.size(), 2u);
    EXPECT_EQ(song()->functionsList->list.size(), 1u);
}

} // namespace
