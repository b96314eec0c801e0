/*
 * Builds three-byte note messages.
 */
#include "Platform/audio/MidiEvent.h"

namespace plat {

MidiEvent MidiEvent::noteOn(quint8 note, quint8 velocity, quint8 channel)
{
    // Example: note 60, velocity 100 on channel 1 gives 0x91, 60, 100; a channel above 15 keeps
    // only its low four bits, so 17 becomes 1.
    return MidiEvent{{quint8(0x90 | (channel & 0x0F)), quint8(note & 0x7F), quint8(velocity & 0x7F)}};
}

MidiEvent MidiEvent::noteOff(quint8 note, quint8 velocity, quint8 channel)
{
    return MidiEvent{{quint8(0x80 | (channel & 0x0F)), quint8(note & 0x7F), quint8(velocity & 0x7F)}};
}

} // namespace plat
