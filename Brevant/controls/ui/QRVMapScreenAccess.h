#pragma once
#include <QtGlobal>
#include <vector>

class QRVChordInMap;
namespace plat {
class Screen;
}

// What the screens of other subsystems (the lead sheet, the history staff,
// the staff preferences, the song editor) ask of the map screen, the panel
// the controller manager holds under ID 5, and of the map view inside it:
// the style map and its redrawing, the chord that plays, and the chord
// labels. Without a map view the view's calls do nothing and chordLabels()
// is null.
class QRVMapScreenAccess {
public:
    virtual ~QRVMapScreenAccess() = default;

    // The screen.
    virtual void selectMap(qint64 at) = 0;
    virtual void refreshMap() = 0;
    virtual void showPlayingFunction(qint64 at, qint64 inversion, bool drawsCadence) = 0;
    // A chord was chosen: its bass goes to the inversions panel.
    virtual void mapChordPlayed(qint64 bassMidiMod12) = 0;

    // The map view: its chord labels (one per map function, in map order),
    // whether a function is available on the map now, the playing sprite,
    // the selected function, the label colours, the song's functions
    // highlighted, and a repaint.
    virtual std::vector<QRVChordInMap>* chordLabels() = 0;
    virtual bool isChordAvailable(qint64 index) const = 0;
    virtual void showPlayingSprite(qint64 atFunctionIndex, qint64 inversion) = 0;
    virtual void selectFunction(qint64 at) = 0;
    virtual void refreshChordColors() = 0;
    virtual void highlightProgressionFunctions(qint64 intervalID) = 0;
    virtual void redrawMapView() = 0;

    // Refreshes the label of map function `index` with the current display
    // settings; false (nothing done) without a map view or for an index the
    // view has no label for.
    bool refreshChordLabel(qint64 index);

    // The map screen's calls when the screen is the map screen, else null.
    // The screens take it from the controller manager (its map field, its
    // panel 5, or the main screen's open map) and use it at once.
    static QRVMapScreenAccess* of(plat::Screen* screen);
};
