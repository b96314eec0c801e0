#pragma once
#include <functional>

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
    // Write the shown score back into the loaded song before a rebuild.
    std::function<void()> saveToProgression;

    static QRVToolsLeadSheet& shared();

    void callLoadProgression() const;
    void callRedrawScore() const;
    void callSaveToProgression() const;
};
