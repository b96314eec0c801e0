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

// Low-interval limits of the piano: no two notes a second apart with the
// lower one below C3, no two notes a third apart with the lower one below A2.
constexpr int kLowestSecond = 48;
constexpr int kLowestThird = 45;
// Whether two notes (MIDI numbers, lower first) are too close for their register.
bool tooCloseForRegister(int lower, int upper);
// The shape opened where it would sound muddy when its lowest note lies on
// `lowestNote` (the lowest place the voicing can take): the upper note of each
// pair that is too close moves up an octave (or goes, when that octave is
// already held) until no pair is too close. The lowest note stays.
std::vector<int> openedForRegister(std::vector<int> notes, int lowestNote);

} // namespace voicings
