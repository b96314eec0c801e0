#pragma once

// Told by the map and play-along menus (and the voicing players catalogue)
// when a setting of the function map changes; the main screen adopts it.
class QRVMapChangesDelegate {
public:
    virtual ~QRVMapChangesDelegate() = default;
    virtual void mapChordColorsChanged() = 0;
    virtual void mapColorThemeChanged() = 0;
    virtual void mapLevelChanged() = 0;
    virtual void mapChordSymbolsChanged() = 0;
    virtual void mapFontSizeChanged(int index, double widthFactor, double heightFactor) = 0;
    virtual void mapTemplateChanged(int index) = 0;
    virtual void showVoicingPlayersCatalog() = 0;
    virtual void voicingPlayersChanged(int playerIndex) = 0;
    virtual void cadencesVisibilityChanged() = 0;
    virtual void progressionFunctionsVisibilityChanged() = 0;
};
