/*
 * Renders standard MIDI file contents offline. Every track's messages and notes become timed
 * events, stably sorted by time and by kind. A fresh FluidSynth synthesiser then renders 64-frame
 * blocks, applying before each block all events due before that block ends. The result is written
 * interleaved into one float buffer.
 */
#include "Platform/audio/OfflineMidiRender.h"

#include "Platform/audio/SoundFontFiles.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

struct Event {
    double seconds;
    int order; // at one time: controllers and programs, then note-offs, then note-ons
    quint8 status, data1, data2;
};

// The low nibble is the channel and the high nibble the message kind; other kinds are ignored.
void apply(fluid_synth_t* synth, const Event& e)
{
    const int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, e.data1);
        break;
    case 0x90:
        fluid_synth_noteon(synth, channel, e.data1, e.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, e.data1, e.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, e.data1);
        break;
    default:
        break;
    }
}

} // namespace

std::vector<float> OfflineMidiRender::render(const StandardMidiFile::Contents& contents, const QString& bankPath,
                                             double sampleRate, double maxSeconds)
{
    // Tempos under 1 bpm count as 1; 120 bpm gives 0.5 s per beat.
    const double secondsPerBeat = 60.0 / std::max(1.0, contents.tempo);
    std::vector<Event> events;
    double end = 0.0;
    for (const auto& track : contents.tracks) {
        for (const auto& m : track.messages)
            events.push_back({std::max(0.0, m.position) * secondsPerBeat, 0, m.status, m.data1, m.data2});
        for (const auto& n : track.notes) {
            const double on = std::max(0.0, n.position.beats) * secondsPerBeat;
            const double off = on + std::max(0.0, n.duration.beats) * secondsPerBeat;
            const auto channel = quint8(n.channel & 0x0F);
            const auto note = quint8(std::min<int>(n.noteNumber, 127));
            // Velocity is at least 1, since a note-on with velocity 0 acts as a note-off.
            events.push_back({on, 2, quint8(0x90 | channel), note, quint8(std::clamp<int>(n.velocity, 1, 127))});
            // Order 1 sorts it before a note-on at the same time, so a note that ends as the same
            // key restarts is released first.
            events.push_back({off, 1, quint8(0x80 | channel), note, 0});
            end = std::max(end, off);
        }
    }
    // A stable sort keeps the file's order among events of one time and kind.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.seconds < b.seconds || (a.seconds == b.seconds && a.order < b.order);
    });
    // A last note ending at 10 s gives 11 s; with maxSeconds 5 it gives 5 s, and maxSeconds 0
    // means no cap.
    const double seconds = std::min(end + 1.0, maxSeconds > 0.0 ? maxSeconds : end + 1.0);

    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    std::vector<float> audio;
    if (synth && fluid_synth_sfload(synth, SoundFontFiles::sharedCopy(bankPath).toLocal8Bit().constData(), 1) !=
            FLUID_FAILED) {
        const auto frames = std::size_t(std::max(0.0, seconds) * sampleRate);
        audio.assign(frames * 2, 0.0f);
        constexpr std::size_t block = 64;
        std::size_t next = 0;
        for (std::size_t at = 0; at < frames; at += block) {
            // Events inside the block start with it (1.5 ms at 44.1 kHz).
            const double blockEnd = double(at + block) / sampleRate;
            for (; next < events.size() && events[next].seconds < blockEnd; ++next)
                apply(synth, events[next]);
            // The last block may be shorter.
            const int n = int(std::min(block, frames - at));
            // Left starts at offset 0 and right at offset 1, each with stride 2, so the output is
            // interleaved.
            fluid_synth_write_float(synth, n, audio.data() + 2 * at, 0, 2, audio.data() + 2 * at, 1, 2);
        }
    }
    if (synth)
        delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return audio;
}

} // namespace plat
