#include "Chordwell/pitch/QRVGuitarTabNotesArray.h"

#include "Chordwell/pitch/QRVGuitarTabNote.h"

QRVGuitarTabNotesArray::QRVGuitarTabNotesArray(int cualMidi)
    : midi(cualMidi)
{
}
