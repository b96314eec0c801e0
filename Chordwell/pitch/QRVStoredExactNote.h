#pragma once
#include "Chordwell/pitch/QRVStoredNoteName.h"

// A spelled note with its octave: the spelling and the MIDI number.
struct QRVStoredExactNote {
    QRVStoredNoteName snn;
    int midi = 0;

    QRVStoredExactNote() = default;
    QRVStoredExactNote(const QRVStoredNoteName& snn, int midi)
        : snn(snn)
        , midi(midi)
    {
    }

    // midi / 12 (MIDI 60 is octave 5, MIDI 59 octave 4).
    int octave() const;

    // Staff line in diatonic steps, step 0 being the C of MIDI number 0. With
    // `simple` the simplified spelling decides the line.
    int noteLineRelativeToLowestC(bool simple) const;
    // The same line counted from middle C (MIDI 60 is step 0).
    int noteLineRelativeToMiddleC(bool simple) const;

    bool operator==(const QRVStoredExactNote& other) const = default;
};
