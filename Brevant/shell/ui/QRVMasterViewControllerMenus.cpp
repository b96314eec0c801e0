// The main screen's global button bar, navigation bar, tool menus and the
// lead-sheet display toggles.
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/map/ui/QRVMapCellsMenuViewController.h"
#include "Brevant/menus/ui/QRVInstrumentsPanelMenuContentViewController.h"
#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"
#include "Brevant/menus/ui/QRVPlayAlongMenuContentViewController.h"
#include "Brevant/menus/ui/QRVStaffTemplateTableViewCell.h"
#include "Brevant/menus/ui/QRVToolsMenuContentViewController.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplate.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Button.h"

#include <QHBoxLayout>
#include <cmath>

using plat::SystemColors;

namespace {

// This is the user-defaults key for the shortcuts bar. loadShortcutsSetting reads it and
// toggleEnableShortcuts writes it.
const QString kShortcutsKey = QStringLiteral("shortcutsIsEnabled");

} // namespace

// IDs without a case, such as 8 or 9, give an empty string. loadToolMenu then creates no
// controller for them, yet still makes that ID current.
QString QRVMasterViewController::menuInterfaceFile(int menuID)
{
    switch (menuID) {
    case 0:
        return QStringLiteral("QRVPlayAlongMenuContentViewController");
    case 1:
        return QStringLiteral("QRVSongListTableViewController");
    case 2:
        return QStringLiteral("QRVMapMenuContentViewController");
    case 3:
        return QStringLiteral("QRVInstrumentsPanelMenuContentViewController");
    case 4:
        return QStringLiteral("QRVShareMenuContentViewController");
    case 5:
        return QStringLiteral("QRVToolsMenuContentViewController");
    case 6:
        return QStringLiteral("QRVStaffMenuContentViewController");
    case 7:
        return QStringLiteral("QRVEditorViewController");
    case 10:
        return QStringLiteral("QRVGlobalSettingsMenuViewController");
    default:
        return {};
    }
}

// Unlisted IDs give -1, so menu 8 has no tip; menu 10 shows tip 300.
int QRVMasterViewController::menuHelpTip(int menuID)
{
    static const std::map<int, int> tips{{0, 3}, {1, 1}, {2, 4}, {3, 6}, {4, 8}, {5, 7}, {6, 5}, {7, 2}, {10, 300}};
    const auto found = tips.find(menuID);
    return found == tips.end() ? -1 : found->second;
}

plat::Screen* QRVMasterViewController::menuController(int menuID) const
{
    // find is used instead of operator[] so that asking about an unknown ID adds no empty entry. A
    // stored QPointer whose screen was deleted also comes back as null.
    const auto found = menuControllers.find(menuID);
    return found == menuControllers.end() ? nullptr : found->second.data();
}

plat::Button* QRVMasterViewController::toolButton(int menuID) const
{
    // Buttons are matched by their "tag" property. Null buttons are skipped, the first match in
    // this fixed order wins, and no match gives null.
    for (plat::Button* button : {playAlongToolButton.data(), catalogToolButton.data(), mapToolButton.data(),
                                 instrumentsPanelButton.data(), editorToolButton.data(), staffTemplatesButton.data(),
                                 toolsMenuButton.data(), shareMenuButton.data(), globalSettingsMenuButton.data()})
        if (button && button->property("tag").toInt() == menuID)
            return button;
    return nullptr;
}

// Three cases follow from loadToolMenu's result. With the menu closed, the pressed button's menu
// loads and opens. With the menu open and another button pressed, the content is swapped and the
// menu stays open. Pressing the same button again makes loadToolMenu return false, and the menu
// closes.
void QRVMasterViewController::toggleOpenClose(plat::Button* sender)
{
    if (!sender)
        return;
    // The previous button is dimmed first. On closing, the pressed button is therefore left dim.
    if (curOnButton)
        curOnButton->setTintColor(SystemColors::white(0.5));
    // curOpenCellID is used for this one opening only. openPlayAlongRow sets it, and the reset
    // right after keeps later openings from jumping to that row again.
    const bool loadedAnother = loadToolMenu(sender->property("tag").toInt(), curOpenCellID);
    curOpenCellID = -1;
    if (!menuIsOpen || loadedAnother) {
        rightMenuView->show();
        menuIsOpen = true;
        curOnButton = sender;
        sender->setTintColor(SystemColors::white(1.0));
        // The menu's tip once the menu shows, so that the tip keeps clear of it.
        helpTipMaster.showTipAtHelpButton(menuHelpTip(curToolsMenuID));
    } else {
        rightMenuView->hide();
        removeMenuContent();
        menuIsOpen = false;
        dismissButton->hide();
        refreshGlobalButtons();
    }
    // An open help panel stays left of the menu.
    placeOverlays();
}

// Asking for the menu already shown changes nothing and returns false. Any other ID replaces the
// content and returns true, even when the ID has no interface file.
bool QRVMasterViewController::loadToolMenu(int menuID, int row)
{
    if (menuID == curToolsMenuID)
        return false;
    removeMenuContent();
    curToolsMenuID = menuID;
    const QString file = menuInterfaceFile(menuID);
    if (!file.isEmpty()) {
        // operator[] makes an empty entry for an ID seen for the first time; it is filled just
        // below.
        QPointer<plat::Screen>& field = menuControllers[menuID];
        // Opening the song list while editing first leaves edit mode, through toggleEditMode,
        // which asks whether to save.
        if (menuID == 1 && editButton->isSelected())
            toggleEditMode();
        // Controllers that removeMenuContent kept (IDs 0 and 4) are reused here. The others are
        // created anew.
        if (!field) {
            field = QRVInterfaceFiles::instantiate(file);
            if (menuID == 1) {
                if (auto* list = qobject_cast<QRVSongListTableViewController*>(field.data())) {
                    list->progressionsDelegate = this;
                    list->catalogueRebuilder = this;
                }
            }
        }
        // Only the play-along menu takes the row to open, which is -1 when no row was asked for.
        if (menuID == 0)
            if (auto* menu = qobject_cast<QRVToolMenuViewController*>(field.data()))
                menu->cellRowToOpenOnLoad = row;
        // Delegates are set on every load, kept or new. Each cast matches only its own controller
        // type, so the others skip.
        if (auto* playAlong = qobject_cast<QRVPlayAlongMenuContentViewController*>(field.data()))
            playAlong->delegate = this;
        if (auto* mapMenu = qobject_cast<QRVMapMenuContentViewController*>(field.data()))
            mapMenu->delegate = this;
        if (auto* mapCells = dynamic_cast<QRVMapCellsMenuViewController*>(field.data()))
            mapCells->mapChangesDelegate = this;
        if (auto* tools = dynamic_cast<QRVToolsMenuContentViewController*>(field.data()))
            tools->mapChangesDelegate = this;
        if (auto* panels = qobject_cast<QRVInstrumentsPanelMenuContentViewController*>(field.data()))
            panels->delegate = this;
        embedChildScreen(field, rightMenuView);
        field->show();
        // The open map screen lays itself out again for menu IDs 2 and up, except 8.
        if (plat::Screen* map = mapControllerIfOpen(); map && menuID >= 2 && menuID != 8)
            map->setNeedsLayout();
    }
    adjustMenuLayout();
    return true;
}

// The current menu is detached and hidden. The play-along and share menus stay in menuControllers;
// the others are erased. curToolsMenuID is reset to -1 even when there was no controller.
void QRVMasterViewController::removeMenuContent()
{
    if (plat::Screen* menu = menuController(curToolsMenuID)) {
        menu->removeFromParentScreen();
        menu->hide();
        menu->setParent(nullptr);
        // The play-along menu and the share menu are kept; the others are
        // made anew at their next opening.
        if (curToolsMenuID != 0 && curToolsMenuID != 4) {
            menuControllers.erase(curToolsMenuID);
            // deleteLater waits for the event loop, so a call still running inside that menu does
            // not return into a freed object.
            menu->deleteLater();
        }
    }
    curToolsMenuID = -1;
}

void QRVMasterViewController::adjustMenuLayout()
{
    // The desktop takes the tablet layout: nothing changes.
    setNeedsLayout();
}

// If the play-along menu is already open, loadToolMenu returns false and the menu closes. The row
// is then discarded, since toggleOpenClose resets it to -1.
void QRVMasterViewController::openPlayAlongRow(int row)
{
    curOpenCellID = row;
    toggleOpenClose(playAlongToolButton);
}

void QRVMasterViewController::resetToolButtonTints()
{
    // All nine tool buttons take the half-white tint that toggleOpenClose uses for the off state.
    for (plat::Button* button : {playAlongToolButton.data(), catalogToolButton.data(), mapToolButton.data(),
                                 instrumentsPanelButton.data(), editorToolButton.data(), staffTemplatesButton.data(),
                                 toolsMenuButton.data(), shareMenuButton.data(), globalSettingsMenuButton.data()})
        button->setTintColor(SystemColors::white(0.5));
}

// Global button bar

void QRVMasterViewController::loadShortcutsSetting()
{
    // The stored value is read only when the key exists; otherwise the field keeps its default of
    // true. The bar is hidden first so that it shows only when enabled.
    if (QRVData::sharedQRVData().isKeyPresentInUserDefaults(kShortcutsKey))
        shortcutsIsEnabled = plat::UserDefaults::standard().boolForKey(kShortcutsKey);
    globalButtonsContainer->hide();
    showShortcutsBarIfEnabled();
}

void QRVMasterViewController::showShortcutsBarIfEnabled()
{
    if (shortcutsIsEnabled)
        globalButtonsContainer->show();
}

void QRVMasterViewController::toggleEnableShortcuts()
{
    shortcutsIsEnabled = !shortcutsIsEnabled;
    // The new setting is saved even during playback. While the play button is selected, the bar's
    // visibility is left as it is.
    plat::UserDefaults::standard().setBool(kShortcutsKey, shortcutsIsEnabled);
    if (playButton->isSelected())
        return;
    if (shortcutsIsEnabled)
        showShortcutsBarIfEnabled();
    else
        globalButtonsContainer->hide();
}

QString QRVMasterViewController::tempoTitle(double tempoInQuarters)
{
    // The tempo is truncated toward zero, so 119.9 gives "119 bpm".
    return QString::number(qint64(std::trunc(tempoInQuarters))) + QStringLiteral(" bpm");
}

QString QRVMasterViewController::repeatsTitle(qint64 repeatCount)
{
    // A count of 3 gives "x3".
    return QStringLiteral("x") + QString::number(repeatCount);
}

QString QRVMasterViewController::grooveTitle(const QString& grooveName)
{
    // The whole name: the button is laid out to its title's width.
    return grooveName;
}

void QRVMasterViewController::refreshGlobalButtons()
{
    // The titles are taken from the shared settings. With no current groove, the title is empty
    // and the tooltip reads just "Groove".
    gTempoButton->setText(tempoTitle(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters()));
    // The song's own repeats, whether or not a loop of some bars is on (the
    // loop's count is the loop panel's business).
    gRepeatsButton->setText(repeatsTitle(sss.songRepeatCount()));
    gKeyButton->setText(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->mapKeyLSAccRegularFont());
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
    gGrooveButton->setText(grooveTitle(groove ? groove->name : QString()));
    gGrooveButton->setToolTip(groove ? QStringLiteral("Groove: ") + groove->name : QStringLiteral("Groove"));
    refreshToggleStates();
}

// The selected state, colours and accessible text all follow one flag. A null button is ignored.
void QRVMasterViewController::showOnOffState(plat::Button* button, bool on)
{
    if (!button)
        return;
    button->setSelected(on);
    button->setBackgroundColor(on ? QColor(0, 122, 255, 190) : QColor(Qt::transparent));
    button->setTitleColor(on ? SystemColors::white(1.0) : SystemColors::lightGray());
    button->setAccessibleDescription(on ? QStringLiteral("on") : QStringLiteral("off"));
}

void QRVMasterViewController::refreshToggleStates()
{
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    showOnOffState(gDoubleBreaksButton, sss.doubleBreaks);
    showOnOffState(gAutoSpacingButton, sss.autoStaffLayout);
    showOnOffState(gStageModeButton, sss.stageModeIsOn);
    // "All chords" shows as on when hiding is off, the opposite of the stored flag.
    showOnOffState(gAllChordsButton, !gms->hideFunctionsNotInProgression);
    showOnOffState(gFunctionalButton, gms->isFuntionalOn());
    // The map counts as shown when the split holds panel 5 on a visible side. toggleShowMapAction
    // uses the same test.
    const bool mapShown = splitController &&
        ((splitController->whoisOnTopID == 5 && splitController->topViewIsVisible) ||
         (splitController->whoisOnBottomID == 5 && splitController->bottomViewIsVisible));
    showOnOffState(gMapButton, mapShown);
    // Without staff templates the layout buttons show that they have
    // nothing to switch.
    const bool layouts = !QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates().list.empty();
    for (plat::Button* layout : {gStaffPresetsButton.data(), gStaffMinusPresetsButton.data()})
        if (layout)
            layout->setTitleColor(layouts ? SystemColors::lightGray() : SystemColors::white(0.35));
    refreshLayoutTooltips();
}

void QRVMasterViewController::refreshLayoutTooltips()
{
    // Each layout button names the layout it switches to and the one in use.
    const auto& templates = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    // Take count 3 as an example. Current 2 gives next 0 and previous 1, and current 0 gives
    // previous 2. An unknown current (-1 or 3 and up) gives next 0, previous 2 and no "(now: ...)"
    // suffix. With count 0, fixed text is used and nameAt is never called.
    const qint64 count = qint64(templates.list.size());
    const auto nameAt = [&templates](qint64 index) {
        // A null template entry gives an empty name.
        const auto& t = templates.list[size_t(index)];
        return t ? t->name : QString();
    };
    const qint64 current = templates.realCurTemplateIndex;
    const bool known = current >= 0 && current < count;
    const qint64 next = known && current < count - 1 ? current + 1 : 0;
    const qint64 previous = known && current > 0 ? current - 1 : count - 1;
    const QString inUse = known ? QStringLiteral(" (now: %1)").arg(nameAt(current)) : QString();
    if (gStaffPresetsButton)
        gStaffPresetsButton->setToolTip(count > 0 ? QStringLiteral("Next staff layout: %1%2").arg(nameAt(next), inUse)
                                                  : QStringLiteral("Next staff layout: there are no layouts"));
    if (gStaffMinusPresetsButton)
        gStaffMinusPresetsButton->setToolTip(
            count > 0 ? QStringLiteral("Previous staff layout: %1%2").arg(nameAt(previous), inUse)
                      : QStringLiteral("Previous staff layout: there are no layouts"));
}

void QRVMasterViewController::layoutInUseChanged()
{
    refreshLayoutTooltips();
    // The presets list, when open, marks the preset in use now.
    for (auto* row : window()->findChildren<QRVStaffTemplateTableViewCell*>())
        row->refreshFromTemplate();
}

void QRVMasterViewController::ToggleStafPresetsAction(QWidget* sender)
{
    auto& templates = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    // Without templates the buttons change nothing.
    if (templates.list.empty())
        return;
    // Tag 1 steps forward. Any other tag, or a null sender, steps back.
    if (sender && sender->property("tag").toInt() == 1)
        templates.selectNextTemplateIndex();
    else
        templates.selectPreviousTemplateIndex();
    // The template at the stepped index is applied, and its id is stored in the staff settings.
    templates.selectTemplate(templates.realCurTemplateIndex);
    if (const auto current = templates.currentTemplate())
        sss.curTemplateID = current->id;
    refreshLayoutTooltips();
    // The staff redraw runs later on the main queue. The QPointer turns it into a no-op if this
    // screen is destroyed first.
    QPointer<QRVMasterViewController> self(this);
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->refreshStaffAppearance();
    });
}

void QRVMasterViewController::toggleDoubleBreaksAction()
{
    sss.doubleBreaks = !sss.doubleBreaks;
    refreshToggleStates();
    QPointer<QRVMasterViewController> self(this);
    plat::Dispatch::mainAsync([self] {
        if (!self)
            return;
        // The lead sheet reflows before the appearance refresh, so that the new breaks are laid
        // out and then redrawn.
        if (QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::currentIfCreated())
            sheet->reflow();
        self->refreshStaffAppearance();
    });
}

void QRVMasterViewController::toggleStageModeAction()
{
    sss.stageModeIsOn = !sss.stageModeIsOn;
    refreshToggleStates();
    // Stage mode uses theme index 1 and normal mode uses 0. The theme switches at once, while the
    // staff redraw waits for the queue.
    QRVColor::sharedQRVColor().setThemeIndex(sss.stageModeIsOn ? 1 : 0);
    QPointer<QRVMasterViewController> self(this);
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->refreshStaffAppearance();
    });
}

void QRVMasterViewController::toggleAutoSpacingAction()
{
    sss.autoStaffLayout = !sss.autoStaffLayout;
    refreshToggleStates();
    QPointer<QRVMasterViewController> self(this);
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->refreshStaffAppearance();
    });
}

void QRVMasterViewController::refreshStaffAppearance()
{
    QRVMasterControllerManager& manager = QRVMasterControllerManager::sharedManager();
    if (manager.realHistoryVC)
        manager.realHistoryVC->update();
    // The lead sheet recolours (stage mode darkens it) and lays out again.
    if (QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::currentIfCreated())
        sheet->refreshAppearance();
}

void QRVMasterViewController::toggleShowMapAction()
{
    const bool mapShown = (splitController->whoisOnTopID == 5 && splitController->topViewIsVisible) ||
        (splitController->whoisOnBottomID == 5 && splitController->bottomViewIsVisible);
    // A hidden map splits the view in half. A shown map collapses the bottom panel, whether the
    // map sits on top or on the bottom.
    if (!mapShown)
        splitController->reSplitInHalf();
    else
        splitController->collapseBottomPanel();
    refreshToggleStates();
}

void QRVMasterViewController::showAllChordsAction()
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // Turning "All chords" on means turning hiding off. The map labels follow through
    // progressionFunctionsVisibilityChanged.
    gms->hideFunctionsNotInProgression = !gms->hideFunctionsNotInProgression;
    refreshToggleStates();
    progressionFunctionsVisibilityChanged();
}

void QRVMasterViewController::toggleFunctionalAction()
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // Both functional flags are flipped on their own, so they keep whatever relation they had.
    // mapChordSymbolsChanged then relabels the map and recomputes the lead sheet's arrows.
    gms->setIsFuntionalOn(!gms->isFuntionalOn());
    gms->isMapFunctional = !gms->isMapFunctional;
    refreshToggleStates();
    mapChordSymbolsChanged();
}

// Navigation bar

void QRVMasterViewController::setupNavigationBar()
{
    // The old items are only taken out of the layout, not deleted. The same buttons are added
    // again below.
    for (const auto& item : rightItemList)
        if (item)
            rightItems->removeWidget(item);
    rightItemList.clear();

    // The help button is found by object name, so repeated setups reuse it. Its click is connected
    // only when it is created.
    auto* help = findChild<plat::Button*>(QStringLiteral("helpButton"));
    if (!help) {
        help = new plat::Button(navigationBar);
        help->setObjectName(QStringLiteral("helpButton"));
        help->setNormalImage(plat::SystemSymbols::image(QStringLiteral("questionmark.circle"), 22.0));
        help->setImageScaledToFit(true);
        help->setFixedSize(30, 30);
        connect(help, &QAbstractButton::clicked, this, [this] { showMenu(); });
    }
    help->setTintColor(SystemColors::lightGray());

    const QColor blue(0, 122, 255);
    // The nav buttons are reparented into the bar on each call, and their on and off symbols are
    // set again.
    helpTipButton->setParent(navigationBar);
    helpTipButton->setupOnSymbol(QStringLiteral("info.circle.fill"), QStringLiteral("info.circle"), true,
                                 helpTipMaster.helpTipsIsOn, false, blue, SystemColors::lightGray());
    playButton->setParent(navigationBar);
    playButton->setObjectName(QStringLiteral("playButton"));
    playButton->setupOnSymbol(QStringLiteral("stop.circle.fill"), QStringLiteral("play.circle"), true, false, false,
                              blue, SystemColors::lightGray());
    editButton->setParent(navigationBar);
    editButton->setObjectName(QStringLiteral("editButton"));
    editButton->setupOnSymbol(QStringLiteral("pencil.and.outline"), QStringLiteral("square.and.pencil"), true, false,
                              false, blue, SystemColors::lightGray());
    // The edit button shows only when the edit-mode setting is on.
    editButton->setHidden(!sss.editModeIsOn);
    modulationButton->setParent(navigationBar);
    modulationButton->setObjectName(QStringLiteral("modulationButton"));
    modulationButton->setNormalImage(plat::SystemSymbols::image(QStringLiteral("m.square.fill"), 22.0));
    modulationButton->setImageScaledToFit(true);
    modulationButton->setTintColor(QColor(255, 204, 0));
    // The modulation button starts hidden; turnModulationOff hides it again.
    modulationButton->hide();
    help->setToolTip(QStringLiteral("Help"));
    helpTipButton->setToolTip(QStringLiteral("Help tips on or off"));
    playButton->setToolTip(QStringLiteral("Play or stop the song (Space)"));
    editButton->setToolTip(QStringLiteral("Edit mode"));
    modulationButton->setToolTip(QStringLiteral("Modulation: back to the song's key"));
    for (QWidget* button :
         {static_cast<QWidget*>(help), static_cast<QWidget*>(helpTipButton), static_cast<QWidget*>(playButton),
          static_cast<QWidget*>(editButton), static_cast<QWidget*>(modulationButton)}) {
        button->setFixedSize(30, 30);
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The "wired" property makes these connections once. Without it, each setup would add another
    // connection, and a single click would toggle twice.
    if (!playButton->property("wired").toBool()) {
        playButton->setProperty("wired", true);
        connect(playButton, &QAbstractButton::clicked, this, [this] { playStopAction(); });
        connect(helpTipButton, &QAbstractButton::clicked, this, [this] { toggleTips(); });
        connect(editButton, &QAbstractButton::clicked, this, [this] { toggleEditMode(); });
        connect(modulationButton, &QAbstractButton::clicked, this, [this] { turnModulationOff(); });
    }
    // From the right edge inwards: help, tips, play, edit, modulation.
    rightItemList = {QPointer<QWidget>(help), QPointer<QWidget>(helpTipButton.data()),
                     QPointer<QWidget>(playButton.data()), QPointer<QWidget>(editButton.data()),
                     QPointer<QWidget>(modulationButton.data())};
    // The items are added in reverse, so the layout reads modulation, edit, play, tips, help from
    // left to right, with help at the right edge.
    for (auto it = rightItemList.rbegin(); it != rightItemList.rend(); ++it)
        rightItems->addWidget(*it);
    if (!editButton->isHidden())
        editButton->show();
    help->show();
    helpTipButton->show();
    playButton->show();

    // The left items start empty; the split view adds its own.
    for (const auto& item : leftItemList)
        if (item)
            item->deleteLater();
    leftItemList.clear();
}

void QRVMasterViewController::toggleTips()
{
    // The button's selected state is the source of truth; the help tip master is told the new
    // state after the tint.
    helpTipButton->setSelected(!helpTipButton->isSelected());
    helpTipButton->updateTint();
    helpTipMaster.setHelpTipsOn(helpTipButton->isSelected());
}

void QRVMasterViewController::toggleEditMode()
{
    QRVMasterProgressionEditor& editor = QRVMasterProgressionEditor::sharedMasterProgressionEditor();
    // Leaving edit mode deselects the button and hands over to the editor's save question.
    // Entering it first turns the loop off, then starts editing.
    if (editButton->isSelected()) {
        // Leaving edit mode always asks whether to save.
        editButton->setSelected(false);
        editButton->updateTint();
        editor.confirmSaveBeforeProceeding();
        return;
    }
    editButton->setSelected(true);
    editButton->updateTint();
    sss.setLoopOn(false);
    editor.turnEditModeOn();
}

void QRVMasterViewController::turnModulationOff()
{
    // Only the button is hidden here; no key or map setting changes.
    modulationButton->hide();
}
