/*
 * A modal sheet for starting a new song: a form-template list, a 4/4 or 3/4 meter switch and a map
 * list. Each choice takes effect as soon as it is made, the meter into the global rhythm settings
 * and the map through the main screen's map delegate. After loading, the title, default form and
 * meter are handed to the lead sheet's data receiver on the main queue, and again on close with
 * the final choices. Cancel instead gives the new song up through the shared editor.
 */
#include "Brevant/songs/ui/QRVNewProgressionOptionsViewController.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/map/customMapNameParser.h"
#include "Brevant/songs/QRVEditorPanelDelegate.h"
#include "Brevant/songs/QRVFormLayout.h"
#include "Brevant/songs/QRVFormLayouts.h"
#include "Brevant/songs/QRVProgressionDataDelegate.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <QListWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
QListWidget* makePicker(QWidget* parent, const QString& name)
{
    auto* picker = new QListWidget(parent);
    picker->setObjectName(name);
    picker->setStyleSheet(
        QStringLiteral("QListWidget { background: rgb(30,30,34); color: white; font-size: 12px; "
                       "font-weight: 600; } QListWidget::item:selected { background: rgb(70,70,90); }"));
    picker->setMinimumHeight(120);
    return picker;
}
} // namespace

QRVNewProgressionOptionsViewController::QRVNewProgressionOptionsViewController(QWidget* parent)
    : plat::Screen(parent)
    , formLayouts(QRVFormLayouts::shared())
    , mapNames(customMapNameParser::shared())
{
    setObjectName(QStringLiteral("QRVNewProgressionOptionsViewController"));
    setModalPresentationStyle(PresentationStyle::PageSheet);
    // A dark sheet, as the menus are.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("QRVNewProgressionOptionsViewController { background: rgb(40,40,44); border: 1px solid "
                       "rgba(211,211,211,204); } QLabel { color: white; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    auto* title = new QLabel(QStringLiteral("New song"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    column->addWidget(title);
    column->addWidget(new QLabel(QStringLiteral("Form"), this));
    layoutTemplateButton = makePicker(this, QStringLiteral("layoutTemplateButton"));
    column->addWidget(layoutTemplateButton);
    column->addWidget(new QLabel(QStringLiteral("Meter"), this));
    timesignaturepopup = new SegmentedControl({QStringLiteral("4/4"), QStringLiteral("3/4")}, this);
    timesignaturepopup->setObjectName(QStringLiteral("timesignaturepopup"));
    column->addWidget(timesignaturepopup);
    column->addWidget(new QLabel(QStringLiteral("Map (harmonic style)"), this));
    mapPicker = makePicker(this, QStringLiteral("mapPicker"));
    column->addWidget(mapPicker);
    auto* buttons = new QHBoxLayout;
    cancelButton = new plat::Button(this);
    cancelButton->setObjectName(QStringLiteral("closeButton"));
    cancelButton->setText(QStringLiteral("Cancel"));
    cancelButton->setToolTip(QStringLiteral("Go back to the song that was open, without a new song"));
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    applyButton = new plat::Button(this);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setText(QStringLiteral("Start writing"));
    buttons->addWidget(applyButton);
    column->addLayout(buttons);
    connect(applyButton, &QAbstractButton::clicked, this, [this] { applyChanges(); });
    connect(cancelButton, &QAbstractButton::clicked, this, [this] { cancelNewSong(); });
    connect(timesignaturepopup, &SegmentedControl::valueChanged, this, [this] { applyMeter(); });
    connect(layoutTemplateButton, &QListWidget::currentRowChanged, this, [this](int row) { selectTemplate(row); });
    connect(mapPicker, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectMap(mapPicker->row(item)); });
}

QRVNewProgressionOptionsViewController*
QRVNewProgressionOptionsViewController::present(plat::Screen* from, QRVEditorPanelDelegate* delegate)
{
    // The screen is created without a parent; when there is nothing to present from, its view is
    // loaded directly so viewDidLoad still fills the lists and sends the defaults.
    auto* screen = new QRVNewProgressionOptionsViewController;
    screen->delegate = delegate;
    if (from)
        from->present(screen, true);
    else
        screen->loadViewIfNeeded();
    return screen;
}

void QRVNewProgressionOptionsViewController::viewDidLoad()
{
    // A catalogue name not yet in use, starting from "Untitled", is kept to be sent with the
    // defaults and on close.
    title = QRVProgressionsCatalogue::sharedProgressionsCatalogue().unusedSongName(QStringLiteral("Untitled"));
    // Blocked so that filling the list does not fire currentRowChanged before setDefaults picks
    // the first row.
    QSignalBlocker blockTemplates(layoutTemplateButton);
    for (const auto& layout : formLayouts.formLayouts)
        layoutTemplateButton->addItem(layout ? layout->name : QString());
    // The ten maps of the status; a map whose title was not read shows its
    // file name.
    const QStringList& mapas = QRVStatusMaster::sharedStatusMaster().mapas;
    for (int i = 0; i < mapas.size(); ++i) {
        // A map index beyond the parsed titles, or with an empty title, falls back to the status's
        // file name.
        const bool titled = i < int(mapNames.mapTitles.size()) && !mapNames.mapTitles[size_t(i)].title.isEmpty();
        mapPicker->addItem(titled ? mapNames.mapTitles[size_t(i)].title : mapas[i]);
    }
    if (const QRVControllerManagerAccess* manager = QRVControllerManagerAccess::sharedIfCreated())
        mapDelegate = dynamic_cast<QRVMapChangesDelegate*>(manager->createdMasterVC());
    setDefaults();
}

void QRVNewProgressionOptionsViewController::setDefaults()
{
    // The first layout, matching row 0 selected below; null when there are none.
    chosenFormLayout = formLayouts.formLayouts.empty() ? nullptr : formLayouts.formLayouts.front();
    {
        QSignalBlocker block(timesignaturepopup);
        // Any nonzero time signature shows 3/4; the blocker stops applyMeter from writing it back,
        // which would turn a 1 into 2 (index 1 gives 2, index 0 gives 0).
        timesignaturepopup->setSelectedSegmentIndex(
            QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt() != 0 ? 1 : 0);
    }
    {
        QSignalBlocker block(layoutTemplateButton);
        layoutTemplateButton->setCurrentRow(0);
    }
    QSignalBlocker block(mapPicker);
    // Shows the current map as selected; selection alone does not apply a map, since only a click
    // calls selectMap.
    mapPicker->setCurrentRow(int(QRVStatusMaster::sharedStatusMaster().curMapaInt));
    // The defaults are sent to the lead sheet after load returns, not during it.
    scheduleApplyDefaults();
}

void QRVNewProgressionOptionsViewController::applyMeter()
{
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(
        timesignaturepopup->selectedSegmentIndex() == 1 ? 2 : 0);
}

void QRVNewProgressionOptionsViewController::scheduleApplyDefaults()
{
    QPointer<QRVNewProgressionOptionsViewController> self(this);
    // The block does nothing when the screen was destroyed before the main queue reached it.
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->applyDefaultsToNewSong();
    });
}

void QRVNewProgressionOptionsViewController::scheduleApplyDefaultsOnClose()
{
    // The screen may be gone when the block runs: the choices go with it.
    const auto layout = chosenFormLayout;
    plat::Dispatch::mainAsync([layout, title = title] {
        QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::current();
        // Uses current(), which may create the lead sheet, so the choices still reach it when it
        // did not exist yet.
        if (QRVProgressionDataDelegate* receiver = sheet ? sheet->progressionDataDelegate() : nullptr)
            receiver->updateProgressionData(
                title, QString(), layout, 0, 120,
                int(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt()), 0, false, QString(),
                QString());
    });
}

void QRVNewProgressionOptionsViewController::applyDefaultsToNewSong()
{
    QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::current();
    QRVProgressionDataDelegate* receiver = sheet ? sheet->progressionDataDelegate() : nullptr;
    if (!receiver)
        return;
    receiver->updateProgressionData(title, QString(), chosenFormLayout, 0, 120,
                                    int(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt()), 0,
                                    false, QString(), QString());
}

void QRVNewProgressionOptionsViewController::selectTemplate(int row)
{
    // Rows outside the list, such as -1 when the list is cleared, leave the chosen layout as it
    // is.
    if (row >= 0 && row < int(formLayouts.formLayouts.size()))
        chosenFormLayout = formLayouts.formLayouts[size_t(row)];
}

void QRVNewProgressionOptionsViewController::selectMap(int row)
{
    // Rows are checked against the status's map count, since the picker shows one row per map.
    if (row < 0 || row >= QRVStatusMaster::sharedStatusMaster().mapas.size())
        return;
    if (mapDelegate)
        mapDelegate->mapTemplateChanged(row);
}

void QRVNewProgressionOptionsViewController::applyChanges()
{
    // Applying only closes the sheet; the choices are sent from viewWillDisappear.
    dismiss(true);
}

void QRVNewProgressionOptionsViewController::cancelNewSong()
{
    // Read by viewWillDisappear, which then gives the song up instead of sending the choices.
    cancelled = true;
    dismiss(true);
}

void QRVNewProgressionOptionsViewController::viewWillDisappear(bool)
{
    if (cancelled) {
        // After the defaults handed over at load, which wrote the song.
        plat::Dispatch::mainAsync(
            [] { QRVMasterProgressionEditor::sharedMasterProgressionEditor().cancelNewProgression(); });
        return;
    }
    scheduleApplyDefaultsOnClose();
    // A delegate that is a widget may be gone by then.
    QRVEditorPanelDelegate* told = delegate;
    // The guard only works when the delegate is a QObject; isObject records that, so a delegate
    // that is not one is always told, and one that is only while it still exists.
    QPointer<QObject> alive(dynamic_cast<QObject*>(delegate));
    const bool isObject = alive;
    plat::Dispatch::mainAsync([told, alive, isObject] {
        if (told && (!isObject || alive))
            told->progressionChanged();
    });
}
