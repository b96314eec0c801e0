#pragma once
#include "Platform/audio/MidiBackEnd.h"
#include "Platform/audio/MidiEvent.h"
#include "Platform/audio/MidiListener.h"

#include <QString>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace plat {

// The MIDI service of one client: an in-process virtual input whose messages
// reach the registered listeners, and the system's destinations, of which the
// client opens the ones it sends to. Listeners are not kept alive by the
// service: a listener that is gone is skipped.
//
// The virtual input is not published to the system: only this process (its
// sequencer tracks) sends to it, so no outside peer can inject notes.
// Listener callbacks run on the thread that delivers the message.
class MidiIO {
public:
    static constexpr quint32 defaultVirtualInputID = 2000000;

    // Without a back end, the system's (RtMidi).
    explicit MidiIO(std::unique_ptr<MidiBackEnd> backEnd = nullptr);
    ~MidiIO();

    void createVirtualInputPort(quint32 uniqueID = defaultVirtualInputID,
                                const QString& name = QStringLiteral("virtual input"));
    quint32 virtualInputUniqueID() const { return inputID; }
    QString virtualInputName() const { return inputName; }

    void addListener(const std::shared_ptr<MidiListener>& listener);
    void removeAllListeners();
    // The listeners still alive.
    std::size_t listenerCount() const;
    // Delivers a message to the listeners of the virtual input (any thread).
    void receiveOnVirtualInput(const MidiEvent& event, double timeOffset = 0.0);

    // The system's destinations.
    int destinationCount() const;
    QString destinationName(int index) const;
    // Opens destination `index` for sending; true when it is open.
    bool openOutput(int index);
    // Closes the open output of that name; the empty name closes every one.
    void closeOutput(const QString& name = {});
    std::vector<int> openOutputIndexes() const;
    // To every open output.
    void sendEvent(const MidiEvent& event);
    // To one destination (opened first when needed); false when it cannot be.
    bool sendEvent(const MidiEvent& event, int destination);

    MidiBackEnd& backEnd() { return *system; }

private:
    std::unique_ptr<MidiBackEnd> system;
    quint32 inputID = 0;
    QString inputName;
    mutable std::mutex listenerMutex;
    std::vector<std::weak_ptr<MidiListener>> listeners;
    mutable std::mutex outputMutex;
    std::set<int> opened;
};

} // namespace plat
