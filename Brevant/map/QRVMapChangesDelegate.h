#pragma once
#include <QtGlobal>

// What the map's menus and cells, the play-along menu and the voicing players
// catalogue tell the screen that hosts the map (the main screen) when a
// setting of the map changes. Every requirement has an empty default, so that
// a listener answers only the ones it cares about.
class QRVMapChangesDelegate {
public:
    virtual ~QRVMapChangesDelegate() = default;
    virtual void mapChordColorsChanged() { }
    virtual void mapColorThemeChanged() { }
    virtual void mapLevelChanged() { }
    virtual void mapChordSymbolsChanged() { }
    virtual void mapFontSizeChanged(int index, double widthFactor, double heightFactor) { }
    virtual void mapTemplateChanged(int index) { }
    virtual void showVoicingPlayersCatalog() { }
    virtual void voicingPlayersChanged(int playerIndex) { }
    virtual void cadencesVisibilityChanged() { }
    virtual void progressionFunctionsVisibilityChanged() { }
    // A map function's label moved to a position relative to the map.
    virtual void mapFunctionMoved(qint64 index, double relX, double relY) { }
};
