#include "Brevant/shell/ui/QRVScreenRegistry.h"

#include "Brevant/instruments/ui/QRVChordKeyboardViewController.h"
#include "Brevant/instruments/ui/QRVGuitarPanelViewController.h"
#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"
#include "Brevant/instruments/ui/QRVScaleKayboardViewController.h"
#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"
#include "Brevant/leadsheet/QRVPairsGuitarShapeSource.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/map/ui/QRVMapCellsMenuViewController.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/QRVAnalyzerTableViewCell.h"
#include "Brevant/menus/ui/QRVExportTableViewCell.h"
#include "Brevant/menus/ui/QRVGlobalSettingsMenuViewController.h"
#include "Brevant/menus/ui/QRVImportTableViewCell.h"
#include "Brevant/menus/ui/QRVInstrumentsPanelMenuContentViewController.h"
#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"
#include "Brevant/menus/ui/QRVPlayAlongMenuContentViewController.h"
#include "Brevant/menus/ui/QRVPrintTableViewCell.h"
#include "Brevant/menus/ui/QRVStaffMenuContentViewController.h"
#include "Brevant/menus/QRVToolsLeadSheet.h"
#include "Brevant/menus/ui/QRVToolsMenuContentViewController.h"
#include "Brevant/menus/ui/VoicingsPlayersCatalogViewController.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Brevant/playback/ui/QRVLoopPanel.h"
#include "Brevant/playback/ui/QRVPlayersMenuViewController.h"
#include "Brevant/shell/ui/QRVAdjustableHorizontalSplitViewController.h"
#include "Brevant/shell/ui/QRVCellFiles.h"
#include "Brevant/shell/ui/QRVHelpViewController.h"
#include "Brevant/shell/ui/QRVInterfaceFiles.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/slashstaff/ui/QRVHistoryStaffViewController.h"
#include "Brevant/slashstaff/ui/QRVPrintableMultiStaffViewController.h"
#include "Brevant/songs/ui/QRVEditorViewController.h"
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
}
