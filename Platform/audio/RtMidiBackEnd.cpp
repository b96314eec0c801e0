/*
 * Wraps RtMidi outputs behind the back-end interface. The constructor keeps the first output it
 * can make as a probe that lists destinations. open makes one output per destination, through
 * JackMidiOutput on JACK, and send routes bytes by destination index. RtMidi errors are caught and
 * become 0, an empty name or false. Each public call holds one recursive mutex, so open can ask
 * for the count and a name under the lock it already holds.
 */
#include "Platform/audio/RtMidiBackEnd.h"

#include "Platform/audio/JackMidiOutput.h"
#include "Platform/audio/MidiSystemQuiet.h"

#include <rtmidi/RtMidi.h>

namespace plat {

namespace {
// RtMidi reports errors by throwing unless an error callback is set; warnings
// go to this callback too, so the library stays quiet.
void quietErrors(RtMidiError::Type, const std::string&, void*) { }
} // namespace

std::unique_ptr<RtMidiOut> RtMidiBackEnd::makeOut() const
{
    // A machine without this MIDI system is not an error worth a console line.
    const MidiSystemQuiet quiet;
    // RtMidiOut's constructor throws when the API is not there; that case yields null so the
    // caller can try the next API.
    try {
        auto out = std::make_unique<RtMidiOut>(RtMidi::Api(apiId), client.toStdString());
        out->setErrorCallback(&quietErrors, nullptr);
        return out;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

RtMidiBackEnd::RtMidiBackEnd(const QString& api, const QString& clientName)
    : client(clientName)
{
    std::vector<RtMidi::Api> candidates;
    if (api == QLatin1String("alsa"))
        candidates = {RtMidi::LINUX_ALSA};
    else if (api == QLatin1String("jack"))
        candidates = {RtMidi::UNIX_JACK};
    else
        candidates = {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK};
    for (RtMidi::Api candidate : candidates) {
        // apiId is set before makeOut because makeOut reads it; on success the loop stops with
        // apiId naming the API that worked.
        apiId = int(candidate);
        probe = makeOut();
        if (probe)
            break;
    }
}

RtMidiBackEnd::~RtMidiBackEnd() = default;

int RtMidiBackEnd::destinationCount()
{
    std::lock_guard lock(mutex);
    const MidiSystemQuiet quiet; // JACK connects on the first question
    if (!probe)
        return 0;
    try {
        return int(probe->getPortCount());
    } catch (const RtMidiError&) {
        return 0;
    }
}

QString RtMidiBackEnd::destinationName(int index)
{
    std::lock_guard lock(mutex);
    const MidiSystemQuiet quiet; // JACK connects on the first question
    if (!probe || index < 0)
        return {};
    try {
        return QString::fromStdString(probe->getPortName(unsigned(index)));
    } catch (const RtMidiError&) {
        return {};
    }
}

bool RtMidiBackEnd::open(int index)
{
    std::lock_guard lock(mutex);
    const MidiSystemQuiet quiet; // JACK connects on the first question
    // Opening an index that is already open succeeds without making a second port.
    if (outputs.count(index) || jackOutputs.count(index))
        return true;
    if (index < 0 || index >= destinationCount())
        return false;
    // Under JACK the probe only names the destination; the port is opened by that name through
    // JackMidiOutput.
    if (apiId == int(RtMidi::UNIX_JACK)) {
        auto out = JackMidiOutput::open(client, client + QStringLiteral(" out"), destinationName(index));
        if (!out)
            return false;
        jackOutputs[index] = std::move(out);
        return true;
    }
    auto out = makeOut();
    if (!out)
        return false;
    try {
        out->openPort(unsigned(index), client.toStdString() + " out");
    } catch (const RtMidiError&) {
        return false;
    }
    if (!out->isPortOpen())
        return false;
    outputs[index] = std::move(out);
    return true;
}

void RtMidiBackEnd::close(int index)
{
    std::lock_guard lock(mutex);
    outputs.erase(index);
    jackOutputs.erase(index);
}

bool RtMidiBackEnd::send(int index, const std::vector<quint8>& bytes)
{
    std::lock_guard lock(mutex);
    if (auto jack = jackOutputs.find(index); jack != jackOutputs.end())
        return jack->second->send(bytes);
    auto it = outputs.find(index);
    // Empty messages are refused on the RtMidi path before they reach sendMessage.
    if (it == outputs.end() || bytes.empty())
        return false;
    try {
        it->second->sendMessage(bytes.data(), bytes.size());
    } catch (const RtMidiError&) {
        return false;
    }
    return true;
}

} // namespace plat
