/*
 * Builds the staff menu's settings cell. A table of five rows pairs each switch field with its
 * label and the member function its click runs, and one loop lays the switches out in a two-column
 * grid and wires them. Every toggle stores the switch's new state in a shared setting (four in the
 * slash-staff settings, the minor-chord style in the global music settings), then asks the
 * lead-sheet refresh for the steps that setting needs. refreshButtons paints each switch from
 * those shared settings, so the buttons must exist first.
 */
#include "Brevant/slashstaff/ui/QRVStaffPreferencesTableViewCell.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVMapScreenAccess.h"
#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVLeadSheetRefresh.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/Screen.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// Every read and write below goes through this one shared settings object, so the cell keeps no
// copy of its own.
QRVSlashStaffViewSettigs& sss()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

const QColor kSystemBlue(0, 122, 255);
const QColor kSystemRed(255, 59, 48);

} // namespace

QRVStaffPreferencesTableViewCell::QRVStaffPreferencesTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , vcManager(QRVControllerManagerAccess::shared())
{
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Staff"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // Each row names the QPointer its new button is stored in, so refreshButtons and the toggles
    // reach the button through that field.
    struct Row {
        QPointer<QRVOnOffButtonTwoImages>* field;
        const char* title;
        void (QRVStaffPreferencesTableViewCell::*action)();
    };
    const Row rows[] = {
        {&doubleBreaksButton, "Double breaks", &QRVStaffPreferencesTableViewCell::toggleDoubleBreaks},
        {&autoSpacingButton, "Automatic spacing", &QRVStaffPreferencesTableViewCell::toggleAutoSpacing},
        {&colorButton, "Staff colour", &QRVStaffPreferencesTableViewCell::toggleStaffColor},
        {&minorButton, "Minor chords as \"-\"", &QRVStaffPreferencesTableViewCell::toggleMinorChords},
        {&stageButton, "Stage mode", &QRVStaffPreferencesTableViewCell::toggleStageMode},
    };
    int line = 0;
    for (const Row& row : rows) {
        auto* button = new QRVOnOffButtonTwoImages(area);
        button->setFixedSize(36, 36);
        button->setToolTip(QString::fromUtf8(row.title));
        *row.field = button;
        auto* label = new QLabel(QString::fromUtf8(row.title), area);
        grid->addWidget(button, line, 0);
        grid->addWidget(label, line, 1);
        const auto action = row.action;
        // The member pointer is copied into the lambda, and a click calls that toggle on this
        // cell; with the cell as context, the connection ends when the cell is destroyed.
        connect(button, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); });
        ++line;
    }
    // Column 1 takes all spare width so the labels fill the row, and the stretch on the empty row
    // after the last (row 5) keeps the switches packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(line, 1);
    // Runs only after the loop, since it dereferences all five button pointers.
    refreshButtons();
}

void QRVStaffPreferencesTableViewCell::refreshButtons()
{
    const QColor off = plat::SystemColors::darkGray();
    const auto& s = sss();
    autoSpacingButton->setupOnSymbol(QStringLiteral("arrow.left.and.right.circle.fill"),
                                     QStringLiteral("arrow.left.and.right.circle"), true, s.autoStaffLayout, false,
                                     kSystemBlue, off);
    doubleBreaksButton->setupOnSymbol(QStringLiteral("rectangle.grid.2x2.fill"), QStringLiteral("rectangle.grid.1x2"),
                                      true, s.doubleBreaks, false, kSystemBlue, off);
    stageButton->setupOnSymbol(QStringLiteral("moon.circle.fill"), QStringLiteral("moon.circle"), true, s.stageModeIsOn,
                               false, kSystemBlue, off);
    colorButton->setupOnSymbol(QStringLiteral("circle.fill"), QStringLiteral("circle"), true, s.colorIsOn, false,
                               kSystemRed, off);
    // Unlike the others, this switch mirrors the global music setting, the same one
    // toggleMinorChords writes.
    minorButton->setupOnSymbol(QStringLiteral("minus.circle.fill"), QStringLiteral("minus.circle"), true,
                               QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isBerkleeOn, false, kSystemBlue,
                               off);
}

void QRVStaffPreferencesTableViewCell::refreshAfterChange()
{
    using Step = QRVLeadSheetRefresh::Step;
    QRVLeadSheetRefresh::request({Step::applyColors, Step::redrawScore});
}

void QRVStaffPreferencesTableViewCell::toggleDoubleBreaks()
{
    // toggleOnOff returns the switch's new state, which becomes the setting; of the five switches,
    // only this one also asks for the bars to be regrouped into systems.
    sss().doubleBreaks = doubleBreaksButton->toggleOnOff();
    QRVLeadSheetRefresh::request({QRVLeadSheetRefresh::Step::reflowBarsIntoSystems});
    refreshAfterChange();
}

void QRVStaffPreferencesTableViewCell::toggleAutoSpacing()
{
    sss().autoStaffLayout = autoSpacingButton->toggleOnOff();
    refreshAfterChange();
}

void QRVStaffPreferencesTableViewCell::toggleStaffColor()
{
    sss().colorIsOn = colorButton->toggleOnOff();
    refreshAfterChange();
}

void QRVStaffPreferencesTableViewCell::toggleStageMode()
{
    sss().stageModeIsOn = stageButton->toggleOnOff();
    // Theme 1 while stage mode is on, 0 otherwise; it is set before the refresh is requested.
    QRVColor::sharedQRVColor().setThemeIndex(sss().stageModeIsOn ? 1 : 0);
    refreshAfterChange();
}

void QRVStaffPreferencesTableViewCell::toggleMinorChords()
{
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isBerkleeOn = minorButton->toggleOnOff();
    // This switch asks for the modulation step instead of the colour and redraw steps of
    // refreshAfterChange.
    QRVLeadSheetRefresh::request({QRVLeadSheetRefresh::Step::applyModulationChange});
    // The map's labels spell their chords anew in the new style.
    QPointer<plat::Screen> mapScreen = vcManager ? vcManager->createdPanel(5) : nullptr;
    // The QPointer reads null if the map screen is deleted before this turn runs, and it is null
    // from the start when there is no controller manager.
    plat::Dispatch::mainAsync([mapScreen] {
        QRVMapScreenAccess* map = QRVMapScreenAccess::of(mapScreen.data());
        if (!map || !map->chordLabels())
            return;
        const size_t count = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray.size();
        // Bounded by both the map data array and the label list, so no index past either one is
        // refreshed.
        for (size_t i = 0; i < count && i < map->chordLabels()->size(); ++i)
            map->refreshChordLabel(qint64(i));
        map->redrawMapView();
    });
}
