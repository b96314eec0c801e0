#pragma once
#include "Chordwell/pitch/QRVStoredNoteName.h"

#include <vector>

// The spellings of the 50 degrees above one root (pitch class and accidental).
struct QRVStoredDegreeNoteNameFixAccFixRoot {
    int rootMidiMod12 = 0;
    int rootAccID = 0;
    QRVStoredNoteName rootNote;
    std::vector<QRVStoredNoteName> degreeNotes; // by degree index

    QRVStoredDegreeNoteNameFixAccFixRoot() = default;
    QRVStoredDegreeNoteNameFixAccFixRoot(int rootMidiMod12, int rootAccID, const QRVStoredNoteName& rootNote,
                                         std::vector<QRVStoredNoteName> degreeNotes)
        : rootMidiMod12(rootMidiMod12)
        , rootAccID(rootAccID)
        , rootNote(rootNote)
        , degreeNotes(std::move(degreeNotes))
    {
    }
};
