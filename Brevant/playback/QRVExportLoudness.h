#pragma once
#include "Platform/audio/StandardMidiFile.h"

#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

// The level an exported song sits at in another player. An export's own
// loudness depends on its tempo, its groove, how many instruments play and
// how densely the piano plays (its loudest track is at full channel volume),
// so exported songs would differ by 10 dB from one to the next. Each export
// is measured (its music played offline on the program's bank, as a General
// MIDI player plays it, without effects) and brought down to one target
// loudness with the expression controller of every channel: the channel
// volumes keep the trio's balance, nothing is made louder, nothing clips.
class QRVExportLoudness {
public:
    // RMS loudness every export is brought to, in dBFS of the measuring
    // render (FluidSynth's default gain, as the fluidsynth command plays a
    // file); quieter exports stay as they are. The book's songs measure
    // from -44 dBFS (a jazz ballad, piano and brushes) to -34 dBFS (rock and
    // shuffles): the target sits just above the softest, so that they all
    // end within 3 dB of one another.
    static constexpr double targetDb = -42.0;
    // The measure hears the music's first seconds at this rate: a song's
    // choruses repeat its level, and the rate keeps the sound's body.
    static constexpr double measuredSeconds = 60.0;
    static constexpr double measuringRate = 22050.0;

    // The samples of interleaved audio from the first to just after the last
    // one louder than -60 dBFS: {first, end}, with first >= end for silence.
    static std::pair<std::size_t, std::size_t> musicSpan(const std::vector<float>& interleaved);
    // RMS of interleaved audio over its music, from the first to the last
    // sample louder than -60 dBFS, in dBFS; -200 for silence.
    static double musicRmsDb(const std::vector<float>& interleaved);
    // The contents' measured loudness on that bank (dBFS; -200 when silent
    // or the bank cannot be read).
    static double measuredDb(const plat::StandardMidiFile::Contents& contents, const QString& bankPath);
    // The expression value (controller 11) that brings a song measured at
    // that loudness to the target: 127 at or under it.
    static quint8 expressionFor(double measuredDb);
    // Adds that expression at the start of every track of the contents;
    // the value written.
    static quint8 applyTarget(plat::StandardMidiFile::Contents& contents, const QString& bankPath);
};
