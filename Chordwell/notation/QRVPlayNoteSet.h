#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class QRVNotaStaff;

// The staff notes that sound at one moment (one horizontal slot of a staff),
// for stepping through a staff, highlighting a step and sending its pitches.
class QRVPlayNoteSet {
public:
    std::vector<std::shared_ptr<QRVNotaStaff>> notesSet;

    void removeAllNotes();
    // Highlights (or restores) every note of the set, in order.
    void highlight(bool on);
    // The MIDI number of each note's main note, one byte each, in set order;
    // notes without a main note are skipped and numbers are kept in 0-127.
    std::vector<std::uint8_t> noteSetAsArrayOfUInt8() const;
};
