#include "Platform/audio/SamplerInstrument.h"

#include "Platform/audio/SoundFontFiles.h"

#include <fluidsynth.h>

#include <algorithm>

namespace plat {

SamplerInstrument::SamplerInstrument(double sampleRate)
{
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    idleTailFrames = quint64(tailSeconds * sampleRate);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.polyphony", 128);
    fluid_settings_setint(settings, "synth.midi-channels", 16);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    synth = new_fluid_synth(settings);
    // No channel is percussion until asked (FluidSynth makes channel 9 one).
    if (synth)
        fluid_synth_set_channel_type(synth, 9, CHANNEL_TYPE_MELODIC);
}

SamplerInstrument::~SamplerInstrument()
{
    if (synth)
        delete_fluid_synth(synth);
    if (settings)
        delete_fluid_settings(settings);
}

bool SamplerInstrument::loadSoundFont(const QString& file, int newProgram, int newBank)
{
    std::lock_guard lock(mutex);
    if (!synth)
        return false;
    // A byte-identical copy of a bank already loaded (by any sampler) is
    // loaded from the same path, so its samples are read and held once.
    const QString source = SoundFontFiles::sharedCopy(file);
    int id;
    auto known = fontIDs.find(source);
    if (known != fontIDs.end()) {
        id = known->second;
    } else {
        id = fluid_synth_sfload(synth, source.toLocal8Bit().constData(), 0);
        if (id == FLUID_FAILED)
            return false;
        fontIDs[source] = id;
    }
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, id);
    if (!font || !fluid_sfont_get_preset(font, newBank, newProgram))
        return false;
    for (int channel = 0; channel < 16; ++channel) {
        if (percussion[channel])
            continue;
        fluid_synth_program_select(synth, channel, id, newBank, newProgram);
    }
    // Percussion channels take the same program from the percussion bank, or
    // its first kit when the bank lacks that one.
    for (int channel = 0; channel < 16; ++channel) {
        if (!percussion[channel])
            continue;
        int kit = fluid_sfont_get_preset(font, 128, newProgram) ? newProgram : 0;
        fluid_synth_program_select(synth, channel, id, 128, kit);
    }
    path = file;
    program = newProgram;
    bank = newBank;
    return true;
}

void SamplerInstrument::setPercussionChannel(int channel, bool isPercussion)
{
    std::lock_guard lock(mutex);
    if (channel < 0 || channel > 15 || !synth)
        return;
    percussion[channel] = isPercussion;
    fluid_synth_set_channel_type(synth, channel, isPercussion ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
}

void SamplerInstrument::setNoteMap(int channel, std::map<int, int> noteToKey)
{
    std::lock_guard lock(mutex);
    if (channel >= 0 && channel < 16)
        noteMaps[channel] = std::move(noteToKey);
}

QString SamplerInstrument::loadedPath() const
{
    std::lock_guard lock(mutex);
    return path;
}

int SamplerInstrument::loadedProgram() const
{
    std::lock_guard lock(mutex);
    return program;
}

int SamplerInstrument::loadedBank() const
{
    std::lock_guard lock(mutex);
    return bank;
}

int SamplerInstrument::mappedKey(int note, int channel) const
{
    const auto& map = noteMaps[channel];
    auto it = map.find(note);
    return it == map.end() ? note : it->second;
}

void SamplerInstrument::setSoundGain(double gain)
{
    std::lock_guard lock(mutex);
    if (synth)
        fluid_synth_set_gain(synth, float(std::clamp(gain, 0.0, 10.0)));
}

double SamplerInstrument::soundGain() const
{
    std::lock_guard lock(mutex);
    return synth ? double(fluid_synth_get_gain(synth)) : 0.0;
}

void SamplerInstrument::setNoteObserver(NoteObserver value)
{
    std::lock_guard lock(mutex);
    observer = std::move(value);
}

bool SamplerInstrument::play(int note, int velocity, int channel)
{
    std::lock_guard lock(mutex);
    if (observer)
        observer(velocity > 0, note, velocity, channel);
    if (!synth || program < 0 || channel < 0 || channel > 15 || note < 0 || note > 127 || velocity < 0 ||
        velocity > 127)
        return false;
    if (velocity == 0) { // a note-on of velocity 0 is a note-off
        fluid_synth_noteoff(synth, channel, mappedKey(note, channel));
        return true;
    }
    return fluid_synth_noteon(synth, channel, mappedKey(note, channel), velocity) == FLUID_OK;
}

bool SamplerInstrument::stop(int note, int channel)
{
    std::lock_guard lock(mutex);
    if (observer)
        observer(false, note, 0, channel);
    if (!synth || channel < 0 || channel > 15 || note < 0 || note > 127)
        return false;
    // Releasing a note that does not sound is harmless.
    fluid_synth_noteoff(synth, channel, mappedKey(note, channel));
    return true;
}

void SamplerInstrument::allNotesOff()
{
    std::lock_guard lock(mutex);
    if (synth)
        fluid_synth_all_notes_off(synth, -1);
}

int SamplerInstrument::activeVoiceCount() const
{
    return synth ? fluid_synth_get_active_voice_count(synth) : 0;
}

void SamplerInstrument::setReverb(bool on, double roomSize, double damping, double width, double level)
{
    std::lock_guard lock(mutex);
    if (!synth)
        return;
    fluid_synth_reverb_on(synth, -1, on ? 1 : 0);
    fluid_synth_set_reverb_group_roomsize(synth, -1, roomSize);
    fluid_synth_set_reverb_group_damp(synth, -1, damping);
    fluid_synth_set_reverb_group_width(synth, -1, width);
    fluid_synth_set_reverb_group_level(synth, -1, level);
}

void SamplerInstrument::process(quint64, int frames, AudioBus& out)
{
    if (!synth)
        return;
    // A synthesiser without voices, once its reverb tail has died away,
    // renders silence: the block stays as the graph zeroed it.
    if (fluid_synth_get_active_voice_count(synth) > 0) {
        idleFrames = 0;
    } else {
        if (idleFrames >= idleTailFrames)
            return;
        idleFrames += quint64(frames);
    }
    float* dry[2] = {out.dryL.data(), out.dryR.data()};
    // Effects buffers: reverb left and right, then chorus (off, dropped).
    float* fx[4] = {out.wetL.data(), out.wetR.data(), nullptr, nullptr};
    fluid_synth_process(synth, frames, 4, fx, 2, dry);
    const float gain = volume.load();
    if (gain != 1.0f) {
        for (auto* v : {&out.dryL, &out.dryR, &out.wetL, &out.wetR})
            for (int i = 0; i < frames; ++i)
                (*v)[std::size_t(i)] *= gain;
    }
}

} // namespace plat
