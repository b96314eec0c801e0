#include "Platform/audio/SharedSynthesiser.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Past this attenuation (144 dB) FluidSynth sounds nothing.
constexpr double silentCentibels = 1440.0;
// A send offset that takes any preset's reverb send to nothing.
constexpr double noReverbSend = -1000.0;

} // namespace

SharedSynthesiser::SharedSynthesiser(double sampleRate, int partCount)
    : rate(sampleRate)
    , parts(std::clamp(partCount, 1, 16))
    , levels(std::size_t(parts), 0.5)
    , reverbSends(std::size_t(parts), false)
    , dryBuffers(std::size_t(parts) * 2)
{
    idleTailFrames = quint64(tailSeconds * sampleRate);
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    // As the fluidsynth command: 256 voices, its default interpolation.
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setint(settings, "synth.midi-channels", 16 * parts);
    // Channel c sounds in output group c mod parts: a part's channels are
    // part, part + parts, part + 2 parts...
    fluid_settings_setint(settings, "synth.audio-groups", parts);
    fluid_settings_setint(settings, "synth.audio-channels", parts);
    fluid_settings_setint(settings, "synth.effects-groups", 1);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluidSynth = new_fluid_synth(settings);
    // No channel is percussion until a sampler asks (FluidSynth makes every
    // sixteenth channel from the tenth one).
    if (fluidSynth) {
        for (int channel = 0; channel < 16 * parts; ++channel) {
            fluid_synth_set_channel_type(fluidSynth, channel, CHANNEL_TYPE_MELODIC);
            fluid_synth_set_gen(fluidSynth, channel, GEN_REVERBSEND, float(noReverbSend));
        }
    }
    for (auto& buffer : wetBuffers)
        buffer.clear();
}

SharedSynthesiser::~SharedSynthesiser()
{
    if (fluidSynth)
        delete_fluid_synth(fluidSynth);
    if (settings)
        delete_fluid_settings(settings);
}

int SharedSynthesiser::takePart()
{
    std::lock_guard guard(lock);
    return fluidSynth && taken < parts ? taken++ : -1;
}

int SharedSynthesiser::loadBank(const QString& path)
{
    std::lock_guard guard(lock);
    if (!fluidSynth)
        return -1;
    if (auto known = bankIDs.find(path); known != bankIDs.end())
        return known->second;
    const int id = fluid_synth_sfload(fluidSynth, path.toLocal8Bit().constData(), 0);
    if (id == FLUID_FAILED)
        return -1;
    bankIDs[path] = id;
    return id;
}

void SharedSynthesiser::setPartLevel(int part, double level)
{
    std::lock_guard guard(lock);
    if (part < 0 || part >= parts)
        return;
    levels[std::size_t(part)] = std::clamp(level, 0.0, 10.0);
    applyLevels();
}

double SharedSynthesiser::partLevel(int part) const
{
    std::lock_guard guard(lock);
    return part >= 0 && part < parts ? levels[std::size_t(part)] : 0.0;
}

void SharedSynthesiser::applyLevels()
{
    if (!fluidSynth)
        return;
    const double loudest = *std::max_element(levels.begin(), levels.end());
    fluid_synth_set_gain(fluidSynth, float(loudest));
    for (int part = 0; part < parts; ++part) {
        const double level = levels[std::size_t(part)];
        // Whole centibels: FluidSynth reads a voice's attenuation in whole
        // centibels, so a whole offset moves each voice by exactly it.
        const double centibels =
            level > 0.0 && loudest > 0.0 ? std::min(silentCentibels, std::round(200.0 * std::log10(loudest / level)))
                                         : silentCentibels;
        for (int channel = 0; channel < 16; ++channel)
            fluid_synth_set_gen(fluidSynth, synthChannel(part, channel), GEN_ATTENUATION, float(centibels));
    }
}

void SharedSynthesiser::setPartReverb(int part, bool on)
{
    std::lock_guard guard(lock);
    if (part < 0 || part >= parts || !fluidSynth)
        return;
    reverbSends[std::size_t(part)] = on;
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_set_gen(fluidSynth, synthChannel(part, channel), GEN_REVERBSEND, on ? 0.0f : float(noReverbSend));
    const auto first = std::find(reverbSends.begin(), reverbSends.end(), true);
    returnPart.store(first == reverbSends.end() ? -1 : int(first - reverbSends.begin()));
    fluid_synth_reverb_on(fluidSynth, -1, returnPart.load() >= 0 ? 1 : 0);
}

bool SharedSynthesiser::partHasReverb(int part) const
{
    std::lock_guard guard(lock);
    return part >= 0 && part < parts && reverbSends[std::size_t(part)];
}

void SharedSynthesiser::render(quint64 cycle, int frames)
{
    if (cycle == lastCycle && frames == lastFrames)
        return;
    lastCycle = cycle;
    lastFrames = frames;
    for (auto& buffer : dryBuffers) {
        buffer.resize(std::max(buffer.size(), std::size_t(frames)));
        std::fill_n(buffer.begin(), frames, 0.0f);
    }
    for (int side = 0; side < 2; ++side) {
        wetBuffers[side].resize(std::max(wetBuffers[side].size(), std::size_t(frames)));
        std::fill_n(wetBuffers[side].begin(), frames, 0.0f);
    }
    if (!fluidSynth)
        return;
    // A synthesiser without voices, once its reverb tail has died away,
    // renders silence: the buffers stay zero. It skips whole blocks of its
    // own only, so that its blocks keep their edges on the sample clock
    // (where the sequencer's events land).
    if (fluid_synth_get_active_voice_count(fluidSynth) > 0) {
        idleFrames = 0;
    } else if (idleFrames >= idleTailFrames && bufferedFrames == 0 && frames == blockFrames) {
        return;
    } else {
        idleFrames += quint64(frames);
    }
    if (frames > bufferedFrames)
        bufferedFrames += blockFrames * ((frames - bufferedFrames + blockFrames - 1) / blockFrames);
    bufferedFrames -= frames;
    float* out[32];
    for (std::size_t i = 0; i < dryBuffers.size(); ++i)
        out[i] = dryBuffers[i].data();
    // Effects buffers: reverb left and right, then chorus (off, dropped).
    float* fx[4] = {wetBuffers[0].data(), wetBuffers[1].data(), nullptr, nullptr};
    fluid_synth_process(fluidSynth, frames, 4, fx, int(dryBuffers.size()), out);
}

const float* SharedSynthesiser::dry(int part, int side) const
{
    return dryBuffers[std::size_t(part * 2 + side)].data();
}

const float* SharedSynthesiser::wet(int side) const
{
    return wetBuffers[side].data();
}

int SharedSynthesiser::activeVoiceCount(int part) const
{
    if (!fluidSynth || part < 0 || part >= parts)
        return 0;
    std::vector<fluid_voice_t*> voices(512, nullptr);
    fluid_synth_get_voicelist(fluidSynth, voices.data(), int(voices.size()), -1);
    int count = 0;
    for (fluid_voice_t* voice : voices) {
        if (!voice)
            break;
        if (fluid_voice_is_playing(voice) && fluid_voice_get_channel(voice) % parts == part)
            ++count;
    }
    return count;
}

} // namespace plat
