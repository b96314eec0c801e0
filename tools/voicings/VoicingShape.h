#pragma once
#include <vector>

namespace voicings {

// One voicing shape: its notes as semitones above the chord root, lowest
// first, and its priority in the player's list.
struct Shape {
    std::vector<int> notes;
    int priority = 0;
    bool operator==(const Shape& other) const { return notes == other.notes; }
};

// The pitch classes stacked upward in the given order, each the nearest note
// above the one before; the first lies from 0 to 11.
std::vector<int> stackUp(const std::vector<int>& pitchClasses);
// The close voicing with its n-th note from the top (2 or 3) moved an octave
// down, the notes sorted again.
std::vector<int> dropVoice(const std::vector<int>& closeNotes, int fromTop);
// The close voicing that starts on each of its notes in turn.
std::vector<std::vector<int>> rotations(const std::vector<int>& pitchClasses);
// The notes moved by octaves so that the lowest lies from 0 to 11.
std::vector<int> normalised(std::vector<int> notes);

} // namespace voicings
