// What the menu tests share: a map-changes receiver that records every call
// by name, a play/stop receiver that counts, and a fresh playback engine.
#pragma once
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/menus/ui/QRVMenuPlaybackDelegate.h"
#include "brevant/playback/PlaybackTestSupport.h"
#include "brevant/shell/ui/ShellTestSupport.h"

#include <QString>
#include <vector>

namespace menustest {

// Stands in for the map-changes delegate. Each callback appends its own name to calls, and the two
// that take an index append it after a space. A test can then compare the whole sequence at once:
// voicingPlayersChanged(1), for example, records "voicingPlayersChanged 1".
class RecordedMapChanges : public QRVMapChangesDelegate {
public:
    // Holds the calls in arrival order. Repeats are kept, so a callback fired twice appears twice.
    std::vector<QString> calls;
    void mapChordColorsChanged() override { calls.push_back("mapChordColorsChanged"); }
    void mapColorThemeChanged() override { calls.push_back("mapColorThemeChanged"); }
    void mapLevelChanged() override { calls.push_back("mapLevelChanged"); }
    void mapChordSymbolsChanged() override { calls.push_back("mapChordSymbolsChanged"); }
    void mapTemplateChanged(int index) override { calls.push_back(QStringLiteral("mapTemplateChanged %1").arg(index)); }
    void showVoicingPlayersCatalog() override { calls.push_back("showVoicingPlayersCatalog"); }
    void voicingPlayersChanged(int index) override
    {
        calls.push_back(QStringLiteral("voicingPlayersChanged %1").arg(index));
    }
    void cadencesVisibilityChanged() override { calls.push_back("cadencesVisibilityChanged"); }
    void progressionFunctionsVisibilityChanged() override { calls.push_back("progressionFunctionsVisibilityChanged"); }
};

// Stands in for the menu's playback delegate; it only counts calls and plays nothing.
class CountedPlayback : public QRVMenuPlaybackDelegate {
public:
    // Counts togglePlaybackFromMenu calls and starts at zero for each instance.
    int toggles = 0;
    // Counts stopPlaybackOnMainQueue calls.
    int stops = 0;
    void togglePlaybackFromMenu() override { ++toggles; }
    void stopPlaybackOnMainQueue() override { ++stops; }
};

using shelltest::drainMainQueue;

} // namespace menustest
