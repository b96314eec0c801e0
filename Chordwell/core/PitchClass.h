#pragma once
#include <QtGlobal>

// The remainder of value by a positive modulus, in 0..modulus-1 also for
// negative values (circular indexes: pitch classes, modes, vector steps).
constexpr qint64 positiveModulo(qint64 value, qint64 modulus)
{
    return ((value % modulus) + modulus) % modulus;
}

// The pitch class (0-11) of a MIDI number or a count of semitones, also for
// negative values, so that it can index the twelve-entry key tables.
constexpr int midiPitchClass(qint64 value)
{
    return int(positiveModulo(value, 12));
}
