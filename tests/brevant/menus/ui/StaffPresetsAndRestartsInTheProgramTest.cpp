// The staff presets list and the settings a restart must bring back, driven
// through the launched program's own main screen: the staff menu's list of
// presets at two window sizes, the layout buttons' tooltips, the template
// editor's slider labels, and the cadence arrows and upper structures after
// a second launch over the same storage.
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/leadsheet/ui/QRVStaffTemplateEditorTableViewCell.h"
#include "Brevant/leadsheet/ui/QRVStaffTemplatesTableViewCell.h"
#include "Brevant/menus/ui/QRVMapConfigurationTableViewCell.h"
#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"
#include "Brevant/menus/ui/QRVStaffMenuContentViewController.h"
#include "Brevant/menus/ui/QRVStaffTemplateTableViewCell.h"
#include "Brevant/menus/ui/QRVStaffTemplatesTableViewController.h"
#include "Brevant/menus/ui/QRVTargetNotesTableViewCell.h"
#include "Brevant/menus/ui/QRVToolsMenuContentViewController.h"
#include "Brevant/menus/ui/QRVUpperStructuresTableViewCell.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplate.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Button.h"
#include "brevant/shell/ui/LaunchedProgram.h"
#include "brevant/songs/SongFiles.h"

#include <QLabel>
#include <set>

using launched::LaunchedProgram;
using launched::pumpUntil;

namespace {

// Fixed id of the song written before each launch.
const QString kSongID = QStringLiteral("PresetSong000001");

void writeSong()
{
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    const QString bar = songfiles::plainBar();
    // Four plain bars and four chords; the launch helpers wait until the sheet shows these four.
    songfiles::write(kSongID,
                     songfiles::song(kSongID, QStringLiteral("Preset Song"), {bar, bar, bar, bar},
                                     {songfiles::chord(0, 3840, 0), songfiles::chord(15, 3840, 4),
                                      songfiles::chord(4, 3840, 8), songfiles::chord(0, 3840, 12)}));
}

// Adds to the launched program a launch with a song, a restart over the same storage, and helpers
// that open a menu and find the presets list.
class StaffPresetsAndRestarts : public LaunchedProgram {
protected:
    void TearDown() override
    {
        // The shared settings this test changed through the program go back
        // to what the next test's fresh storage holds.
        LaunchedProgram::TearDown();
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences() = QRVUSTGlobalPreferences();
        QRVGlobalMusicSettings::resetShared();
        QRVStaffPreferencesTemplates::resetShared();
    }
    // Returns null when the launch fails. Otherwise it waits until the sheet shows the four chords
    // of the written song.
    QRVMasterViewController* launchWithSong()
    {
        writeSong();
        QRVMasterViewController* main = launch();
        if (main)
            pumpUntil([this] { return sheetChordCount() == 4; });
        return main;
    }
    // Quits and starts again over the same storage, as a user does.
    QRVMasterViewController* restart()
    {
        // The app and its delegate are dropped, and the shared in-memory settings are reset, so
        // that after the next launch they can only come from storage. The template store is not
        // reset here.
        app->terminate();
        app.reset();
        delegate.reset();
        QRVGlobalMusicSettings::resetShared();
        QRVSlashStaffViewSettigs::resetShared();
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences() = QRVUSTGlobalPreferences();
        QRVMasterViewController* main = launch();
        if (main)
            pumpUntil([this] { return sheetChordCount() == 4; });
        return main;
    }
    template <typename Menu>
    Menu* openMenu(QRVMasterViewController* main, plat::Button* button, int menuID, int rows)
    {
        // Toggles only when no menu is open or another button's menu is. Toggling the same button
        // again would close its menu, as the presets test does on purpose.
        if (!main->menuIsOpen || main->curOnButton != button)
            main->toggleOpenClose(button);
        auto* menu = dynamic_cast<Menu*>(main->menuController(menuID));
        // Null when the menu is not of the requested type, or when its last row (rows - 1) never
        // appears while pumpUntil waits.
        if (!menu || !pumpUntil([menu, rows] { return menu->tabla->cellForRow(rows - 1) != nullptr; }))
            return nullptr;
        return menu;
    }
    QRVStaffTemplatesTableViewController* presetsList(QRVMasterViewController* main)
    {
        // The staff menu is menu 6 with three rows, and the presets list is embedded in row 1.
        auto* menu = openMenu<QRVStaffMenuContentViewController>(main, main->staffTemplatesButton, 6, 3);
        if (!menu)
            return nullptr;
        auto* cell = openRow<QRVStaffTemplatesTableViewCell>(menu, 1);
        if (!cell || !cell->templatesListController)
            return nullptr;
        auto* list = qobject_cast<QRVStaffTemplatesTableViewController*>(cell->templatesListController.data());
        // The list is returned even if this wait ends without a first row, so callers check the
        // rows themselves.
        pumpUntil([list] { return list && list->tabla->cellForRow(0) != nullptr; });
        return list;
    }
    static std::vector<QRVStaffTemplateTableViewCell*> rows(QRVStaffTemplatesTableViewController* list)
    {
        std::vector<QRVStaffTemplateTableViewCell*> cells;
        // Rows whose cell is of another type are skipped, so cells can hold fewer entries than the
        // table has rows.
        for (int row = 0; row < list->tabla->numberOfRows(); ++row)
            if (auto* cell = qobject_cast<QRVStaffTemplateTableViewCell*>(list->tabla->cellForRow(row)))
                cells.push_back(cell);
        return cells;
    }
    static QRVStaffPreferencesTemplates& templates()
    {
        return QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    }
};

TEST_F(StaffPresetsAndRestarts, EachPresetRowEndsWithItsButtonAndTheOneInUseSaysSo)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    // The same checks run at two window sizes. The menu is closed at the end of each pass, so the
    // next pass opens it afresh.
    for (const QSize size : {QSize(1600, 1000), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        app->window()->resize(size);
        QRVStaffTemplatesTableViewController* list = presetsList(main);
        ASSERT_NE(list, nullptr);
        const auto cells = rows(list);
        ASSERT_GE(cells.size(), 2u);
        int inUse = 0;
        for (QRVStaffTemplateTableViewCell* cell : cells) {
            pumpUntil([cell] { return cell->width() > 0; });
            const QRect button = cell->loadButton->geometry();
            // The button ends near the row's right edge, inside the row.
            EXPECT_LE(button.right(), cell->width());
            // At most 16 px may remain between the button's right edge and the row's.
            EXPECT_LE(cell->width() - button.right(), 16) << "blank edge right of the button";
            EXPECT_GE(button.left(), cell->staffTemplateName->geometry().right());
            EXPECT_FALSE(cell->staffTemplateName->text().isEmpty());
            auto* use = qobject_cast<plat::Button*>(cell->loadButton.data());
            // A button labelled "In use" marks the current template, and exactly one row may carry
            // it.
            if (use->text() == QStringLiteral("In use")) {
                ++inUse;
                EXPECT_EQ(cell->templateIndex, templates().realCurTemplateIndex);
            }
            // Nothing waits below the header: the row does not open.
            EXPECT_EQ(cell->openHeight(), 50.0);
        }
        EXPECT_EQ(inUse, 1) << "the layout in use is named";
        main->toggleOpenClose(main->curOnButton);
    }

    // A tap on another row's header uses its preset; the list follows.
    QRVStaffTemplatesTableViewController* list = presetsList(main);
    ASSERT_NE(list, nullptr);
    auto cells = rows(list);
    const qint64 before = templates().realCurTemplateIndex;
    // Takes row 1 when row 0 is current and row 0 otherwise, so the tap always changes the
    // template.
    QRVStaffTemplateTableViewCell* other = cells[before == 0 ? 1 : 0];
    other->openButton->click();
    EXPECT_EQ(templates().realCurTemplateIndex, other->templateIndex);
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curTemplateID,
              templates().list[size_t(other->templateIndex)]->id);
    // After the tap only the tapped row's button says "In use".
    for (QRVStaffTemplateTableViewCell* cell : cells)
        EXPECT_EQ(qobject_cast<plat::Button*>(cell->loadButton.data())->text() == QStringLiteral("In use"),
                  cell == other);
}

TEST_F(StaffPresetsAndRestarts, QuittingWithTheStaffMenuOpenQuitsCleanly)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    // The guarded pointer turns null once the list is destroyed, which is what the check after the
    // quit relies on.
    QPointer<QRVStaffTemplatesTableViewController> list = presetsList(main);
    ASSERT_NE(list, nullptr);
    // The program quits over the open menu: its window goes with every
    // widget in it, the presets list among them.
    app->terminate();
    app.reset();
    EXPECT_TRUE(list.isNull());
}

TEST_F(StaffPresetsAndRestarts, TheLayoutButtonsNameTheLayoutsTheySwitchTo)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    ASSERT_GE(templates().list.size(), 3u);
    const auto nameAt = [](qint64 i) { return templates().list[size_t(i)]->name; };
    // Two rounds. With count 8 and current 0, the next tooltip must name template 1 and the
    // previous one template 7, and both counts wrap this way. The next tooltip also names the
    // current template, and a click moves the current index forward by one with the same wrap.
    for (int step = 0; step < 2; ++step) {
        const qint64 count = qint64(templates().list.size());
        const qint64 current = templates().realCurTemplateIndex;
        const QString next = main->gStaffPresetsButton->toolTip();
        const QString previous = main->gStaffMinusPresetsButton->toolTip();
        EXPECT_FALSE(next.contains(QStringLiteral("no staff layouts")));
        EXPECT_TRUE(next.contains(nameAt((current + 1) % count))) << next.toStdString();
        EXPECT_TRUE(previous.contains(nameAt((current + count - 1) % count))) << previous.toStdString();
        EXPECT_TRUE(next.contains(nameAt(current))) << "the layout in use is named too";
        main->gStaffPresetsButton->click();
        EXPECT_EQ(templates().realCurTemplateIndex, (current + 1) % count);
    }
}

TEST_F(StaffPresetsAndRestarts, EverySliderOfTheTemplateEditorIsLabelledInView)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    // The editor is row 2 of the staff menu.
    auto* menu = openMenu<QRVStaffMenuContentViewController>(main, main->staffTemplatesButton, 6, 3);
    ASSERT_NE(menu, nullptr);
    auto* editor = openRow<QRVStaffTemplateEditorTableViewCell>(menu, 2);
    ASSERT_NE(editor, nullptr);
    // Every group of sliders shown.
    for (QRVOnOffButtonTwoImages* toggle : {editor->chordsButton.data(), editor->scalesButton.data(),
                                            editor->functionsButton.data(), editor->guitarButton.data()})
        if (!toggle->isSelected())
            toggle->click();
    // Laid out at its open height: the sliders stand one under another, each
    // in its own row.
    ASSERT_TRUE(pumpUntil([editor] { return editor->height() >= int(editor->openHeight()); }));
    // Waits until every slider is visible and each has its own top in the editor, which holds only
    // when every slider stands in a row of its own.
    ASSERT_TRUE(pumpUntil([editor] {
        std::set<int> tops;
        for (QRVSlider* slider : editor->sliders) {
            if (!slider->isVisible())
                return false;
            tops.insert(slider->mapTo(editor, QPoint(0, 0)).y());
        }
        return tops.size() == editor->sliders.size();
    }));
    for (size_t tag = 0; tag < editor->sliders.size(); ++tag) {
        QRVSlider* slider = editor->sliders[tag];
        SCOPED_TRACE(tag);
        ASSERT_TRUE(slider->isVisible());
        QLabel* title = slider->titulo;
        EXPECT_FALSE(title->text().isEmpty());
        EXPECT_TRUE(title->isVisible());
        // Whole inside the widget that holds it, so that no edge cuts it.
        EXPECT_TRUE(title->parentWidget()->rect().contains(title->geometry()))
            << title->text().toStdString() << " is cut";
        // The label lies inside the cell, not under a control above it.
        const QRect inCell(title->mapTo(editor, QPoint(0, 0)), title->size());
        EXPECT_TRUE(editor->rect().intersects(inCell));
        for (QWidget* other : editor->findChildren<QWidget*>()) {
            // Only visible buttons are checked against the title. Labels, other widgets, the title
            // itself and the widgets that hold it or that it holds are skipped.
            if (!other->isVisible() || other == title || other->isAncestorOf(title) || title->isAncestorOf(other) ||
                qobject_cast<QLabel*>(other) || !qobject_cast<QAbstractButton*>(other))
                continue;
            const QRect rect(other->mapTo(editor, QPoint(0, 0)), other->size());
            EXPECT_FALSE(rect.intersects(inCell)) << other->metaObject()->className() << " " << other->objectName().toStdString() << " " << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << " covers " << inCell.x() << "," << inCell.y() << " "
                                                  << title->text().toStdString();
        }
    }
}

TEST_F(StaffPresetsAndRestarts, CadenceArrowsSwitchedOffStayOffAfterARestart)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    // The map menu is menu 2 with six rows, and its configuration cell is row 3.
    auto* menu = openMenu<QRVMapMenuContentViewController>(main, main->mapToolButton, 2, 6);
    ASSERT_NE(menu, nullptr);
    auto* configuration = openRow<QRVMapConfigurationTableViewCell>(menu, 3);
    ASSERT_NE(configuration, nullptr);
    // Cadences are on in a fresh storage, so one click turns them off.
    ASSERT_TRUE(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->showCadencesIsOn);
    configuration->cadenceButton->click();
    ASSERT_FALSE(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->showCadencesIsOn);

    main = restart();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->showCadencesIsOn);
    menu = openMenu<QRVMapMenuContentViewController>(main, main->mapToolButton, 2, 6);
    ASSERT_NE(menu, nullptr);
    configuration = openRow<QRVMapConfigurationTableViewCell>(menu, 3);
    ASSERT_NE(configuration, nullptr);
    // After the restart both the setting and the switch must show off.
    EXPECT_FALSE(configuration->cadenceButton->isSelected()) << "the switch shows what was left";
}

TEST_F(StaffPresetsAndRestarts, UpperStructuresHiddenByTargetNotesStayHiddenAfterARestart)
{
    QRVMasterViewController* main = launchWithSong();
    ASSERT_NE(main, nullptr);
    // The tools menu is menu 5, and only its first row is waited for.
    auto* tools = openMenu<QRVToolsMenuContentViewController>(main, main->toolsMenuButton, 5, 1);
    ASSERT_NE(tools, nullptr);
    int ustRow = -1, targetRow = -1;
    // The two cells are found by type, not at fixed rows.
    for (int row = 0; row < tools->tabla->numberOfRows(); ++row) {
        QWidget* cell = tools->tabla->cellForRow(row);
        if (qobject_cast<QRVUpperStructuresTableViewCell*>(cell))
            ustRow = row;
        if (qobject_cast<QRVTargetNotesTableViewCell*>(cell))
            targetRow = row;
    }
    ASSERT_GE(ustRow, 0);
    ASSERT_GE(targetRow, 0);
    auto* usts = openRow<QRVUpperStructuresTableViewCell>(tools, ustRow);
    ASSERT_NE(usts, nullptr);
    usts->ustsOnButton->click();
    ASSERT_TRUE(QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts);
    // Target notes take the sheet's upper row: upper structures go.
    auto* targets = openRow<QRVTargetNotesTableViewCell>(tools, targetRow);
    ASSERT_NE(targets, nullptr);
    // Segment 1 picks a target note. That must switch the upper structures off, and both must stay
    // that way after the restart.
    targets->mainSegmented->tapSegment(1);
    ASSERT_GE(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().targetNoteID, 1);
    ASSERT_FALSE(QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts);

    main = restart();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts)
        << "upper structures came back beside the target notes";
    EXPECT_GE(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().targetNoteID, 1);
}

} // namespace
