#include "Brevant/shell/QRVScreenRegistry.h"

#include "Brevant/map/QRVMapCellsMenuViewController.h"
#include "Brevant/map/QRVMapaViewController.h"
#include "Brevant/menus/QRVStaffMenuContentViewController.h"
#include "Brevant/playback/QRVInversionsViewController.h"
#include "Brevant/playback/QRVLoopPanel.h"
#include "Brevant/playback/QRVPlayersMenuViewController.h"
#include "Brevant/shell/PanelPlaceholderScreen.h"
#include "Brevant/shell/PlaybackCellsMenu.h"
#include "Brevant/shell/QRVAdjustableHorizontalSplitViewController.h"
#include "Brevant/shell/QRVHelpViewController.h"
#include "Brevant/shell/QRVInterfaceFiles.h"
#include "Brevant/shell/QRVMasterViewController.h"
#include "Brevant/shell/SongChordsPlaceholder.h"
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
    {"QRVChordKeyboardViewController", "Chord keyboard"},
    {"QRVScaleKayboardViewController", "Scale keyboard"},
    {"QRVGuitarPanelViewController", "Guitar"},
    {"QRVMapMenuContentViewController", "Map menu"},
    {"QRVInstrumentsPanelMenuContentViewController", "Panels menu"},
    {"QRVToolsMenuContentViewController", "Tools menu"},
    {"QRVStaffMenuContentViewController", "Staff menu"},
    {"QRVEditorViewController", "Song editor"},
    {"QRVGlobalSettingsMenuViewController", "Settings menu"},
    {"VoicingsPlayersCatalogViewController", "Voicing players catalogue"},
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
    registerClass<QRVStaffMenuContentViewController>("QRVStaffMenuContentViewController");
    // Stand-ins until their subsystems exist.
    registerClass<SongChordsPlaceholder>("QRVMultiSlashStaffViewController");
    registerClass<PlaybackCellsMenu>("QRVPlayAlongMenuContentViewController");
    // The map menu holds the map's levels, key and colours cells; with map
    // editing asked for, the tools menu holds the label-position and cadence
    // editor cells.
    QRVInterfaceFiles::registerScreen(QStringLiteral("QRVMapMenuContentViewController"), [] {
        return new QRVMapCellsMenuViewController(QRVMapCellsMenuViewController::Kind::mapCells);
    });
    if (QRVMapCellsMenuViewController::mapEditingRequested())
        QRVInterfaceFiles::registerScreen(QStringLiteral("QRVToolsMenuContentViewController"), [] {
            return new QRVMapCellsMenuViewController(QRVMapCellsMenuViewController::Kind::mapEditing);
        });
    for (const Placeholder& p : kPlaceholders) {
        const QString file = QString::fromLatin1(p.file);
        if (QRVInterfaceFiles::isRegistered(file))
            continue;
        const QString title = QString::fromLatin1(p.title);
        QRVInterfaceFiles::registerScreen(file, [title] { return new PanelPlaceholderScreen(title); });
    }
}
