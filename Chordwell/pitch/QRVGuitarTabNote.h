#pragma once
#include <optional>

// One fingerboard position of a six-string guitar: `string` 1 (the highest,
// open E at written MIDI 76) to 6 (the lowest, open E at 52) and `fret`.
// Guitar pitches are written an octave above their sound.
class QRVGuitarTabNote {
public:
    QRVGuitarTabNote() = default;
    QRVGuitarTabNote(int st, int fr);

    int string = 0;
    int fret = 0;

    // Written MIDI number of the position: open string plus fret. A string
    // outside 1 to 6 has no pitch.
    std::optional<int> midi() const;
};
