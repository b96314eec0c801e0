#pragma once
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_hashtable_t fluid_settings_t;

namespace plat {

// One FluidSynth synthesiser shared by several samplers, as a band on one
// multi-timbral synthesiser: each sampler takes a part of it, sixteen MIDI
// channels and an output group of its own, and every part sends into one
// reverb. The synthesiser runs once per render cycle for all its parts, so a
// band of four costs what one synthesiser playing the same notes costs.
//
// A part's level (its sound gain times its volume) is the synthesiser's gain
// for the loudest part and a channel attenuation in whole centibels below it
// for the others: levels are exact to FluidSynth's 0.1 dB amplitude steps.
class SharedSynthesiser {
public:
    SharedSynthesiser(double sampleRate, int partCount);
    ~SharedSynthesiser();
    SharedSynthesiser(const SharedSynthesiser&) = delete;
    SharedSynthesiser& operator=(const SharedSynthesiser&) = delete;

    fluid_synth_t* synth() const { return fluidSynth; }
    std::recursive_mutex& mutex() const { return lock; }
    int partCount() const { return parts; }
    double sampleRate() const { return rate; }

    // The next free part; -1 when every part is taken.
    int takePart();
    // The synthesiser's MIDI channel of a part's channel 0..15.
    int synthChannel(int part, int channel) const { return channel * parts + part; }

    // The id of the bank file loaded into the synthesiser (once per file);
    // -1 when it cannot be read.
    int loadBank(const QString& path);

    // Level of a part (sound gain times volume, 0..10).
    void setPartLevel(int part, double level);
    double partLevel(int part) const;
    // Whether the part sends into the reverb; the reverb runs while any does.
    void setPartReverb(int part, bool on);
    bool partHasReverb(int part) const;
    // The part whose output carries the reverb's return: the first part that
    // sends into it; -1 when none does.
    int reverbReturnPart() const { return returnPart.load(); }

    // Renders one cycle of all parts (once for a cycle, however many parts
    // ask): each part's dry sound and the shared reverb's return. After the
    // reverb's longest tail without a voice, an idle synthesiser is not run.
    void render(quint64 cycle, int frames);
    const float* dry(int part, int side) const;
    const float* wet(int side) const;
    int activeVoiceCount(int part) const;

private:
    void applyLevels();

    double rate;
    int parts;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* fluidSynth = nullptr;
    mutable std::recursive_mutex lock;
    std::map<QString, int> bankIDs;
    int taken = 0;
    std::vector<double> levels;
    std::vector<bool> reverbSends;
    std::atomic<int> returnPart{-1};
    std::vector<std::vector<float>> dryBuffers; // left and right of each part
    std::vector<float> wetBuffers[4];            // reverb left, right; chorus (off)
    quint64 lastCycle = ~quint64(0);
    int lastFrames = 0;
    // FluidSynth renders blocks of 64 frames and hands out the frames asked
    // for; those of its last block not handed out yet.
    static constexpr int blockFrames = 64;
    int bufferedFrames = 0;
    static constexpr double tailSeconds = 6.0;
    quint64 idleTailFrames = 0;
    quint64 idleFrames = 0;
};

} // namespace plat
