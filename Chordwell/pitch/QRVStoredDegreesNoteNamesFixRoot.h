#pragma once
#include "Chordwell/pitch/QRVStoredDegreeNoteNameFixAccFixRoot.h"

#include <vector>

// The degree spellings above one root pitch class, for the root accidental ids
// -2, -1, 0, 1, 2 in that order.
struct QRVStoredDegreesNoteNamesFixRoot {
    int rootMidiMod12 = 0;
    std::vector<QRVStoredDegreeNoteNameFixAccFixRoot> degreesArrayByAccID;

    QRVStoredDegreesNoteNamesFixRoot() = default;
    QRVStoredDegreesNoteNamesFixRoot(int rootMidiMod12,
                                     std::vector<QRVStoredDegreeNoteNameFixAccFixRoot> degreesArrayByAccID)
        : rootMidiMod12(rootMidiMod12)
        , degreesArrayByAccID(std::move(degreesArrayByAccID))
    {
    }
};
