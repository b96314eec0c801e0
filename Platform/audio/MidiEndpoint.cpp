/*
 * Value type naming where an event goes: the factories set the kind and the fields that kind uses,
 * and deliver switches on the kind to forward the event. A sampler is held weakly, so an endpoint
 * never keeps one alive and drops events once it is gone.
 */
#include "Platform/audio/MidiEndpoint.h"

#include "Platform/audio/MidiIO.h"
#include "Platform/audio/SamplerInstrument.h"

namespace plat {

MidiEndpoint MidiEndpoint::virtualInput(MidiIO* io)
{
    MidiEndpoint e;
    e.endpointKind = Kind::virtualInput;
    e.io = io;
    // The name is read once, at creation; a null io gives an empty name.
    e.endpointName = io ? io->virtualInputName() : QString();
    return e;
}

MidiEndpoint MidiEndpoint::destination(MidiIO* io, int index)
{
    MidiEndpoint e;
    e.endpointKind = Kind::destination;
    e.io = io;
    e.index = index;
    e.endpointName = io ? io->destinationName(index) : QString();
    return e;
}

MidiEndpoint MidiEndpoint::sampler(const std::shared_ptr<SamplerInstrument>& sampler, const QString& name)
{
    MidiEndpoint e;
    e.endpointKind = Kind::sampler;
    e.endpointName = name;
    e.target = sampler;
    return e;
}

void MidiEndpoint::deliver(const MidiEvent& event) const
{
    switch (endpointKind) {
    case Kind::none:
        return;
    case Kind::virtualInput:
        if (io)
            io->receiveOnVirtualInput(event);
        return;
    case Kind::destination:
        // Uses MidiIO's per-destination send, which opens the destination on first use.
        if (io)
            io->sendEvent(event, index);
        return;
    case Kind::sampler:
        if (auto s = target.lock()) {
            // A sampler only gets notes: other messages are dropped, and a note-off's velocity is
            // not passed on.
            if (event.isNoteOn())
                s->play(event.data1(), event.data2(), event.channel());
            else if (event.isNoteOff())
                s->stop(event.data1(), event.channel());
        }
        return;
    }
}

bool MidiEndpoint::operator==(const MidiEndpoint& other) const
{
    // The name is not compared. Sampler targets compare by the object they point to, so two
    // sampler endpoints whose samplers are both gone compare equal.
    return endpointKind == other.endpointKind && io == other.io && index == other.index &&
        target.lock() == other.target.lock();
}

} // namespace plat
