#include "Chordwell/pitch/QRVStoredExactNote.h"

int QRVStoredExactNote::octave() const
{
    return midi / 12;
}

int QRVStoredExactNote::noteLineRelativeToLowestC(bool simple) const
{
    const int line = simple ? snn.simpleLetterLine : snn.letterLine;
    // "Cb" and "Cbb" sound in the octave below their letter: their C is the
    // one above the octave that holds the MIDI number. The test uses the
    // written spelling also when the simplified one places the note.
    const int lift = (snn.letterSAcc == QLatin1String("Cb") || snn.letterSAcc == QLatin1String("Cbb")) ? 1 : 0;
    return line + 7 * (midi / 12 + lift);
}

int QRVStoredExactNote::noteLineRelativeToMiddleC(bool simple) const
{
    return noteLineRelativeToLowestC(simple) - 35;
}
