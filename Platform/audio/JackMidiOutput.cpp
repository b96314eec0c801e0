#include "Platform/audio/JackMidiOutput.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <QDeadlineTimer>
#include <QThread>

#include <cstring>

namespace plat {

namespace {
// Room for a few seconds of dense playing; a message is at most a short
// system-exclusive one.
constexpr size_t bufferBytes = 64 * 1024;
constexpr quint32 longestMessage = 1024;
} // namespace

std::unique_ptr<JackMidiOutput> JackMidiOutput::open(const QString& clientName, const QString& portName,
                                                     const QString& destination)
{
    std::unique_ptr<JackMidiOutput> out(new JackMidiOutput);
    out->client = jack_client_open(clientName.toUtf8().constData(), JackNoStartServer, nullptr);
    if (!out->client)
        return nullptr;
    out->buffer = jack_ringbuffer_create(bufferBytes);
    if (!out->buffer)
        return nullptr;
    // The port and the callback exist before the client runs.
    out->port = jack_port_register(out->client, portName.toUtf8().constData(), JACK_DEFAULT_MIDI_TYPE,
                                   JackPortIsOutput, 0);
    if (!out->port || jack_set_process_callback(out->client, &JackMidiOutput::process, out.get()) != 0)
        return nullptr;
    if (jack_activate(out->client) != 0)
        return nullptr;
    out->active = true;
    if (jack_connect(out->client, jack_port_name(out->port), destination.toUtf8().constData()) != 0)
        return nullptr;
    // A new connection takes effect at a cycle boundary; two whole cycles of
    // our own after it, the destination reads what we write in the same
    // cycle. A stalled server does not hold the caller for long.
    const quint64 connectedAt = out->cycles.load();
    QDeadlineTimer deadline(500);
    while (out->cycles.load() < connectedAt + 2 && !deadline.hasExpired())
        QThread::msleep(1);
    return out;
}

JackMidiOutput::~JackMidiOutput()
{
    // Stop the process thread first: after jack_deactivate returns it no
    // longer runs, so the port and the buffer can go.
    if (client && active)
        jack_deactivate(client);
    if (client && port)
        jack_port_unregister(client, port);
    if (client)
        jack_client_close(client);
    if (buffer)
        jack_ringbuffer_free(buffer);
}

bool JackMidiOutput::send(const std::vector<quint8>& bytes)
{
    const auto size = quint32(bytes.size());
    if (size == 0 || size > longestMessage)
        return false;
    if (jack_ringbuffer_write_space(buffer) < sizeof(size) + size)
        return false;
    // One writer (the sender) and one reader (the process thread): the
    // record is copied in before the write pointer moves, so the reader sees
    // a size only together with its bytes.
    char record[sizeof(size) + longestMessage];
    std::memcpy(record, &size, sizeof(size));
    std::memcpy(record + sizeof(size), bytes.data(), size);
    jack_ringbuffer_write(buffer, record, sizeof(size) + size);
    return true;
}

int JackMidiOutput::process(jack_nframes_t frames, void* arg)
{
    auto* self = static_cast<JackMidiOutput*>(arg);
    self->cycles.fetch_add(1, std::memory_order_relaxed);
    void* out = jack_port_get_buffer(self->port, frames);
    if (!out)
        return 0;
    jack_midi_clear_buffer(out);
    quint32 size = 0;
    while (jack_ringbuffer_read_space(self->buffer) >= sizeof(size)) {
        jack_ringbuffer_peek(self->buffer, reinterpret_cast<char*>(&size), sizeof(size));
        jack_ringbuffer_read_advance(self->buffer, sizeof(size));
        jack_midi_data_t* event = jack_midi_event_reserve(out, 0, size);
        if (event)
            jack_ringbuffer_read(self->buffer, reinterpret_cast<char*>(event), size);
        else // no room left in this cycle's buffer: the message is dropped
            jack_ringbuffer_read_advance(self->buffer, size);
    }
    return 0;
}

} // namespace plat
