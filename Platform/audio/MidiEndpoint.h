#pragma once
#include "Platform/audio/MidiEvent.h"

#include <QString>
#include <memory>

namespace plat {

class MidiIO;
class SamplerInstrument;

// Where a sequence track's events go: the in-process virtual input of a MIDI
// service (its listeners), one of the system's destinations, or straight to a
// sampler. An endpoint made without a target drops events.
class MidiEndpoint {
public:
    enum class Kind { none, virtualInput, destination, sampler };

    MidiEndpoint() = default;
    static MidiEndpoint virtualInput(MidiIO* io);
    static MidiEndpoint destination(MidiIO* io, int index);
    static MidiEndpoint sampler(const std::shared_ptr<SamplerInstrument>& sampler, const QString& name);

    Kind kind() const { return endpointKind; }
    int destinationIndex() const { return index; }
    QString name() const { return endpointName; }
    MidiIO* midiIO() const { return io; }

    // Any thread.
    void deliver(const MidiEvent& event) const;

    bool operator==(const MidiEndpoint& other) const;

private:
    Kind endpointKind = Kind::none;
    MidiIO* io = nullptr;
    int index = -1;
    QString endpointName;
    std::weak_ptr<SamplerInstrument> target;
};

} // namespace plat
