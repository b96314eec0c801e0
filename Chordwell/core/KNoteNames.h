#pragma once
#include <QString>
#include <array>

// Names of the twelve pitch classes as keys and chord roots, in sharp and flat
// spelling: the spelling service's tables and the settings' key names read
// the same lists. Never instantiated; each list is made once on first use.
struct KNoteNames {
    KNoteNames() = delete;

    static const std::array<QString, 12>& simpleNotesLSACCInSharps();
    static const std::array<QString, 12>& simpleNotesLSACCInFlats();
    // Lower-case key names for the chord font, where U+00FE is the letter b.
    static const std::array<QString, 12>& simpleMinorNotesLSACCInSharps();
    static const std::array<QString, 12>& simpleMinorNotesLSACCInFlats();
};
