#include "Brevant/shell/QRVScreenRegistry.h"

#include "Brevant/instruments/QRVChordKeyboardViewController.h"
#include "Brevant/instruments/QRVGuitarPanelViewController.h"
#include "Brevant/instruments/QRVScaleKayboardViewController.h"
#include "Brevant/leadsheet/LeadSheetPanelPlaceholder.h"
#include "Brevant/leadsheet/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVMapCellsMenuViewController.h"
#include "Brevant/map/QRVMapaViewController.h"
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
#include "Brevant/shell/PanelPlaceholderScreen.h"
#include "Brevant/shell/QRVAdjustableHorizontalSplitViewController.h"
#include "Brevant/shell/QRVHelpViewController.h"
#include "Brevant/shell/QRVInterfaceFiles.h"
#include "Brevant/shell/QRVMasterViewController.h"
#include "Brevant/songs/QRVEditorViewController.h"
#include "Brevant/songs/QRVNewProgressionOptionsViewController.h"
#include "Brevant/songs/QRVProgressionEditorToolBarController.h"
#include "Brevant/songs/QRVProgressionMetaData.h"
#include "Brevant/songs/QRVShareMenuContentViewController.h"
#include "Brevant/songs/QRVSongListTableViewController.h"

namespace {

struct Placeholder {
    const char* file;
    const char* title;
};

// Panels and menus of subsystems still to come, with what they show.
constexpr Placeholder kPlaceholders[] = {
    {"QRVHistoryStaffViewController", "History staff"},
};

template <typename T>
void registerClass(const char* name)
{
    QRVInterfaceFiles::registerScreen(QString::fromLatin1(name), [] { return new T; });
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
    // Song editing: the editor menu, the chord-chart tool panel, the new-song
    // options and the song details.
    registerClass<QRVEditorViewController>("QRVEditorViewController");
    registerClass<QRVProgressionEditorToolBarController>("QRVProgressionEditorToolBarController");
    registerClass<QRVNewProgressionOptionsViewController>("QRVNewProgressionOptionsViewController");
    registerClass<QRVProgressionMetaData>("QRVProgressionMetaData");
    // Stand-ins until their subsystems exist.
    registerClass<LeadSheetPanelPlaceholder>("QRVMultiSlashStaffViewController");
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
        if (auto* sheet = dynamic_cast<LeadSheetPanelPlaceholder*>(QRVLeadSheetAccess::currentIfCreated()))
            sheet->loadCurrentSong();
    };
    QRVToolsLeadSheet::shared().redrawScore = [] {
        if (auto* sheet = dynamic_cast<LeadSheetPanelPlaceholder*>(QRVLeadSheetAccess::currentIfCreated());
            sheet && sheet->multiStaffView)
            sheet->multiStaffView->redrawScore(false, true, true);
    };
    QRVToolsLeadSheet::shared().saveToProgression = [] {
        if (auto* sheet = QRVLeadSheetAccess::currentIfCreated())
            sheet->writeBackToSong();
    };
    for (const Placeholder& p : kPlaceholders) {
        const QString file = QString::fromLatin1(p.file);
        if (QRVInterfaceFiles::isRegistered(file))
            continue;
        const QString title = QString::fromLatin1(p.title);
        QRVInterfaceFiles::registerScreen(file, [title] { return new PanelPlaceholderScreen(title); });
    }
}
