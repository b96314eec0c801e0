/*
 * Holds the staff notes sounding at one play step and acts on them as a group. It can clear them,
 * highlight them, or collect their MIDI numbers.
 */
#include "Chordwell/notation/QRVPlayNoteSet.h"

#include "Chordwell/notation/QRVNotaStaff.h"

#include <algorithm>

void QRVPlayNoteSet::removeAllNotes()
{
    notesSet.clear();
}

void QRVPlayNoteSet::highlight(bool on)
{
    for (const auto& nota : notesSet)
        nota->highlight(on, 0);
}

std::vector<std::uint8_t> QRVPlayNoteSet::noteSetAsArrayOfUInt8() const
{
    std::vector<std::uint8_t> bytes;
    for (const auto& nota : notesSet)
        if (nota->exactNote)
            bytes.push_back(std::uint8_t(std::clamp(nota->exactNote->midi, 0, 127)));
    return bytes;
}
