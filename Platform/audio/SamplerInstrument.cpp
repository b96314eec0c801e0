/*
 * Gives each sampler a part of a FluidSynth synthesiser. Its sixteen channels map to the
 * synthesiser's channels through synthChannel, and its level and reverb send go to
 * SharedSynthesiser. process copies that part's rendered buffers out. Each call that touches the
 * synthesiser holds the synthesiser's mutex, so loading, note events and settings never
 * interleave. A sampler without a part (part < 0) returns early from each call that would reach
 * the synthesiser.
 */
#include "Platform/audio/SamplerInstrument.h"

#include "Platform/audio/SharedSynthesiser.h"
#include "Platform/audio/SoundFontFiles.h"

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace plat {

SamplerInstrument::SamplerInstrument(double sampleRate)
    : SamplerInstrument(std::make_shared<SharedSynthesiser>(sampleRate, 1))
{
}

// With no synthesiser, part stays -1; takePart also returns -1 once all parts are taken.
SamplerInstrument::SamplerInstrument(std::shared_ptr<SharedSynthesiser> synthesiser)
    : shared(std::move(synthesiser))
    , part(shared ? shared->takePart() : -1)
{
    // Pushes the starting level, 0.5 × 1 = 0.5, to the part.
    applyLevel();
}

SamplerInstrument::~SamplerInstrument()
{
    // Releases the notes on this part's channels so they don't keep sounding in the shared
    // synthesiser.
    allNotesOff();
}

int SamplerInstrument::synthChannel(int channel) const
{
    return shared->synthChannel(part, channel);
}

bool SamplerInstrument::loadSoundFont(const QString& file, int newProgram, int newBank)
{
    if (part < 0)
        return false;
    std::lock_guard lock(shared->mutex());
    fluid_synth_t* synth = shared->synth();
    // A byte-identical copy of a bank already loaded (by any sampler) is
    // loaded from the same path, so its samples are read and held once.
    const int id = shared->loadBank(SoundFontFiles::sharedCopy(file));
    if (id < 0)
        return false;
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, id);
    // Checking the preset before any channel changes keeps the previous selection when the preset
    // is missing; the bank file itself stays loaded.
    if (!font || !fluid_sfont_get_preset(font, newBank, newProgram))
        return false;
    for (int channel = 0; channel < 16; ++channel) {
        if (percussion[channel])
            continue;
        fluid_synth_program_select(synth, synthChannel(channel), id, newBank, newProgram);
    }
    // Percussion channels take the same program from the percussion bank, or
    // its first kit when the bank lacks that one.
    for (int channel = 0; channel < 16; ++channel) {
        if (!percussion[channel])
            continue;
        // For example, program 40 with no kit 40 in bank 128 selects kit 0.
        int kit = fluid_sfont_get_preset(font, 128, newProgram) ? newProgram : 0;
        fluid_synth_program_select(synth, synthChannel(channel), id, 128, kit);
    }
    // These are recorded only after success; a program of 0 or more is what lets play sound notes.
    path = file;
    program = newProgram;
    bank = newBank;
    return true;
}

void SamplerInstrument::setPercussionChannel(int channel, bool isPercussion)
{
    if (channel < 0 || channel > 15 || part < 0)
        return;
    std::lock_guard lock(shared->mutex());
    // The flag also decides which preset the next loadSoundFont selects on this channel.
    percussion[channel] = isPercussion;
    fluid_synth_set_channel_type(shared->synth(), synthChannel(channel),
                                 isPercussion ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
}

void SamplerInstrument::setNoteMap(int channel, std::map<int, int> noteToKey)
{
    if (channel < 0 || channel > 15 || part < 0)
        return;
    std::lock_guard lock(shared->mutex());
    noteMaps[channel] = std::move(noteToKey);
}

QString SamplerInstrument::loadedPath() const
{
    if (part < 0)
        return {};
    std::lock_guard lock(shared->mutex());
    return path;
}

int SamplerInstrument::loadedProgram() const
{
    if (part < 0)
        return -1;
    std::lock_guard lock(shared->mutex());
    return program;
}

int SamplerInstrument::loadedBank() const
{
    if (part < 0)
        return 0;
    std::lock_guard lock(shared->mutex());
    return bank;
}

int SamplerInstrument::mappedKey(int note, int channel) const
{
    // Called under the synthesiser's mutex from play and stop; an unmapped note sounds its own
    // key.
    const auto& map = noteMaps[channel];
    auto it = map.find(note);
    return it == map.end() ? note : it->second;
}

void SamplerInstrument::applyLevel()
{
    // The part's level is the product of the two gains: a sound gain of 0.5 and a volume of 0.8
    // give 0.4.
    if (part >= 0)
        shared->setPartLevel(part, gainOfSound * double(volume.load()));
}

void SamplerInstrument::setSoundGain(double gain)
{
    if (part < 0)
        return;
    std::lock_guard lock(shared->mutex());
    gainOfSound = std::clamp(gain, 0.0, 10.0);
    applyLevel();
}

double SamplerInstrument::soundGain() const
{
    if (part < 0)
        return 0.0;
    std::lock_guard lock(shared->mutex());
    return gainOfSound;
}

void SamplerInstrument::setVolume(double gain)
{
    volume.store(float(gain));
    if (part < 0)
        return;
    std::lock_guard lock(shared->mutex());
    applyLevel();
}

void SamplerInstrument::setNoteObserver(NoteObserver value)
{
    if (part < 0)
        return;
    std::lock_guard lock(shared->mutex());
    observer = std::move(value);
}

bool SamplerInstrument::play(int note, int velocity, int channel)
{
    if (part < 0)
        return false;
    std::lock_guard lock(shared->mutex());
    // The observer is told before validation, so it also sees notes that are then refused.
    if (observer)
        observer(velocity > 0, note, velocity, channel);
    // A program below 0 means no bank has loaded yet.
    if (program < 0 || channel < 0 || channel > 15 || note < 0 || note > 127 || velocity < 0 || velocity > 127)
        return false;
    if (velocity == 0) { // a note-on of velocity 0 is a note-off
        fluid_synth_noteoff(shared->synth(), synthChannel(channel), mappedKey(note, channel));
        return true;
    }
    return fluid_synth_noteon(shared->synth(), synthChannel(channel), mappedKey(note, channel), velocity) == FLUID_OK;
}

bool SamplerInstrument::stop(int note, int channel)
{
    if (part < 0)
        return false;
    std::lock_guard lock(shared->mutex());
    if (observer)
        observer(false, note, 0, channel);
    if (channel < 0 || channel > 15 || note < 0 || note > 127)
        return false;
    // Releasing a note that does not sound is harmless.
    fluid_synth_noteoff(shared->synth(), synthChannel(channel), mappedKey(note, channel));
    return true;
}

void SamplerInstrument::allNotesOff()
{
    if (part < 0)
        return;
    std::lock_guard lock(shared->mutex());
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_all_notes_off(shared->synth(), synthChannel(channel));
}

int SamplerInstrument::activeVoiceCount() const
{
    return part < 0 ? 0 : shared->activeVoiceCount(part);
}

void SamplerInstrument::setReverb(bool on, double roomSize, double damping, double width, double level)
{
    if (part < 0)
        return;
    std::lock_guard lock(shared->mutex());
    fluid_synth_t* synth = shared->synth();
    shared->setPartReverb(part, on);
    // Group -1 addresses every effects group of the synthesiser.
    fluid_synth_set_reverb_group_roomsize(synth, -1, roomSize);
    fluid_synth_set_reverb_group_damp(synth, -1, damping);
    fluid_synth_set_reverb_group_width(synth, -1, width);
    fluid_synth_set_reverb_group_level(synth, -1, level);
}

void SamplerInstrument::process(quint64 cycle, int frames, AudioBus& out)
{
    if (part < 0)
        return;
    // render does nothing when called again with the same cycle and frame count. The first sampler
    // pulled in a cycle therefore renders every part, and the rest only copy.
    shared->render(cycle, frames);
    std::copy_n(shared->dry(part, 0), frames, out.dryL.begin());
    std::copy_n(shared->dry(part, 1), frames, out.dryR.begin());
    // Only the reverb return part carries the shared reverb, so mixing several samplers adds it
    // once; the others send silence on the wet channels.
    if (shared->reverbReturnPart() == part) {
        std::copy_n(shared->wet(0), frames, out.wetL.begin());
        std::copy_n(shared->wet(1), frames, out.wetR.begin());
    } else {
        std::fill_n(out.wetL.begin(), frames, 0.0f);
        std::fill_n(out.wetR.begin(), frames, 0.0f);
    }
}

} // namespace plat
