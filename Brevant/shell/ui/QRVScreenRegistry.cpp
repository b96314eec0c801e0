#include "Brevant/shell/ui/QRVScreenRegistry.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVSongEditorHooks.h"
#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"
#include "Brevant/instruments/ui/QRVChordKeyboardViewController.h"
#include "Brevant/instruments/ui/QRVGuitarPanelViewController.h"
#include "Brevant/instruments/ui/QRVMapKeyKeyboard.h"
#include "Brevant/instruments/ui/QRVScaleKayboardViewController.h"
#include "Brevant/leadsheet/QRVPairsGuitarShapeSource.h"
#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/leadsheet/ui/QRVStaffTemplateEditorTableViewCell.h"
#include "Brevant/leadsheet/ui/QRVStaffTemplatesTableViewCell.h"
#include "Brevant/leadsheet/ui/QRVTopBottomPanelTableViewCell.h"
#include "Brevant/map/ui/QRVMapCellsMenuViewController.h"
#include "Brevant/map/ui/QRVMapColorsTableViewCell.h"
#include "Brevant/map/ui/QRVMapKeyTableViewCell.h"
#include "Brevant/map/ui/QRVMapLevelsTableViewCell.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/QRVToolsLeadSheet.h"
#include "Brevant/menus/ui/QRVAnalyzerTableViewCell.h"
#include "Brevant/menus/ui/QRVExportTableViewCell.h"
#include "Brevant/menus/ui/QRVGlobalSettingsMenuViewController.h"
#include "Brevant/menus/ui/QRVImportTableViewCell.h"
#include "Brevant/menus/ui/QRVInstrumentsPanelMenuContentViewController.h"
#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"
#include "Brevant/menus/ui/QRVMapSoundTableViewCell.h"
#include "Brevant/menus/ui/QRVPlayAlongMenuContentViewController.h"
#include "Brevant/menus/ui/QRVPrintTableViewCell.h"
#include "Brevant/menus/ui/QRVStaffMenuContentViewController.h"
#include "Brevant/menus/ui/QRVToolsMenuContentViewController.h"
#include "Brevant/menus/ui/VoicingsPlayersCatalogViewController.h"
#include "Brevant/playback/ui/QRVInstrumentsSoundTableViewCell.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Brevant/playback/ui/QRVLoopPanel.h"
#include "Brevant/playback/ui/QRVMIDIOutSettingsTableViewCell.h"
#include "Brevant/playback/ui/QRVMixerTableViewCell.h"
#include "Brevant/playback/ui/QRVPlayerTableViewCell.h"
#include "Brevant/playback/ui/QRVPlayersMenuViewController.h"
#include "Brevant/shell/ui/QRVAdjustableHorizontalSplitViewController.h"
#include "Brevant/shell/ui/QRVHelpViewController.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/slashstaff/ui/QRVHistoryStaffViewController.h"
#include "Brevant/slashstaff/ui/QRVPrintableMultiStaffViewController.h"
#include "Brevant/slashstaff/ui/QRVStaffPreferencesTableViewCell.h"
#include "Brevant/songs/ui/QRVEditorViewController.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Brevant/songs/ui/QRVNewProgressionOptionsViewController.h"
#include "Brevant/songs/ui/QRVProgressionEditorToolBarController.h"
#include "Brevant/songs/ui/QRVProgressionMetaData.h"
#include "Brevant/songs/ui/QRVShareMenuContentViewController.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"

namespace {

template <typename T>
void registerClass(const char* name)
{
    QRVInterfaceFiles::registerScreen(QString::fromLatin1(name), [] { return new T; });
}

template <typename T>
void registerCell(const char* name)
{
    QRVCellFiles::registerCell(QString::fromLatin1(name), [] { return new T; });
}

} // namespace

void QRVScreenRegistry::registerScreens()
{
    QRVMapaViewController::registerInterfaceFile();
    registerClass<QRVMasterViewController>("QRVMasterViewController");
    registerClass<QRVMasterViewController>("QRVMasterViewController_IPhone");
    registerClass<QRVInversionsViewController>("QRVInversionsViewController");
    registerClass<QRVInversionsViewController>("QRVInversionsViewController_IPhone");
    registerClass<QRVLoopPanel>("QRVLoopPanel");
    registerClass<QRVHelpViewController>("QRVHelpViewController");
    registerClass<QRVAdjustableHorizontalSplitViewController>("QRVAdjustableHorizontalSplitViewController");
    registerClass<QRVPlayersMenuViewController>("QRVPlayersMenuViewController");
    registerClass<QRVSongListTableViewController>("QRVSongListTableViewController");
    registerClass<QRVShareMenuContentViewController>("QRVShareMenuContentViewController");
    registerClass<QRVChordKeyboardViewController>("QRVChordKeyboardViewController");
    registerClass<QRVScaleKayboardViewController>("QRVScaleKayboardViewController");
    registerClass<QRVGuitarPanelViewController>("QRVGuitarPanelViewController");
    registerClass<QRVInstrumentsPanelMenuContentViewController>("QRVInstrumentsPanelMenuContentViewController");
    registerClass<QRVStaffMenuContentViewController>("QRVStaffMenuContentViewController");
    registerClass<QRVHistoryStaffViewController>("QRVHistoryStaffViewController");
    registerClass<QRVPrintableMultiStaffViewController>("QRVPrintableMultiStaffViewController");
    registerClass<QRVMultiSlashStaffViewController>("QRVMultiSlashStaffViewController");
    // The lead sheet's guitar row takes its shapes from the guitar panel's
    // pairs table.
    QRVSlashMultiStaffView::setGuitarShapeSource(
        std::make_shared<QRVPairsGuitarShapeSource>(QRVPairsGuitarChordsMaster::sharedPairsGuitarChordsMaster()));
    // The share menu's MIDI exports are the lead sheet's.
    QRVExportTableViewCell::setMidiExporter([](const QString& name, bool wholeArrangement) -> std::optional<QString> {
        auto* sheet = dynamic_cast<QRVMultiSlashStaffViewController*>(QRVLeadSheetAccess::currentIfCreated());
        return sheet ? sheet->exportMidiFile(wholeArrangement, name) : std::nullopt;
    });
    // Song editing: the editor menu, the chord-chart tool panel, the new-song
    // options and the song details.
    registerClass<QRVEditorViewController>("QRVEditorViewController");
    registerClass<QRVProgressionEditorToolBarController>("QRVProgressionEditorToolBarController");
    registerClass<QRVNewProgressionOptionsViewController>("QRVNewProgressionOptionsViewController");
    registerClass<QRVProgressionMetaData>("QRVProgressionMetaData");
    // --- Cells of the menus shown by the song screens --------------------
    // The share menu's import, export and print rows and the song editor's
    // chord-chart row.
    registerCell<QRVImportTableViewCell>("QRVImportTableViewCell");
    registerCell<QRVExportTableViewCell>("QRVExportTableViewCell");
    registerCell<QRVPrintTableViewCell>("QRVPrintTableViewCell");
    registerCell<QRVAnalyzerTableViewCell>("QRVAnalyzerTableViewCell");
    // --- end of the song screens' cells -----------------------------------
    registerClass<QRVPlayAlongMenuContentViewController>("QRVPlayAlongMenuContentViewController");
    registerClass<QRVMapMenuContentViewController>("QRVMapMenuContentViewController");
    registerClass<QRVGlobalSettingsMenuViewController>("QRVGlobalSettingsMenuViewController");
    registerClass<VoicingsPlayersCatalogViewController>("VoicingsPlayersCatalogViewController");
    // The tools menu (with map editing asked for, the map's editor cells
    // follow its four rows).
    registerClass<QRVToolsMenuContentViewController>("QRVToolsMenuContentViewController");
    // The tools menu's cells rebuild, redraw or write back the lead sheet
    // after they changed the loaded song or its display settings.
    QRVToolsLeadSheet::shared().loadProgression = [] {
        if (auto* sheet = dynamic_cast<QRVMultiSlashStaffViewController*>(QRVLeadSheetAccess::currentIfCreated());
            sheet && sheet->multiStaffView) {
            sheet->multiStaffView->loadProgression();
            sheet->multiStaffView->updateLoopHighlight();
        }
    };
    QRVToolsLeadSheet::shared().redrawScore = [] {
        if (auto* sheet = dynamic_cast<QRVMultiSlashStaffViewController*>(QRVLeadSheetAccess::currentIfCreated());
            sheet && sheet->multiStaffView)
            sheet->multiStaffView->redrawScore(false, true, true);
    };
    QRVToolsLeadSheet::shared().refreshAfterProgressionChange = [] {
        if (auto* sheet = dynamic_cast<QRVMultiSlashStaffViewController*>(QRVLeadSheetAccess::currentIfCreated()))
            sheet->refreshAfterProgressionChange();
    };
    QRVToolsLeadSheet::shared().saveToProgression = [] {
        if (auto* sheet = QRVLeadSheetAccess::currentIfCreated())
            sheet->writeBackToSong();
    };

    // ---- Begin: what the screens of menus, playback, map and instruments
    // ---- ask of other subsystems' screens (down to registerCells' end).
    // The cells and views they ask for by name.
    registerCells();
    // The editor menu's chord-chart cell reaches the song editor, the
    // new-song options and the lead sheet through these.
    QRVSongEditorHooks& songEditor = QRVSongEditorHooks::shared();
    songEditor.editorPanelDelegate = [] {
        return QRVMasterProgressionEditor::sharedMasterProgressionEditor().editorPanelDelegate;
    };
    songEditor.setEditorPanelDelegate = [](QRVEditorPanelDelegate* delegate) {
        QRVMasterProgressionEditor::sharedMasterProgressionEditor().editorPanelDelegate = delegate;
    };
    songEditor.askToSaveThen = [](QObject* owner, std::function<void()> proceed) {
        QRVMasterProgressionEditor::sharedMasterProgressionEditor().askToSaveThen(owner, std::move(proceed));
    };
    songEditor.beginNewProgression = [] {
        QRVMasterProgressionEditor::sharedMasterProgressionEditor().beginNewProgression();
    };
    songEditor.enterEditModeOnCurrentSong = [] {
        QRVMasterProgressionEditor::sharedMasterProgressionEditor().enterEditModeOnCurrentSong();
    };
    songEditor.presentNewProgressionOptions = [](plat::Screen* from, QRVEditorPanelDelegate* delegate) {
        QRVNewProgressionOptionsViewController::present(from, delegate);
    };
}

// The cells that the screens of menus, playback, map and instruments ask for
// by name (QRVCellFiles), each built and told of its delegates as the menu
// that shows it did before it was another subsystem's.
void QRVScreenRegistry::registerCells()
{
    // The map's cells in the map menu: levels and colours report to the
    // menu's delegate; the key cell shows the map's key.
    QRVCellFiles::registerCell(QStringLiteral("QRVMapLevelsTableViewCell"), [](const QRVCellDelegates& delegates) {
        auto* cell = new QRVMapLevelsTableViewCell;
        cell->delegate = delegates.mapChanges;
        return cell;
    });
    QRVCellFiles::registerCell(QStringLiteral("QRVMapKeyTableViewCell"), [] {
        auto* cell = new QRVMapKeyTableViewCell;
        cell->refreshFromMapKey();
        return cell;
    });
    QRVCellFiles::registerCell(QStringLiteral("QRVMapColorsTableViewCell"), [](const QRVCellDelegates& delegates) {
        auto* cell = new QRVMapColorsTableViewCell;
        cell->delegate = delegates.mapChanges;
        return cell;
    });
    // The map-editing cells in the tools menu.
    QRVCellFiles::registerCell(QStringLiteral("QRVMapPositionsTableViewCell"), [](const QRVCellDelegates& delegates) {
        return QRVMapCellsMenuViewController::makeMapEditingCell(0, delegates.mapChanges);
    });
    QRVCellFiles::registerCell(QStringLiteral("QRVCadenceTableViewCell"), [](const QRVCellDelegates& delegates) {
        return QRVMapCellsMenuViewController::makeMapEditingCell(1, delegates.mapChanges);
    });
    // The key chooser of the map's key cell and the transposition cell.
    QRVCellFiles::registerView(QStringLiteral("QRVMapKeyKeyboard"),
                               [](QWidget* parent) { return new QRVMapKeyKeyboard(parent); });
    // The playback's cells in the play-along and global settings menus.
    QRVCellFiles::registerCell(QStringLiteral("QRVMixerTableViewCell"), [] { return new QRVMixerTableViewCell; });
    QRVCellFiles::registerCell(QStringLiteral("QRVPlayerTableViewCell"), [](const QRVCellDelegates& delegates) {
        auto* cell = new QRVPlayerTableViewCell;
        cell->delegate = delegates.mapChanges;
        return cell;
    });
    QRVCellFiles::registerCell(QStringLiteral("QRVInstrumentsSoundTableViewCell"),
                               [] { return new QRVInstrumentsSoundTableViewCell; });
    QRVCellFiles::registerCell(QStringLiteral("QRVMIDIOutSettingsTableViewCell"),
                               [] { return new QRVMIDIOutSettingsTableViewCell; });
    // The menus' map sound cell in the playback's players menu.
    QRVCellFiles::registerCell(QStringLiteral("QRVMapSoundTableViewCell"), [] { return new QRVMapSoundTableViewCell; });
    // The lead sheet's top-or-bottom row in the panels menu.
    QRVCellFiles::registerCell(QStringLiteral("QRVTopBottomPanelTableViewCell"), [](const QRVCellDelegates& delegates) {
        auto* cell = new QRVTopBottomPanelTableViewCell;
        cell->panelDelegate = delegates.panels;
        return cell;
    });
    // The staff menu's cells: the slash staff's display switches, the lead
    // sheet's template list (holding the menu's list) and template editor.
    QRVCellFiles::registerCell(QStringLiteral("QRVStaffPreferencesTableViewCell"),
                               [] { return new QRVStaffPreferencesTableViewCell; });
    QRVCellFiles::registerCell(QStringLiteral("QRVStaffTemplatesTableViewCell"), [](const QRVCellDelegates& delegates) {
        auto* cell = new QRVStaffTemplatesTableViewCell;
        if (delegates.embedList)
            cell->templatesListController =
                delegates.embedList(cell->templatesListContainerView, cell->templatesListController);
        return cell;
    });
    QRVCellFiles::registerCell(QStringLiteral("QRVStaffTemplateEditorTableViewCell"),
                               [](const QRVCellDelegates& delegates) {
                                   auto* cell = new QRVStaffTemplateEditorTableViewCell;
                                   cell->delegate = delegates.staffTemplates;
                                   return cell;
                               });
}
// ---- End: what the screens of menus, playback, map and instruments ask of
// ---- other subsystems' screens.
