#pragma once
#include "Platform/audio/MusicDuration.h"

#include <QtGlobal>

namespace plat {

// One note of a sequence track: number, velocity, channel (from 0), start and
// length in beats.
struct MidiNoteData {
    quint8 noteNumber = 0;
    quint8 velocity = 0;
    quint8 channel = 0;
    MusicDuration duration{1.0};
    MusicDuration position{0.0};
};

} // namespace plat
