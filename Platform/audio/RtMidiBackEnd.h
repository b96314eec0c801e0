#pragma once
#include "Platform/audio/MidiBackEnd.h"

#include <map>
#include <memory>
#include <mutex>

class RtMidiOut;

namespace plat {

class JackMidiOutput;

// MIDI destinations of the system through RtMidi. Which API: "alsa", "jack"
// or empty for the first that works (ALSA, then JACK). A machine without a
// MIDI system simply has no destinations; nothing throws past this class.
class RtMidiBackEnd : public MidiBackEnd {
public:
    explicit RtMidiBackEnd(const QString& api = {}, const QString& clientName = QStringLiteral("MIDI client"));
    ~RtMidiBackEnd() override;

    int destinationCount() override;
    QString destinationName(int index) override;
    bool open(int index) override;
    void close(int index) override;
    bool send(int index, const std::vector<quint8>& bytes) override;

    // The name the client shows to the system's MIDI ports.
    QString clientName() const { return client; }
    // True when a MIDI system answered.
    bool isAvailable() const { return probe != nullptr; }

private:
    std::unique_ptr<RtMidiOut> makeOut() const;

    int apiId = 0;
    QString client;
    std::recursive_mutex mutex;
    std::unique_ptr<RtMidiOut> probe;                  // lists the destinations
    std::map<int, std::unique_ptr<RtMidiOut>> outputs; // one per opened ALSA destination
    // On JACK, RtMidi only lists the destinations: its output's teardown
    // races JACK's process thread, so opened ports are our own.
    std::map<int, std::unique_ptr<JackMidiOutput>> jackOutputs;
};

} // namespace plat
