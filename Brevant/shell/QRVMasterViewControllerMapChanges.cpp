// The main screen's answers to changes of the function map's settings. The
// map panel itself is redrawn from the settings it reads; the lead sheet
// recomputes what depends on them.
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/shell/QRVInterfaceFiles.h"
#include "Brevant/shell/QRVLeadSheetAccess.h"
#include "Brevant/shell/QRVMasterControllerManager.h"
#include "Brevant/shell/QRVMasterViewController.h"
#include "Brevant/songs/QRVStatusMaster.h"

namespace {

void redrawOpenMap(QRVMasterViewController& main)
{
    if (plat::Screen* map = main.mapControllerIfOpen())
        map->update();
}

} // namespace

void QRVMasterViewController::mapChordColorsChanged()
{
    redrawOpenMap(*this);
}

void QRVMasterViewController::mapColorThemeChanged()
{
    redrawOpenMap(*this);
}

void QRVMasterViewController::mapLevelChanged()
{
    redrawOpenMap(*this);
}

void QRVMasterViewController::mapChordSymbolsChanged()
{
    redrawOpenMap(*this);
    // The lead sheet redraws its chords in every case.
    if (plat::Screen* sheet = QRVMasterControllerManager::sharedManager().panelController(6))
        sheet->update();
}

void QRVMasterViewController::mapFontSizeChanged(int, double, double)
{
    redrawOpenMap(*this);
}

void QRVMasterViewController::mapTemplateChanged(int index)
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    if (index < 0 || index >= status.mapas.size())
        return;
    if (mapControllerIfOpen()) {
        status.curMapaInt = index;
        redrawOpenMap(*this);
    }
    const auto& indexes = voicingsPairMaster->curPlayersIndexes;
    selectVoicingPlayer(index < int(indexes.size()) ? indexes[size_t(index)] : 0);
}

void QRVMasterViewController::showVoicingPlayersCatalog()
{
    plat::Screen* catalogue = QRVInterfaceFiles::instantiate(QStringLiteral("VoicingsPlayersCatalogViewController"));
    present(catalogue, true);
}

void QRVMasterViewController::voicingPlayersChanged(int playerIndex)
{
    selectVoicingPlayer(playerIndex);
}

void QRVMasterViewController::cadencesVisibilityChanged()
{
    redrawOpenMap(*this);
}

void QRVMasterViewController::progressionFunctionsVisibilityChanged()
{
    redrawOpenMap(*this);
}
