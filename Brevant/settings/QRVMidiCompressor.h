#pragma once
#include <QtGlobal>

// A velocity compressor: pulls every velocity toward targetMidi by the
// strength c (0 leaves it, 1 makes it the target).
struct QRVMidiCompressor {
    quint8 targetMidi = 100;
    double c = 0.0;

    // v + c x (target - v), truncated toward zero, kept within 0 to 127.
    quint8 compressed(quint8 velocity) const;
};
