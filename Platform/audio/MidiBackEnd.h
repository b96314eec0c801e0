#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

namespace plat {

// The system side of MIDI output: the list of destinations and sending bytes
// to an opened one. RtMidiBackEnd talks to the system (ALSA or JACK);
// InProcessMidiBackEnd keeps everything in memory for tests.
class MidiBackEnd {
public:
    virtual ~MidiBackEnd() = default;
    virtual int destinationCount() = 0;
    virtual QString destinationName(int index) = 0;
    virtual bool open(int index) = 0;
    virtual void close(int index) = 0;
    virtual bool send(int index, const std::vector<quint8>& bytes) = 0;
};

} // namespace plat
