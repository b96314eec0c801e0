/*
 * Fills the name-to-factory table that QRVInterfaceFiles::instantiate reads, so screens can be
 * created from a name string. It also wires hooks through which other parts reach the lead sheet:
 * its guitar shapes, its MIDI export, and its rebuild, redraw and write-back. registerScreens must
 * run before any screen is instantiated by name or any hook is used. The hooks look the lead sheet
 * up at each call, so they follow whichever sheet is current and do nothing until one exists.
 */
#include "Brevant/shell/QRVScreenRegistry.h"

#include "Brevant/instruments/QRVChordKeyboardViewController.h"
#include "Brevant/instruments/QRVGuitarPanelViewController.h"
#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"
#include "Brevant/instruments/QRVScaleKayboardViewController.h"
#include "Brevant/leadsheet/QRVMultiSlashStaffViewController.h"
#include "Brevant/leadsheet/QRVPairsGuitarShapeSource.h"
#include "Brevant/leadsheet/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVMapCellsMenuViewController.h"
#include "Brevant/map/QRVMapaViewController.h"
#include "Brevant/menus/QRVExportTableViewCell.h"
#include "Brevant/menus/QRVGlobalSettingsMenuViewController.h"
#include "Brevant/menus/QRVInstrumentsPanelMenuContentViewController.h"
#include "Brevant/menus/QRVMapMenuContentViewController.h"
#include "Brevant/menus/QRVPlayAlongMenuContentViewController.h"
#include "Brevant/menus/QRVStaffMenuContentViewController.h"
#include "Brevant/menus/QRVToolsLeadSheet.h"
#include "Brevant/menus/QRVToolsMenuContentViewController.h"
#include "Brevant/menus/VoicingsPlayersCatalogViewController.h"
#include "Brevant/playback/QRVInversionsViewController.h"
#include "Brevant/playback/QRVLoopPanel.h"
#include "Brevant/playback/QRVPlayersMenuViewController.h"
#include "Brevant/shell/QRVAdjustableHorizontalSplitViewController.h"
#include "Brevant/shell/QRVHelpViewController.h"
#include "Brevant/shell/QRVInterfaceFiles.h"
#include "Brevant/shell/QRVMasterViewController.h"
#include "Brevant/slashstaff/QRVHistoryStaffViewController.h"
#include "Brevant/slashstaff/QRVPrintableMultiStaffViewController.h"
#include "Brevant/songs/QRVEditorViewController.h"
#include "Brevant/songs/QRVNewProgressionOptionsViewController.h"
#include "Brevant/songs/QRVProgressionEditorToolBarController.h"
#include "Brevant/songs/QRVProgressionMetaData.h"
#include "Brevant/songs/QRVShareMenuContentViewController.h"
#include "Brevant/songs/QRVSongListTableViewController.h"

namespace {

template <typename T>
void registerClass(const char* name)
{
    // Each call of the registered factory builds a fresh T with its default constructor; nothing
    // is shared between calls.
    QRVInterfaceFiles::registerScreen(QString::fromLatin1(name), [] { return new T; });
}

} // namespace

void QRVScreenRegistry::registerScreens()
{
    // The map screen registers itself through its own function rather than through registerClass.
    QRVMapaViewController::registerInterfaceFile();
    registerClass<QRVMasterViewController>("QRVMasterViewController");
    // The _IPhone name builds the same class as the plain name, so either name gives the same kind
    // of screen.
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
        // When no lead sheet has been created yet, or the current one is not a multi-slash staff
        // controller, nothing is exported and the exporter answers nullopt.
        auto* sheet = dynamic_cast<QRVMultiSlashStaffViewController*>(QRVLeadSheetAccess::currentIfCreated());
        return sheet ? sheet->exportMidiFile(wholeArrangement, name) : std::nullopt;
    });
    // Song editing: the editor menu, the chord-chart tool panel, the new-song
    // options and the song details.
    registerClass<QRVEditorViewController>("QRVEditorViewController");
    registerClass<QRVProgressionEditorToolBarController>("QRVProgressionEditorToolBarController");
    registerClass<QRVNewProgressionOptionsViewController>("QRVNewProgressionOptionsViewController");
    registerClass<QRVProgressionMetaData>("QRVProgressionMetaData");
    registerClass<QRVPlayAlongMenuContentViewController>("QRVPlayAlongMenuContentViewController");
    registerClass<QRVMapMenuContentViewController>("QRVMapMenuContentViewController");
    registerClass<QRVGlobalSettingsMenuViewController>("QRVGlobalSettingsMenuViewController");
    // The main screen instantiates this name when it shows the voicing players catalogue.
    registerClass<VoicingsPlayersCatalogViewController>("VoicingsPlayersCatalogViewController");
    // The tools menu (with map editing asked for, the map's editor cells
    // follow its four rows).
    registerClass<QRVToolsMenuContentViewController>("QRVToolsMenuContentViewController");
    // The tools menu's cells rebuild, redraw or write back the lead sheet
    // after they changed the loaded song or its display settings.
    QRVToolsLeadSheet::shared().loadProgression = [] {
        // Acts only when the sheet has its staff view: the progression is reloaded first, then the
        // loop highlight is drawn over it.
        if (auto* sheet = dynamic_cast<QRVMultiSlashStaffViewController*>(QRVLeadSheetAccess::currentIfCreated());
            sheet && sheet->multiStaffView) {
            sheet->multiStaffView->loadProgression();
            sheet->multiStaffView->updateLoopHighlight();
        }
    };
    // Redraws with the fixed flags below; a sheet without a staff view is left alone.
    QRVToolsLeadSheet::shared().redrawScore = [] {
        if (auto* sheet = dynamic_cast<QRVMultiSlashStaffViewController*>(QRVLeadSheetAccess::currentIfCreated());
            sheet && sheet->multiStaffView)
            sheet->multiStaffView->redrawScore(false, true, true);
    };
    QRVToolsLeadSheet::shared().refreshAfterProgressionChange = [] {
        // Unlike the two hooks above, this one needs no staff view, only a sheet of the right
        // type.
        if (auto* sheet = dynamic_cast<QRVMultiSlashStaffViewController*>(QRVLeadSheetAccess::currentIfCreated()))
            sheet->refreshAfterProgressionChange();
    };
    QRVToolsLeadSheet::shared().saveToProgression = [] {
        // Write-back takes any created lead sheet through the pointer as returned, without the
        // cast the other hooks need.
        if (auto* sheet = QRVLeadSheetAccess::currentIfCreated())
            sheet->writeBackToSong();
    };
}
