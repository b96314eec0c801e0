// The staff menu and its cells driven as a user drives them, over a fresh
// template store: the display switches, the template list and the editor.
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/leadsheet/ui/QRVStaffTemplateEditorTableViewCell.h"
#include "Brevant/leadsheet/ui/QRVStaffTemplatesTableViewCell.h"
#include "Brevant/menus/ui/QRVStaffMenuContentViewController.h"
#include "Brevant/menus/ui/QRVStaffTemplateTableViewCell.h"
#include "Brevant/menus/ui/QRVStaffTemplatesTableViewController.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Brevant/slashstaff/QRVLeadSheetRefresh.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/slashstaff/ui/QRVStaffPreferencesTableViewCell.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/ui/UIButton.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Button.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Step = QRVLeadSheetRefresh::Step;

class StaffMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied before the resets below, so nothing a test reads back from the store can come
        // from files an earlier test saved.
        QRVData::sharedQRVData().removeAllFilesInDataStorageSubDir(QRVStaffPreferencesTemplates::subdir());
        QRVSlashStaffViewSettigs::resetShared();
        QRVStaffPreferencesTemplates::resetShared();
        // Runs events still queued from before, while no handler is installed, so their steps are
        // not recorded as this test's.
        QCoreApplication::processEvents();
        // The handler captures this, which is why TearDown installs an empty handler before the
        // fixture is destroyed.
        QRVLeadSheetRefresh::setHandler([this](Step step) { steps.push_back(step); });
    }
    void TearDown() override
    {
        QRVLeadSheetRefresh::setHandler({});
        QRVStaffPreferencesTemplates::resetShared();
        QRVSlashStaffViewSettigs::resetShared();
        // The stage-mode test changes the theme through the button, and the fixture resets nothing
        // else that would undo that.
        QRVColor::sharedQRVColor().setThemeIndex(0);
    }
    static QRVSlashStaffViewSettigs& sss() { return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs(); }
    static QRVStaffPreferencesTemplates& store()
    {
        return QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    }
    // The steps the lead sheet was asked for once the main queue turned.
    std::vector<Step> turn()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto done = steps;
        steps.clear();
        return done;
    }
    // Waits in 20 ms slices through QTest::qWait, so timers and events keep running during the
    // wait, as the load button's delayed deselect needs.
    static void waitFor(double seconds)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < qint64(seconds * 1000))
            QTest::qWait(20);
    }
    // Filled by the handler in the order the steps are asked for, and emptied only by turn().
    std::vector<Step> steps;
};

TEST_F(StaffMenu, TheSwitchesShowTheSettingsAndStageModeSwitchesTheTheme)
{
    // Written before the cell is built, so the checks below show the cell reads the settings when
    // it is constructed.
    sss().doubleBreaks = true;
    sss().autoStaffLayout = false;
    QRVStaffPreferencesTableViewCell cell;
    EXPECT_TRUE(cell.doubleBreaksButton->isSelected());
    EXPECT_FALSE(cell.autoSpacingButton->isSelected());
    EXPECT_EQ(cell.colorButton->isSelected(), sss().colorIsOn);

    // The first click turns stage mode on and gives theme 1, the second turns it off and gives
    // theme 0. The loop value is a qint64 so it compares directly with themeIndex().
    for (const qint64 theme : {1, 0}) {
        cell.stageButton->click();
        EXPECT_EQ(sss().stageModeIsOn, theme == 1);
        EXPECT_EQ(QRVColor::sharedQRVColor().themeIndex(), theme);
        // Nothing is redrawn inside the click; the colours and the score
        // follow at the next turn of the main queue.
        EXPECT_TRUE(steps.empty());
        EXPECT_EQ(turn(), (std::vector<Step>{Step::applyColors, Step::redrawScore}));
    }
    // doubleBreaks was set true above, so this click turns it off. A reflow then comes ahead of
    // the colours and the redraw.
    cell.doubleBreaksButton->click();
    EXPECT_FALSE(sss().doubleBreaks);
    EXPECT_EQ(turn(), (std::vector<Step>{Step::reflowBarsIntoSystems, Step::applyColors, Step::redrawScore}));
    cell.autoSpacingButton->click();
    cell.colorButton->click();
    EXPECT_TRUE(sss().autoStaffLayout);
    // Compared with a default-constructed settings object, not with the shared one.
    EXPECT_NE(cell.colorButton->isSelected(), QRVSlashStaffViewSettigs().colorIsOn);
    // Two clicks give four steps in all. Their order is not checked.
    EXPECT_EQ(turn().size(), 4u);

    // The fixture does not reset this singleton, so the original value is put back by hand at the
    // end.
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const bool berklee = gms->isBerkleeOn;
    cell.minorButton->click();
    EXPECT_EQ(gms->isBerkleeOn, !berklee);
    EXPECT_EQ(turn(), (std::vector<Step>{Step::applyModulationChange}));
    gms->isBerkleeOn = berklee;
}

TEST_F(StaffMenu, TheIconsOfTheCellsAreBundled)
{
    // Images bundled with the program, looked up by name.
    for (const char* name : {"cadbutton", "cadbutton.fill", "secondary", "secondary.fill"})
        EXPECT_TRUE(UIButton::imageNamed(QString::fromLatin1(name)).has_value()) << name;
    // System symbols, each requested at size 16.
    for (const char* name :
         {"arrow.left.and.right.circle", "arrow.left.and.right.circle.fill", "moon.circle", "moon.circle.fill",
          "minus.circle", "minus.circle.fill", "rectangle.grid.2x2.fill", "rectangle.grid.1x2"})
        EXPECT_TRUE(plat::SystemSymbols::image(QString::fromLatin1(name), 16.0).has_value()) << name;
}

TEST_F(StaffMenu, TheEditorOffersANewPresetForABuiltInAndNamesItByTheCount)
{
    const QString storedID = sss().curTemplateID;
    QRVStaffTemplateEditorTableViewCell editor;
    editor.setOpen(true);
    // A fresh store's current template is a built-in one, so the editor holds index -1. It offers
    // the new-preset button and hides the save row and the name.
    EXPECT_EQ(editor.curTemplateIndex, -1);
    EXPECT_FALSE(editor.newPresetButton->isHidden());
    EXPECT_TRUE(editor.saveStackView->isHidden());
    EXPECT_TRUE(editor.templateNameLabel->text().isEmpty());

    const size_t count = store().list.size();
    // The count of templates in a fresh store, which the name check below builds on.
    ASSERT_GE(count, 8u);
    // Cast so that click() can be called on the button.
    static_cast<QAbstractButton*>(editor.newPresetButton.data())->click();
    EXPECT_EQ(store().list.size(), count + 1);
    // Named from the count before the add. With 8 templates the new one is "User Preset 8" and the
    // list grows to 9.
    EXPECT_EQ(store().currentTemplate()->name, QStringLiteral("User Preset %1").arg(count));
    EXPECT_TRUE(store().currentTemplate()->isUserFile);
    EXPECT_EQ(editor.templateNameLabel->text(), store().currentTemplate()->name);
    EXPECT_FALSE(editor.saveStackView->isHidden());
    EXPECT_TRUE(editor.newPresetButton->isHidden());
    // The stored current template stays the one chosen last.
    EXPECT_EQ(sss().curTemplateID, storedID);

    // Save-as adds one more, named from the new count: "User Preset 9" in the same example.
    static_cast<QAbstractButton*>(editor.saveAsButton.data())->click();
    EXPECT_EQ(store().currentTemplate()->name, QStringLiteral("User Preset %1").arg(count + 1));
}

TEST_F(StaffMenu, ASliderShowsItsEndButTheSettingKeepsItsValueUntilASliderMoves)
{
    // A template whose chord row lies at 4.0, outside the slider's range.
    store();
    sss().chordsYFactor = 4.0;
    // The template's own staff position, which its slider can show.
    const double templateStaffY = sss().staffYFactor;
    QRVStaffTemplateEditorTableViewCell editor;
    editor.setOpen(true);
    // Index 1 is the chord row; the title check guards that index.
    QRVSlider* chordY = editor.sliders[1];
    EXPECT_EQ(chordY->titulo->text(), QStringLiteral("Chord Y"));
    // The slider stops at its end, 3.0, and shows it as "+…3.000", while the setting itself still
    // holds 4.0.
    EXPECT_FLOAT_EQ(chordY->floatValue(), 3.0f);
    EXPECT_TRUE(chordY->valueView->text().trimmed().startsWith(QLatin1Char('+')));
    EXPECT_TRUE(chordY->valueView->text().endsWith(QStringLiteral("3.000")));
    EXPECT_DOUBLE_EQ(sss().chordsYFactor, 4.0);

    // Any slider's move writes all fifteen; the lead sheet follows at the
    // next main-queue turn.
    QRVSlider* staffY = editor.sliders[7];
    EXPECT_EQ(staffY->titulo->text(), QStringLiteral("Staff Y"));
    EXPECT_FLOAT_EQ(staffY->floatValue(), float(templateStaffY));
    // Without a change of value, the check that the settings are written would prove nothing.
    ASSERT_NE(float(templateStaffY), 1.25f) << "the move below must change the value";
    staffY->setFloatValue(1.25f);
    // Called directly, as a slider's move would call it. All the sliders then write their shown
    // values, so the chord row drops from 4.0 to 3.0.
    editor.valueChanged(staffY);
    EXPECT_DOUBLE_EQ(sss().chordsYFactor, 3.0);
    EXPECT_DOUBLE_EQ(sss().staffYFactor, 1.25);
    // Nothing is redrawn inside the call; the redraw comes at the next turn.
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(turn(), (std::vector<Step>{Step::redrawScore}));

    // The double click's reset goes back to the last in-range value.
    editor.resetAction(staffY);
    // The template value passed through the slider's float, hence the double(float(...)) on the
    // expected side.
    EXPECT_DOUBLE_EQ(sss().staffYFactor, double(float(templateStaffY)));
}

TEST_F(StaffMenu, SystemsSpacingReachesItsLowestValue)
{
    QRVStaffTemplateEditorTableViewCell editor;
    // Index 8 is the systems spacing row. The editor is not opened for this check.
    QRVSlider* spacing = editor.sliders[8];
    EXPECT_EQ(spacing->titulo->text(), QStringLiteral("Systems Spacing"));
    // -5 lies past the slider's low end, so the setting lands on -3.0, its lowest value.
    spacing->setFloatValue(-5.0f);
    editor.valueChanged(spacing);
    EXPECT_DOUBLE_EQ(sss().verticalSpacingBetweenStavesFactor, -3.0);
}

TEST_F(StaffMenu, TogglesWriteTheirSettingsAndHideTheirControls)
{
    QRVStaffTemplateEditorTableViewCell editor;
    editor.setOpen(true);
    const bool lines = sss().showStaffLines;
    // A fresh settings object has slashes shown, so one click hides them.
    ASSERT_FALSE(sss().hideSlashes);
    editor.slashesButton->click();
    EXPECT_TRUE(sss().hideSlashes);
    // Hiding slashes leaves the staff lines as they were.
    EXPECT_EQ(sss().showStaffLines, lines);
    EXPECT_EQ(turn(), (std::vector<Step>{Step::redrawScore}));

    // Each toggle is listed with the setting it flips and the group of controls it shows or hides.
    // The arrows have no such group, so their pointer is null and that check is skipped.
    const struct {
        QRVOnOffButtonTwoImages* button;
        bool* setting;
        QWidget* controls;
    } toggles[] = {
        {editor.chordsButton, &sss().showChords, editor.chordsStackView},
        {editor.scalesButton, &sss().showScales, editor.scalesStackView},
        {editor.functionsButton, &sss().showFunctions, editor.functionsStackView},
        {editor.arrowsButton, &sss().showArrowsAndBrackets, nullptr},
    };
    for (const auto& t : toggles) {
        const bool before = *t.setting;
        t.button->click();
        EXPECT_EQ(*t.setting, !before);
        EXPECT_EQ(t.button->isSelected(), !before);
        // A group is hidden exactly when its setting was on before the click, that is, off after
        // it.
        if (t.controls)
            EXPECT_EQ(t.controls->isHidden(), before);
    }
    // Discards the steps of the four clicks above.
    turn();

    // The guitar row is laid out before the redraw when it comes on.
    ASSERT_FALSE(sss().showGuitarChords);
    // Turning the guitar row on asks for its layout before the redraw; turning it off asks only
    // for the redraw.
    editor.guitarButton->click();
    EXPECT_TRUE(sss().showGuitarChords);
    EXPECT_EQ(turn(), (std::vector<Step>{Step::layoutGuitarChords, Step::redrawScore}));
    editor.guitarButton->click();
    EXPECT_EQ(turn(), (std::vector<Step>{Step::redrawScore}));
}

TEST_F(StaffMenu, SaveWithoutRenamingKeepsTheTemplatesName)
{
    // The slash, ampersand and angle brackets check that the name comes back unchanged after
    // saving and reloading.
    store().saveAsNewTemplate(QStringLiteral("Jazz/Pop & <mine>"));
    QRVStaffTemplateEditorTableViewCell editor;
    editor.setOpen(true);
    // The editor shows the store's real current template, the one just saved.
    ASSERT_EQ(editor.curTemplateIndex, store().realCurTemplateIndex);
    EXPECT_EQ(editor.templateNameLabel->text(), QStringLiteral("Jazz/Pop & <mine>"));
    sss().chordsYFactor = 1.5;
    static_cast<QAbstractButton*>(editor.saveButton.data())->click();
    EXPECT_EQ(store().currentTemplate()->name, QStringLiteral("Jazz/Pop & <mine>"));

    // After a relaunch the preset has its name and the saved layout.
    const QString id = store().currentTemplate()->id;
    QRVStaffPreferencesTemplates::resetShared();
    sss().curTemplateID = id;
    store().applyCurrentTemplate();
    ASSERT_EQ(store().currentTemplate()->id, id);
    EXPECT_EQ(store().currentTemplate()->name, QStringLiteral("Jazz/Pop & <mine>"));
    EXPECT_DOUBLE_EQ(sss().chordsYFactor, 1.5);
}

TEST_F(StaffMenu, RenamingAndSavingActOnTheTemplateTheEditorShows)
{
    store().saveAsNewTemplate(QStringLiteral("Mine"));
    const QString mine = store().currentTemplate()->id;
    QRVStaffTemplateEditorTableViewCell editor;
    editor.setOpen(true);
    // The layout buttons move the store to a built-in template meanwhile.
    store().selectTemplate(0);
    editor.editNameAction();
    editor.nameTextField->setText(QStringLiteral("Renamed"));
    editor.endEditingAction();
    // Looked up by id rather than by a kept index.
    EXPECT_EQ(store().list[size_t(store().indexOfTemplate(mine))]->name, QStringLiteral("Renamed"));
    EXPECT_NE(store().list[0]->name, QStringLiteral("Renamed"));
    EXPECT_FALSE(editor.templateNameLabel->isHidden());
    EXPECT_TRUE(editor.nameTextField->isHidden());
}

TEST_F(StaffMenu, DeletingTheLastTemplateLeavesAValidCurrentOneAndDoesNotRedraw)
{
    store().saveAsNewTemplate(QStringLiteral("Last"));
    const size_t count = store().list.size();
    QRVStaffTemplateEditorTableViewCell editor;
    editor.setOpen(true);
    // Clears the steps recorded while the editor was set up, so the final check sees only the
    // delete's steps.
    turn();
    // "Last" is the current template. Deleting it shrinks the list by one and puts the editor back
    // on -1 with the new-preset button shown. The store keeps a non-null current template whose id
    // matches the setting.
    static_cast<QAbstractButton*>(editor.deleteButton.data())->click();
    EXPECT_EQ(store().list.size(), count - 1);
    EXPECT_EQ(editor.curTemplateIndex, -1);
    EXPECT_FALSE(editor.newPresetButton->isHidden());
    EXPECT_TRUE(editor.saveStackView->isHidden());
    ASSERT_NE(store().currentTemplate(), nullptr);
    EXPECT_EQ(sss().curTemplateID, store().currentTemplate()->id);
    EXPECT_TRUE(turn().empty());
}

TEST_F(StaffMenu, TheMenuHoldsItsThreeCellsAndOneListAtATime)
{
    // Registers the screens so that instantiate() can build one by its name.
    QRVScreenRegistry::registerScreens();
    std::unique_ptr<plat::Screen> screen(QRVInterfaceFiles::instantiate("QRVStaffMenuContentViewController"));
    auto* menu = qobject_cast<QRVStaffMenuContentViewController*>(screen.get());
    ASSERT_NE(menu, nullptr) << "the staff tool still opens a stand-in";
    // Sized before the view is loaded and shown.
    menu->resize(360, 900);
    menu->loadViewIfNeeded();
    menu->show();
    QCoreApplication::processEvents();
    // Row 0 is the switches, row 1 the template list, row 2 the editor.
    ASSERT_EQ(menu->tabla->numberOfRows(), 3);
    EXPECT_NE(qobject_cast<QRVStaffPreferencesTableViewCell*>(menu->tabla->cellForRow(0)), nullptr);
    auto* listCell = qobject_cast<QRVStaffTemplatesTableViewCell*>(menu->tabla->cellForRow(1));
    ASSERT_NE(listCell, nullptr);
    auto* editor = qobject_cast<QRVStaffTemplateEditorTableViewCell*>(menu->tabla->cellForRow(2));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->delegate, menu);
    ASSERT_TRUE(listCell->templatesListController);

    // Producing the rows again replaces the embedded list.
    for (int i = 0; i < 3; ++i) {
        menu->tabla->reloadData();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int lists = 0;
    for (plat::Screen* child : menu->childScreens())
        lists += qobject_cast<QRVStaffTemplatesTableViewController*>(child) != nullptr;
    // Exactly one embedded list screen is left as a child of the menu.
    EXPECT_EQ(lists, 1);
    listCell = qobject_cast<QRVStaffTemplatesTableViewCell*>(menu->tabla->cellForRow(1));
    ASSERT_TRUE(listCell && listCell->templatesListController);
    EXPECT_EQ(listCell->templatesListController->tabla->numberOfRows(), int(store().list.size()));
}

TEST_F(StaffMenu, TheListMarksUserTemplatesAndUsesTheChosenOne)
{
    store().saveAsNewTemplate(QStringLiteral("Mine"));
    QRVStaffTemplatesTableViewCell listCell;
    QRVStaffMenuContentViewController menu;
    menu.loadViewIfNeeded();
    // The call gets the container and the controller already held, and returns the controller the
    // cell keeps.
    listCell.templatesListController =
        menu.embedTemplatesList(listCell.templatesListContainerView, listCell.templatesListController);
    auto* list = qobject_cast<QRVStaffTemplatesTableViewController*>(listCell.templatesListController.data());
    ASSERT_NE(list, nullptr);
    list->loadViewIfNeeded();
    list->tabla->reloadData();
    const int rows = list->tabla->numberOfRows();
    ASSERT_EQ(rows, int(store().list.size()));
    for (int row = 0; row < rows; ++row) {
        auto* cell = qobject_cast<QRVStaffTemplateTableViewCell*>(list->tabla->cellForRow(row));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->staffTemplateName->text(), store().list[size_t(row)]->name);
        // Only the last row shows the user mark: "Mine" was appended last and is the only user
        // template in this fresh store.
        EXPECT_EQ(cell->userImage->isHidden(), row != rows - 1) << row;
    }

    // A template made after the list was filled shows when the cell opens.
    store().saveAsNewTemplate(QStringLiteral("Another"));
    // Opening the cell refills the list, so a template saved after the first fill appears as one
    // more row.
    listCell.setOpen(true);
    EXPECT_EQ(list->tabla->numberOfRows(), rows + 1);

    auto* target = qobject_cast<QRVStaffTemplateTableViewCell*>(list->tabla->cellForRow(1));
    ASSERT_NE(target, nullptr);
    auto* use = qobject_cast<plat::Button*>(target->loadButton.data());
    // Using row 1 makes it current and stores its id. It asks only for a reflow, and the button
    // stays selected until its delay runs out within the 1.7 s wait.
    use->click();
    EXPECT_EQ(store().realCurTemplateIndex, 1);
    EXPECT_EQ(sss().curTemplateID, store().list[1]->id);
    EXPECT_TRUE(use->isSelected());
    EXPECT_EQ(turn(), (std::vector<Step>{Step::reflowBarsIntoSystems}));
    waitFor(1.7);
    EXPECT_FALSE(use->isSelected());

    // A row left from a longer list selects nothing.
    target->templateIndex = 99;
    target->loadTemplate(nullptr);
    EXPECT_EQ(store().realCurTemplateIndex, 1);
    EXPECT_TRUE(turn().empty());
}

} // namespace
