#pragma once
#include <QtGlobal>

// A range of MIDI note numbers; both bounds belong to it.
struct QRVMidiRange {
    QRVMidiRange(qint64 minMidi, qint64 maxMidi)
        : minMidi(minMidi)
        , maxMidi(maxMidi)
    {
    }

    qint64 minMidi;
    qint64 maxMidi;

    bool isMidiInRange(qint64 midi) const { return minMidi <= midi && midi <= maxMidi; }
};
