#pragma once
#include <QtGlobal>

namespace plat {

// Receives the note messages that reach a MIDI input. Callbacks come on the
// thread that delivers MIDI (the audio thread for sequenced events), never
// assumed to be the main thread. Messages other than notes are not passed on.
class MidiListener {
public:
    virtual ~MidiListener() = default;
    virtual void receivedMIDINoteOn(quint8 noteNumber, quint8 velocity, quint8 channel, quint32 portID,
                                    double timeOffset) = 0;
    virtual void receivedMIDINoteOff(quint8 noteNumber, quint8 velocity, quint8 channel, quint32 portID,
                                     double timeOffset) = 0;
};

} // namespace plat
