#pragma once

#include <iosfwd>
#include <memory>

namespace plat {

// While one lives, the MIDI libraries keep their diagnostics to themselves:
// RtMidi's warnings on std::cerr, ALSA's library errors and the JACK client
// library's errors and notes. Probing a machine without a MIDI system (no
// ALSA sequencer, no JACK server) would otherwise print ten lines at every
// start for what is simply "no MIDI destinations". What goes wrong later,
// with a port open, is still reported.
class MidiSystemQuiet {
public:
    MidiSystemQuiet();
    ~MidiSystemQuiet();
    MidiSystemQuiet(const MidiSystemQuiet&) = delete;
    MidiSystemQuiet& operator=(const MidiSystemQuiet&) = delete;

private:
    std::streambuf* savedCerr = nullptr;
    std::unique_ptr<std::streambuf> nothing;
    void (*savedJackError)(const char*) = nullptr;
    void (*savedJackInfo)(const char*) = nullptr;
};

} // namespace plat
