#pragma once
#include "Platform/audio/StandardMidiFile.h"

#include <QString>
#include <vector>

namespace plat {

// The contents of a standard MIDI file played on a sound-font bank, offline,
// as a General MIDI player plays the file: one FluidSynth synthesiser at its
// default settings, channel 10 (9 from 0) percussion, the file's program
// changes and controllers applied in order; its reverb and chorus are off,
// so that what is heard is the file's own sound.
class OfflineMidiRender {
public:
    // Interleaved stereo at that rate, from the file's start to the end of
    // its last note plus a second of release, or its first maxSeconds when
    // that is shorter; empty when the bank cannot be read.
    static std::vector<float> render(const StandardMidiFile::Contents& contents, const QString& bankPath,
                                     double sampleRate, double maxSeconds);
};

} // namespace plat
