#pragma once
#include <QString>
#include <vector>

// Kinds of upper-structure triads and their chord-symbol suffixes, written in
// the chord font's notation and appended to a spelled root. The kind ids are
// also the values of the application's upper-structure kind switches.
struct KUST {
    static constexpr int nothing = -1;
    static constexpr int majorTriadID = 0;        // 0, 4, 7
    static constexpr int minorTriadID = 1;        // 0, 3, 7
    static constexpr int augmentedTriadID = 2;    // 0, 4, 8
    static constexpr int perfectQuartalID = 3;    // 0, 5, 10
    static constexpr int maj7Sharp4QuartalID = 4; // 0, 6, 11
    static constexpr int maj74QuartalID = 5;      // 0, 5, 11

    // Index = kind id: "", ".", "+", "7sus4" (with the chord font's sus sign),
    // "^7#4", "^74".
    static const std::vector<QString>& chordSymbols();
};
