/*
 * Computes one compressed velocity; a non-finite result, from a non-finite c, returns the input
 * unchanged.
 */
#include "Brevant/settings/QRVMidiCompressor.h"

#include <algorithm>
#include <cmath>

quint8 QRVMidiCompressor::compressed(quint8 velocity) const
{
    const double v = double(velocity) + c * (double(targetMidi) - double(velocity));
    if (!std::isfinite(v))
        return velocity;
    return quint8(std::clamp(std::trunc(v), 0.0, 127.0));
}
