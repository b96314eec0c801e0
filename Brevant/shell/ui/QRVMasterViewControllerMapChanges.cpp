// The main screen's answers to changes of the function map's settings: each
// updates the open map screen, the lead sheet or the voicing player.
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/VoicingsPlayersCatalogViewController.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/TextLayer.h"

#include <set>

namespace {

// This is the map's image view only when the map panel is open and its screen is a
// QRVMapaViewController. Otherwise it is null, and each handler below then skips its map work.
QRVMapImageView* openMapView(QRVMasterViewController& main)
{
    auto* map = dynamic_cast<QRVMapaViewController*>(main.mapControllerIfOpen());
    return map ? map->mapaImageView.data() : nullptr;
}

// Each label is coloured by its availability flag. A label past the end of isAvailableArray counts
// as unavailable: with 10 labels and 8 flags, labels 8 and 9 take the unavailable colour. Labels
// without a symbol layer are skipped, but the view still repaints.
void recolourLabels(QRVMapImageView& view)
{
    for (size_t i = 0; i < view.mapChordLayersArray.size(); ++i) {
        QRVChordInMap& label = view.mapChordLayersArray[i];
        const bool available = i < view.isAvailableArray.size() && view.isAvailableArray[i];
        if (label.chordSymbolLayer)
            label.chordSymbolLayer->setForegroundColor(label.labelCGColor(available, false));
    }
    view.update();
}

// Repaints whatever screen the shared manager holds under panel ID 6, and does nothing when there
// is none.
void redrawLeadSheet()
{
    if (plat::Screen* sheet = QRVMasterControllerManager::sharedManager().panelController(6))
        sheet->update();
}

} // namespace

// Only an open map is recoloured. With the map closed, this call changes nothing.
void QRVMasterViewController::mapChordColorsChanged()
{
    if (QRVMapImageView* view = openMapView(*this))
        recolourLabels(*view);
}

void QRVMasterViewController::mapColorThemeChanged()
{
    if (auto* map = dynamic_cast<QRVMapaViewController*>(mapControllerIfOpen()))
        map->applyColorTheme();
}

void QRVMasterViewController::mapLevelChanged()
{
    if (auto* map = dynamic_cast<QRVMapaViewController*>(mapControllerIfOpen()))
        map->refreshMap();
}

void QRVMasterViewController::mapChordSymbolsChanged()
{
    if (QRVMapImageView* view = openMapView(*this)) {
        // The loop stops at the shorter of the function data and the label array. With 40
        // functions and 36 labels, only labels 0 to 35 are relabelled.
        const size_t count = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray.size();
        for (size_t i = 0; i < count && i < view->mapChordLayersArray.size(); ++i)
            view->mapChordLayersArray[i].refreshLabel(qint64(i));
        view->update();
    }
    // The lead sheet computes its functions and arrows again in every case.
    if (QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::currentIfCreated())
        sheet->recalculateArrows();
    redrawLeadSheet();
}

// Only the label at index is laid out again. A negative index, or one at or past the label count,
// does nothing.
void QRVMasterViewController::mapFontSizeChanged(int index, double, double)
{
    // The label lays itself out again with its text.
    if (QRVMapImageView* view = openMapView(*this);
        view && index >= 0 && index < int(view->mapChordLayersArray.size())) {
        view->mapChordLayersArray[size_t(index)].refreshLabel(
            view->mapChordLayersArray[size_t(index)].indexInMFCDataArray);
        view->update();
    }
}

// The map screen switches template first, then the player that curPlayersIndexes gives for the
// same index. For example, index 2 with indexes {4, 7, 1} selects player 1, and an index outside
// the list leaves the player unchanged.
void QRVMasterViewController::mapTemplateChanged(int index)
{
    if (auto* map = dynamic_cast<QRVMapaViewController*>(mapControllerIfOpen()))
        map->selectMap(index);
    const auto& indexes = voicingsPairMaster->curPlayersIndexes;
    if (index >= 0 && index < int(indexes.size()))
        selectVoicingPlayer(indexes[size_t(index)]);
}

void QRVMasterViewController::showVoicingPlayersCatalog()
{
    plat::Screen* catalogue = QRVInterfaceFiles::instantiate(QStringLiteral("VoicingsPlayersCatalogViewController"));
    // The catalogue hands a chosen player back here.
    if (auto* players = qobject_cast<VoicingsPlayersCatalogViewController*>(catalogue))
        players->delegate = this;
    present(catalogue, true);
}

void QRVMasterViewController::voicingPlayersChanged(int playerIndex)
{
    selectVoicingPlayer(playerIndex);
}

// The cadences are recomputed only while the map is open. Their layer's opacity then follows the
// mainCadencesAlpha setting.
void QRVMasterViewController::cadencesVisibilityChanged()
{
    QRVMapImageView* view = openMapView(*this);
    if (!view)
        return;
    QRVCadencesMaster::sharedCadencesMaster()->refreshCadences();
    if (view->cadencesLayer)
        view->cadencesLayer->setOpacity(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->mainCadencesAlpha);
    view->update();
}

// A label's hidden state follows one of two rules. If the song's ids are {3, 8}, a label whose
// data entry has originalID 5 hides when hiding is on. When hiding is off, map level 2 hides a
// label of minLevel 3 and shows one of minLevel 2.
void QRVMasterViewController::progressionFunctionsVisibilityChanged()
{
    // Wherever the switch was turned (this bar, the map menu, the map's own
    // button), every "All chords" control shows the same state.
    refreshToggleStates();
    if (auto* map = dynamic_cast<QRVMapaViewController*>(mapControllerIfOpen()))
        map->refreshAllChordsButton();
    QRVMapImageView* view = openMapView(*this);
    if (!view)
        return;
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const auto& functionList = QRVStatusMaster::sharedStatusMaster().curFunctionList;
    const auto& data = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray;
    // The ids of the song's chords: a chord's pivot function when it has one.
    std::set<qint64> songIDs;
    // Null chords are skipped, as is a chord whose chosen function has no stored function.
    // Duplicate ids collapse in the set.
    if (functionList)
        for (const auto& chord : functionList->list) {
            if (!chord)
                continue;
            const auto& function = chord->realPivotF ? chord->realPivotF : chord->realf;
            if (function && function->storedFunction)
                songIDs.insert(function->storedFunction->sMFunction.originalID);
        }
    // The song rule needs both the setting and a function list. Without a list, the level rule
    // applies even when hiding is on.
    const bool bySong = gms->hideFunctionsNotInProgression && functionList;
    for (QRVChordInMap& label : view->mapChordLayersArray) {
        bool hidden;
        if (bySong) {
            const qint64 at = label.indexInMFCDataArray;
            // A label whose index falls outside the data gets id -1, so it hides unless some song
            // chord also has id -1.
            const qint64 id = at >= 0 && at < qint64(data.size()) ? data[size_t(at)].originalID : -1;
            hidden = !songIDs.count(id);
        } else {
            hidden = gms->curMapLevel < label.chordData.minLevel;
        }
        if (label.containerLayer)
            label.containerLayer->setHidden(hidden);
    }
    QRVCadencesMaster::sharedCadencesMaster()->refreshCadences();
    // With hiding on, the view highlights the song's functions. Otherwise every label goes back to
    // its availability colour.
    if (gms->hideFunctionsNotInProgression)
        view->highlightProgressionFunctions(2);
    else
        recolourLabels(*view);
}

void QRVMasterViewController::mapFunctionMoved(qint64 index, double relX, double relY)
{
    // The label moves on the map view; the map data stays as it is.
    QRVMapImageView* view = openMapView(*this);
    if (!view)
        return;
    // Every label that carries this data index moves, not only the first one found.
    for (QRVChordInMap& label : view->mapChordLayersArray)
        if (label.indexInMFCDataArray == index)
            label.moveLabel(relX, relY);
    view->update();
}
