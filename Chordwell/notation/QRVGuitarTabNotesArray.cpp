/*
 * Builds the array with only its midi field set from the argument.
 */
#include "Chordwell/notation/QRVGuitarTabNotesArray.h"

#include "Chordwell/notation/QRVGuitarTabNote.h"

QRVGuitarTabNotesArray::QRVGuitarTabNotesArray(int cualMidi)
    : midi(cualMidi)
{
}
