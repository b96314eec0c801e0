#pragma once
#include <functional>
#include <memory>

class QRVProgression;

// What the tools menu's cells ask of the lead sheet after they changed the
// loaded song or the target-note and upper-structure settings. The shell
// fills the hooks when it registers the screens; an empty hook does nothing,
// so the cells work on the song model alone (tests, and before the lead
// sheet exists).
struct QRVToolsLeadSheet {
    // Build the whole score again from the loaded song.
    std::function<void()> loadProgression;
    // Draw the score again (target notes and upper structures chosen anew).
    std::function<void()> redrawScore;
    // The loaded song was read again from its file: the sheet, the map and
    // the song's settings follow it.
    std::function<void()> refreshAfterProgressionChange;
    // Write the shown score back into the loaded song before a rebuild.
    std::function<void()> saveToProgression;

    static QRVToolsLeadSheet& shared();

    void callLoadProgression() const;
    void callRedrawScore() const;
    void callSaveToProgression() const;
    // The refresh hook, or a rebuild of the sheet when none is set.
    void callRefreshAfterProgressionChange() const;
    // After a cell changed the loaded song: its chords become the status
    // service's chords on screen, then the score is built again.
    void showChangedSong(const std::shared_ptr<QRVProgression>& song) const;
};
