#pragma once
#include <QtGlobal>

// The pitch class (0-11) of a MIDI number or a count of semitones, also for
// negative values, so that it can index the twelve-entry key tables.
constexpr int midiPitchClass(qint64 value)
{
    return int(((value % 12) + 12) % 12);
}
