#pragma once
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <vector>

#include <jack/ringbuffer.h>
#include <jack/types.h>

namespace plat {

// One MIDI output port of a JACK client of its own, connected to one
// destination port. RtMidi's JACK output unregisters its port and frees its
// buffers while its client is still active, so JACK's process thread can use
// them after they are gone (a crash on a loaded machine when an output is
// closed). This output deactivates its client before taking anything away.
// Messages go to the process thread through a lock-free ring buffer, each as
// its size and its bytes in one write, so the thread never sees half of one.
class JackMidiOutput {
public:
    ~JackMidiOutput();
    JackMidiOutput(const JackMidiOutput&) = delete;
    JackMidiOutput& operator=(const JackMidiOutput&) = delete;

    // Null when no JACK server answers, the port cannot be made or the
    // destination ("client:port") cannot be connected. Returns once the
    // server's graph carries the connection, so the first message sent is
    // not written in a cycle where the destination has already read.
    static std::unique_ptr<JackMidiOutput> open(const QString& clientName, const QString& portName,
                                                const QString& destination);

    // False when the message is empty, too long or the buffer is full.
    bool send(const std::vector<quint8>& bytes);

private:
    JackMidiOutput() = default;
    static int process(jack_nframes_t frames, void* arg);

    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    jack_ringbuffer_t* buffer = nullptr;
    bool active = false;
    std::atomic<quint64> cycles{0}; // process cycles run so far
};

} // namespace plat
