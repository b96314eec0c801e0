/*
 * Hands out the QRVMapScreenAccess for a screen, wrapping a map screen in a forwarder parented to
 * it. The forwarder is found again among the screen's children on later calls, so each screen gets
 * at most one. Most calls pass straight to the map controller. Those on its image view first check
 * the view pointer and, when it is empty, do nothing or answer null or false. refreshChordLabel
 * works only through chordLabels, so it runs on any implementation.
 */
#include "Brevant/shell/ui/QRVMapScreenAccess.h"

#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"

#include <QObject>

namespace {

// Answers the calls for one map screen; a child of that screen, so that it
// lives exactly as long as the screen.
class MapScreenCalls final : public QObject, public QRVMapScreenAccess {
public:
    explicit MapScreenCalls(QRVMapaViewController* map)
        : QObject(map)
        , map(map)
    {
    }

    void selectMap(qint64 at) override { map->selectMap(at); }
    void refreshMap() override { map->refreshMap(); }
    void showPlayingFunction(qint64 at, qint64 inversion, bool drawsCadence) override
    {
        map->showPlayingFunction(at, inversion, drawsCadence);
    }
    void mapChordPlayed(qint64 bassMidiMod12) override { map->mapChordPlayed(bassMidiMod12); }

    std::vector<QRVChordInMap>* chordLabels() override
    {
        // Points at the view's own vector, not a copy, so changes through it reach the drawn
        // labels.
        return map->mapaImageView ? &map->mapaImageView->mapChordLayersArray : nullptr;
    }
    bool isChordAvailable(qint64 index) const override
    {
        const QRVMapImageView* view = map->mapaImageView;
        // Out-of-range indexes answer false instead of reading past the vector, e.g. index 5 or -1
        // with four entries.
        return view && index >= 0 && index < qint64(view->isAvailableArray.size()) &&
            view->isAvailableArray[size_t(index)];
    }
    void showPlayingSprite(qint64 atFunctionIndex, qint64 inversion) override
    {
        if (map->mapaImageView)
            map->mapaImageView->showPlayingSprite(atFunctionIndex, inversion);
    }
    void selectFunction(qint64 at) override
    {
        if (map->mapaImageView)
            map->mapaImageView->selectFunction(at);
    }
    void refreshChordColors() override
    {
        if (map->mapaImageView)
            map->mapaImageView->refreshChordColors();
    }
    void highlightProgressionFunctions(qint64 intervalID) override
    {
        if (map->mapaImageView)
            map->mapaImageView->highlightProgressionFunctions(intervalID);
    }
    void redrawMapView() override
    {
        if (map->mapaImageView)
            map->mapaImageView->update();
    }

private:
    QRVMapaViewController* map;
};

} // namespace

bool QRVMapScreenAccess::refreshChordLabel(qint64 index)
{
    std::vector<QRVChordInMap>* labels = chordLabels();
    // Fails on missing labels or an index outside them, e.g. -1, or 4 with four labels.
    if (!labels || index < 0 || index >= qint64(labels->size()))
        return false;
    (*labels)[size_t(index)].refreshLabel(index);
    return true;
}

QRVMapScreenAccess* QRVMapScreenAccess::of(plat::Screen* screen)
{
    if (auto* own = dynamic_cast<QRVMapScreenAccess*>(screen))
        return own;
    auto* map = dynamic_cast<QRVMapaViewController*>(screen);
    if (!map)
        return nullptr;
    // Reuses the forwarder an earlier call made; only the first call for a screen creates one.
    for (QObject* child : map->QObject::children())
        if (auto* forwarder = dynamic_cast<MapScreenCalls*>(child))
            return forwarder;
    return new MapScreenCalls(map);
}
