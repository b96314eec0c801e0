/*
 * MIDI service that joins an in-process virtual input to system output. Notes delivered to the
 * virtual input go to weakly held listeners, tagged with the ID given to createVirtualInputPort.
 * Output goes through the back end, and this class keeps its own set of opened indexes, so
 * broadcasts and closes only touch those. Listeners and outputs each have their own mutex.
 */
#include "Platform/audio/MidiIO.h"

#include "Platform/audio/RtMidiBackEnd.h"

#include <algorithm>

namespace plat {

MidiIO::MidiIO(std::unique_ptr<MidiBackEnd> backEnd)
    : system(backEnd ? std::move(backEnd) : std::make_unique<RtMidiBackEnd>())
{
}

MidiIO::~MidiIO() = default;

void MidiIO::createVirtualInputPort(quint32 uniqueID, const QString& name)
{
    // Only records the ID and name, which listeners receive and virtual-input endpoints report.
    inputID = uniqueID;
    inputName = name;
}

void MidiIO::addListener(const std::shared_ptr<MidiListener>& listener)
{
    if (!listener)
        return;
    std::lock_guard lock(listenerMutex);
    listeners.push_back(listener);
}

void MidiIO::removeAllListeners()
{
    std::lock_guard lock(listenerMutex);
    listeners.clear();
}

std::size_t MidiIO::listenerCount() const
{
    std::lock_guard lock(listenerMutex);
    // Listeners whose object is gone stay in the list until removeAllListeners, but are not
    // counted.
    return std::size_t(std::count_if(listeners.begin(), listeners.end(), [](const auto& l) { return !l.expired(); }));
}

void MidiIO::receiveOnVirtualInput(const MidiEvent& event, double timeOffset)
{
    // Only note on and note off reach listeners; anything else is dropped.
    if (!event.isNoteOn() && !event.isNoteOff())
        return;
    // Live listeners are copied under the lock and called outside it, so a listener can add
    // listeners or remove them all while it is being called.
    std::vector<std::shared_ptr<MidiListener>> current;
    {
        std::lock_guard lock(listenerMutex);
        for (const auto& l : listeners)
            if (auto alive = l.lock())
                current.push_back(std::move(alive));
    }
    for (const auto& listener : current) {
        if (event.isNoteOn())
            listener->receivedMIDINoteOn(event.data1(), event.data2(), event.channel(), inputID, timeOffset);
        else
            listener->receivedMIDINoteOff(event.data1(), event.data2(), event.channel(), inputID, timeOffset);
    }
}

int MidiIO::destinationCount() const
{
    return system->destinationCount();
}

QString MidiIO::destinationName(int index) const
{
    return system->destinationName(index);
}

bool MidiIO::openOutput(int index)
{
    std::lock_guard lock(outputMutex);
    // The set takes the index only after the back end has opened it.
    if (!system->open(index))
        return false;
    opened.insert(index);
    return true;
}

void MidiIO::closeOutput(const QString& name)
{
    std::lock_guard lock(outputMutex);
    for (auto it = opened.begin(); it != opened.end();) {
        // An empty name closes every open output; otherwise each open output whose current name
        // matches is closed, so outputs with the same name close together.
        if (name.isEmpty() || system->destinationName(*it) == name) {
            system->close(*it);
            it = opened.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<int> MidiIO::openOutputIndexes() const
{
    std::lock_guard lock(outputMutex);
    return {opened.begin(), opened.end()};
}

void MidiIO::sendEvent(const MidiEvent& event)
{
    std::lock_guard lock(outputMutex);
    // Broadcast to every open output; a send that fails at one does not stop the others and is not
    // reported.
    for (int index : opened)
        system->send(index, event.data);
}

bool MidiIO::sendEvent(const MidiEvent& event, int destination)
{
    std::lock_guard lock(outputMutex);
    // Opens the destination on first use, so an endpoint can send without a prior openOutput;
    // returns false when opening fails.
    if (!opened.count(destination)) {
        if (!system->open(destination))
            return false;
        opened.insert(destination);
    }
    return system->send(destination, event.data);
}

} // namespace plat
