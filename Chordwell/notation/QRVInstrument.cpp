/*
 * Maps each clef to its staff's MIDI span and narrows an instrument's written range, either by
 * staff zone or by a range chosen by the user.
 */
#include "Chordwell/notation/QRVInstrument.h"

#include "Chordwell/core/KStaff.h"

#include <algorithm>

QRVMidiRange QRVInstrument::staffRange(qint64 clef)
{
    switch (clef) {
    case KStaff::clefBass:
        return {43, 57};
    case KStaff::clefAlto:
        return {53, 67};
    case KStaff::clefTenor:
        return {50, 64};
    default:
        return {64, 77};
    }
}

QRVMidiRange QRVInstrument::rangeByZone(qint64 zona) const
{
    const QRVMidiRange staff = staffRange(clef);
    qint64 low = range.minMidi;
    qint64 high = range.maxMidi;
    switch (zona) {
    case zoneStaff:
        return staff;
    case zoneAboveStaff:
        low = staff.maxMidi;
        break;
    case zoneBelowStaff:
        high = staff.minMidi;
        break;
    default:
        break;
    }
    // Example: a treble instrument with range 60 to 67 asked for zone 2 gets low 77 (the staff's
    // top line) and high 67, so the result is {67, 67}.
    if (high < low)
        return {high, high};
    return {low, high};
}

QRVMidiRange QRVInstrument::userFixedRange(const QRVMidiRange& uRange) const
{
    return {std::max(uRange.minMidi, range.minMidi), std::min(uRange.maxMidi, range.maxMidi)};
}
