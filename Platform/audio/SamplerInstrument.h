#pragma once
#include "Platform/audio/AudioNode.h"

#include <QString>
#include <atomic>
#include <map>
#include <memory>

namespace plat {

class SharedSynthesiser;

// A sampled instrument: a part of a FluidSynth synthesiser that sounds one
// preset of a sound-font bank on its sixteen channels, with its own gain.
// Channels listed as percussion take the bank's percussion presets. A note
// map per channel may sound another key for a note number (a click on a wood
// block, say). Samplers made on one shared synthesiser render together and
// share its reverb; a sampler made with a sample rate alone has a
// synthesiser of its own.
//
// Loading a bank and playing notes are serialised: a note from the MIDI
// thread never meets a half-loaded bank.
class SamplerInstrument : public AudioNode {
public:
    explicit SamplerInstrument(double sampleRate);
    // A part of that synthesiser; a sampler that finds no free part sounds
    // nothing and loads nothing.
    explicit SamplerInstrument(std::shared_ptr<SharedSynthesiser> synthesiser);
    ~SamplerInstrument() override;
    SamplerInstrument(const SamplerInstrument&) = delete;
    SamplerInstrument& operator=(const SamplerInstrument&) = delete;

    // Loads the bank file (kept loaded while other presets of the same file
    // are chosen) and selects bank/program on every channel. False when the
    // file cannot be read or has no such preset; the previous sound stays.
    bool loadSoundFont(const QString& path, int program, int bank);
    // Percussion channels use bank 128 of the file.
    void setPercussionChannel(int channel, bool isPercussion);
    void setNoteMap(int channel, std::map<int, int> noteToKey);
    QString loadedPath() const;
    int loadedProgram() const;
    int loadedBank() const;

    // Note on and off; false when the synthesiser refuses (nothing loaded,
    // values out of range).
    bool play(int note, int velocity, int channel);
    bool stop(int note, int channel);
    void allNotesOff();
    int activeVoiceCount() const;

    // Level of the loaded sound before the node's gain (as FluidSynth's synth
    // gain, 0.5 at creation): evens out presets recorded at unequal levels.
    void setSoundGain(double gain);
    double soundGain() const;

    // Gain 0..1 of the node.
    void setVolume(double gain);
    double getVolume() const { return volume.load(); }

    // Reverb of this sampler's sound, used by a ReverbNode over it. Samplers
    // of one synthesiser share its reverb (the last settings hold) and its
    // return comes out of the first of them that sends into it.
    void setReverb(bool on, double roomSize, double damping, double width, double level);

    // Sees every note this sampler is asked to play or stop (any thread):
    // monitors and tests.
    using NoteObserver = std::function<void(bool isOn, int note, int velocity, int channel)>;
    void setNoteObserver(NoteObserver observer);

    void forEachSampler(const std::function<void(SamplerInstrument&)>& visit) override { visit(*this); }

protected:
    void process(quint64 cycle, int frames, AudioBus& out) override;

private:
    int mappedKey(int note, int channel) const;
    int synthChannel(int channel) const;
    void applyLevel();

    std::shared_ptr<SharedSynthesiser> shared;
    int part = -1;
    std::atomic<float> volume{1.0f};
    double gainOfSound = 0.5;
    QString path;
    int program = -1;
    int bank = 0;
    bool percussion[16] = {};
    std::map<int, int> noteMaps[16];
    NoteObserver observer;
};

} // namespace plat
