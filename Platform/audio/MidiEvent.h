#pragma once
#include <QtGlobal>
#include <vector>

namespace plat {

// One MIDI message as bytes. Only channel voice messages are built here.
struct MidiEvent {
    std::vector<quint8> data;

    // Status 0x90 + channel; note and velocity are cut to 7 bits.
    static MidiEvent noteOn(quint8 note, quint8 velocity, quint8 channel);
    // Status 0x80 + channel.
    static MidiEvent noteOff(quint8 note, quint8 velocity, quint8 channel);

    quint8 status() const { return data.empty() ? 0 : quint8(data[0] & 0xF0); }
    quint8 channel() const { return data.empty() ? 0 : quint8(data[0] & 0x0F); }
    quint8 data1() const { return data.size() > 1 ? data[1] : 0; }
    quint8 data2() const { return data.size() > 2 ? data[2] : 0; }
    bool isNoteOn() const { return data.size() >= 3 && status() == 0x90; }
    bool isNoteOff() const { return data.size() >= 3 && status() == 0x80; }
    bool operator==(const MidiEvent& other) const { return data == other.data; }
};

} // namespace plat
