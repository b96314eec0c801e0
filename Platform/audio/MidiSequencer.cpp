/*
 * Plays the tracks through the engine's FluidSynth sequencer by turning beats into sequencer
 * milliseconds. The engine calls scheduleAhead at every audio block. It queues note-on and
 * note-off pairs up to a short look-ahead, each to a FluidSynth client that belongs to one track.
 * FluidSynth hands them back through fluidCallback to deliver, which passes them to the track's
 * endpoint and counts the notes sounding. Timing is a segment (start ms, start beat, tempo)
 * guarded by stateMutex. Changing tempo or time while playing cancels the queued events, silences
 * sounding notes and starts a new segment. routingMutex separately guards clients and sounding
 * counts for the audio-thread side.
 */
#include "Platform/audio/MidiSequencer.h"

#include "Platform/audio/SoundEngine.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// scheduleAhead queues every note that starts before the block time plus this many milliseconds.
constexpr double lookAheadMs = 120.0;
// Shorter sequences never loop, which keeps fmod from dividing by zero and the wrap in
// scheduleAhead from spinning.
constexpr double minimumLoopBeats = 0.01;
} // namespace

// Its address is the data FluidSynth passes back to fluidCallback, so it sits behind a unique_ptr
// and keeps that address while registered. The weak track lets deliver drop events for a track
// that is gone.
struct MidiSequencer::Client {
    MidiSequencer* owner;
    std::weak_ptr<SequenceTrack> track;
    int fluidID = -1;
};

// The hook is added only when the engine has a sequencer; otherwise hookID stays 0 and nothing is
// ever scheduled.
MidiSequencer::MidiSequencer(SoundEngine* soundEngine)
    : engine(soundEngine)
{
    if (engine && engine->sequencer())
        hookID = engine->addBlockHook([this](unsigned int nowMs) { scheduleAhead(nowMs); });
}

MidiSequencer::~MidiSequencer()
{
    // The hook goes first so scheduleAhead cannot run during the rest of destruction.
    if (engine && hookID)
        engine->removeBlockHook(hookID);
    stop();
    if (engine && engine->sequencer()) {
        std::map<const SequenceTrack*, std::unique_ptr<Client>> owned;
        {
            std::lock_guard lock(routingMutex);
            // Clients are swapped out under the lock so FluidSynth is called without routingMutex
            // held.
            owned.swap(clients);
        }
        // No event may reach a client once it is gone.
        for (auto& [key, client] : owned) {
            // Queued events are removed before the client is unregistered, so none fires into a
            // freed Client.
            fluid_sequencer_remove_events(engine->sequencer(), -1, fluid_seq_id_t(client->fluidID), -1);
            fluid_sequencer_unregister_client(engine->sequencer(), fluid_seq_id_t(client->fluidID));
        }
    }
}

std::shared_ptr<SequenceTrack> MidiSequencer::newTrack(const QString& name)
{
    std::lock_guard lock(stateMutex);
    auto track = std::make_shared<SequenceTrack>(name);
    trackList.push_back(track);
    return track;
}

std::shared_ptr<SequenceTrack> MidiSequencer::createDetachedTrack()
{
    return std::make_shared<SequenceTrack>(QStringLiteral("Unnamed"));
}

int MidiSequencer::trackCount() const
{
    std::lock_guard lock(stateMutex);
    return int(trackList.size());
}

std::shared_ptr<SequenceTrack> MidiSequencer::track(int number) const
{
    std::lock_guard lock(stateMutex);
    // Out of range gives nullptr.
    return number >= 0 && number < int(trackList.size()) ? trackList[std::size_t(number)] : nullptr;
}

std::vector<std::shared_ptr<SequenceTrack>> MidiSequencer::tracks() const
{
    std::lock_guard lock(stateMutex);
    return trackList;
}

bool MidiSequencer::deleteTrack(int number)
{
    std::lock_guard lock(stateMutex);
    if (number < 0 || number >= int(trackList.size()))
        return false;
    // Later tracks move down one number. The track's FluidSynth client stays; deliver drops its
    // events once the track expires.
    trackList.erase(trackList.begin() + number);
    return true;
}

double MidiSequencer::length() const
{
    std::lock_guard lock(stateMutex);
    double result = 0.0;
    for (const auto& t : trackList)
        result = std::max(result, t->length());
    return result;
}

void MidiSequencer::setLength(double beats)
{
    std::lock_guard lock(stateMutex);
    for (const auto& t : trackList)
        t->setLength(beats);
}

void MidiSequencer::clearRange(double startBeats, double durationBeats)
{
    std::lock_guard lock(stateMutex);
    for (const auto& t : trackList)
        t->clearRange(MusicDuration(startBeats), MusicDuration(durationBeats));
}

double MidiSequencer::tempo() const
{
    std::lock_guard lock(stateMutex);
    return bpm;
}

void MidiSequencer::setTempo(double beatsPerMinute)
{
    std::lock_guard lock(stateMutex);
    // The negated test also rejects NaN.
    if (!(beatsPerMinute > 0.0))
        return;
    if (playing && engine) {
        const double now = engine->sequencerTimeMs();
        // The position is taken at the old tempo and the new segment starts there, so playback
        // goes on from the same beat. At 120 bpm from (0 ms, beat 0), a change to 60 at 1000 ms
        // starts at beat 2, and 2000 ms is then beat 3.
        const double here = positionAt(now);
        cancelScheduled();
        releaseSounding();
        bpm = beatsPerMinute;
        segmentStartMs = now;
        segmentStartBeat = here;
        scheduledBeat = here;
        return;
    }
    bpm = beatsPerMinute;
}

void MidiSequencer::enableLooping()
{
    std::lock_guard lock(stateMutex);
    looping = true;
}

void MidiSequencer::disableLooping()
{
    std::lock_guard lock(stateMutex);
    looping = false;
}

bool MidiSequencer::isLooping() const
{
    std::lock_guard lock(stateMutex);
    return looping;
}

void MidiSequencer::play()
{
    std::lock_guard lock(stateMutex);
    if (playing)
        return;
    playing = true;
    segmentStartMs = engine ? engine->sequencerTimeMs() : 0.0;
    // The engine's current clock time now maps to the stopped position, and scheduling restarts
    // from it.
    segmentStartBeat = stoppedPosition;
    scheduledBeat = stoppedPosition;
}

void MidiSequencer::stop()
{
    std::lock_guard lock(stateMutex);
    if (!playing)
        return;
    // Read before playing is cleared, since positionAt returns stoppedPosition once not playing.
    stoppedPosition = engine ? positionAt(engine->sequencerTimeMs()) : stoppedPosition;
    playing = false;
    cancelScheduled();
    releaseSounding();
}

bool MidiSequencer::isPlaying() const
{
    std::lock_guard lock(stateMutex);
    return playing;
}

void MidiSequencer::setTime(double beats)
{
    std::lock_guard lock(stateMutex);
    beats = std::max(0.0, beats);
    // While stopped or without an engine, only the resume point changes.
    if (!playing || !engine) {
        stoppedPosition = beats;
        return;
    }
    cancelScheduled();
    releaseSounding();
    segmentStartMs = engine->sequencerTimeMs();
    segmentStartBeat = beats;
    scheduledBeat = beats;
}

double MidiSequencer::positionAt(double nowMs) const
{
    if (!playing)
        return stoppedPosition;
    // Segment (0 ms, beat 0) at 120 bpm gives beat 6 at 3000 ms; with a looping length of 4 it
    // wraps to 2.
    double beat = segmentStartBeat + (nowMs - segmentStartMs) * bpm / 60000.0;
    // length() locks stateMutex again; callers already hold it, which is why that mutex is
    // recursive.
    const double total = length();
    if (looping && total >= minimumLoopBeats && beat >= total)
        beat = std::fmod(beat, total);
    return std::max(0.0, beat);
}

double MidiSequencer::currentPosition() const
{
    std::lock_guard lock(stateMutex);
    return positionAt(engine ? engine->sequencerTimeMs() : 0.0);
}

double MidiSequencer::msAtBeat(double beat) const
{
    // The inverse of positionAt without wrapping: at 120 bpm from (1000 ms, beat 0), beat 4 falls
    // at 3000 ms.
    return segmentStartMs + (beat - segmentStartBeat) * 60000.0 / bpm;
}

void MidiSequencer::scheduleAhead(unsigned int nowMs)
{
    // This runs on the audio thread, so it never waits: if the main thread holds the state, the
    // work moves to the next block.
    std::unique_lock lock(stateMutex, std::try_to_lock);
    if (!lock.owns_lock() || !playing)
        return; // the main thread is changing the sequence; next block
    const double total = length();
    // The cap ends the loop even if wrap after wrap schedules nothing.
    for (int guard = 0; guard < 10000; ++guard) {
        if (scheduledBeat >= total) {
            if (!looping || total < minimumLoopBeats)
                return;
            // Wrap: beat 0 of the next pass sounds where this pass ends.
            const double endMs = msAtBeat(total);
            segmentStartMs = endMs;
            segmentStartBeat = 0.0;
            scheduledBeat = 0.0;
            continue;
        }
        // The beat that the look-ahead time reaches: segment (0 ms, beat 0), 120 bpm and nowMs
        // 1000 give 1120 ms, that is 2.24 beats.
        const double limit = segmentStartBeat + (nowMs + lookAheadMs - segmentStartMs) * bpm / 60000.0;
        const double windowEnd = std::min(limit, total);
        if (windowEnd <= scheduledBeat)
            return;
        scheduleWindow(scheduledBeat, windowEnd);
        scheduledBeat = windowEnd;
        // Reaching the sequence end instead loops round to wrap, so the next pass's start can be
        // queued in the same call.
        if (windowEnd < total)
            return;
    }
}

int MidiSequencer::clientFor(const std::shared_ptr<SequenceTrack>& track)
{
    std::unique_lock lock(routingMutex);
    auto it = clients.find(track.get());
    // An entry whose track expired (a new track at the same address) is replaced by a new Client.
    if (it != clients.end() && !it->second->track.expired())
        return it->second->fluidID;
    auto client = std::make_unique<Client>();
    client->owner = this;
    client->track = track;
    Client* raw = client.get();
    clients[track.get()] = std::move(client);
    // Registration happens after unlocking, since routingMutex is never held while calling
    // FluidSynth.
    lock.unlock();
    const int id = fluid_sequencer_register_client(engine->sequencer(), "track", &MidiSequencer::fluidCallback, raw);
    raw->fluidID = id;
    // A negative id makes scheduleWindow skip the track.
    return id;
}

void MidiSequencer::scheduleWindow(double fromBeat, double toBeat)
{
    fluid_sequencer_t* seq = engine->sequencer();
    // One event object is filled and sent for each message, then freed at the end.
    fluid_event_t* event = new_fluid_event();
    for (const auto& track : trackList) {
        const auto notes = track->notesStarting(fromBeat, toBeat);
        if (notes.empty())
            continue;
        const int dest = clientFor(track);
        if (dest < 0)
            continue;
        fluid_event_set_source(event, -1);
        fluid_event_set_dest(event, fluid_seq_id_t(dest));
        for (const auto& n : notes) {
            const double onMs = msAtBeat(n.position.beats);
            // A negative duration counts as zero, so the note-off is never before its note-on.
            const double offMs = msAtBeat(n.position.beats + std::max(0.0, n.duration.beats));
            fluid_event_noteon(event, n.channel, n.noteNumber, n.velocity);
            // The last argument 1 makes the time absolute sequencer milliseconds; times before 0
            // are sent at 0.
            fluid_sequencer_send_at(seq, event, unsigned(std::max(0.0, std::round(onMs))), 1);
            fluid_event_noteoff(event, n.channel, n.noteNumber);
            fluid_sequencer_send_at(seq, event, unsigned(std::max(0.0, std::round(offMs))), 1);
        }
    }
    delete_fluid_event(event);
}

void MidiSequencer::cancelScheduled()
{
    if (!engine || !engine->sequencer())
        return;
    // The ids are collected under the lock and used after it, so FluidSynth is called without
    // routingMutex.
    std::vector<int> ids;
    {
        std::lock_guard lock(routingMutex);
        for (const auto& [key, client] : clients)
            ids.push_back(client->fluidID);
    }
    for (int id : ids)
        fluid_sequencer_remove_events(engine->sequencer(), -1, fluid_seq_id_t(id), -1);
}

void MidiSequencer::releaseSounding()
{
    // Note-offs are gathered under the lock and sent after it, to each track's current endpoint;
    // tracks already gone get none.
    std::vector<std::pair<MidiEndpoint, MidiEvent>> offs;
    {
        std::lock_guard lock(routingMutex);
        for (const auto& [key, count] : sounding) {
            auto [client, channel, note] = key;
            if (auto track = client->track.lock())
                offs.push_back({track->midiOutput(), MidiEvent::noteOff(quint8(note), 0, quint8(channel))});
        }
        sounding.clear();
    }
    for (const auto& [endpoint, event] : offs)
        endpoint.deliver(event);
}

void MidiSequencer::deliver(Client* client, const MidiEvent& event)
{
    MidiEndpoint endpoint;
    {
        std::lock_guard lock(routingMutex);
        auto track = client->track.lock();
        if (!track)
            return;
        endpoint = track->midiOutput();
        const auto key = std::make_tuple(client, int(event.channel()), int(event.data1()));
        // A note-on with velocity 0 counts as an off. Two note-ons of one note give 2, and the
        // first off leaves 1, so the note still sounds.
        if (event.isNoteOn() && event.data2() > 0) {
            ++sounding[key];
        } else {
            auto it = sounding.find(key);
            if (it != sounding.end() && --it->second <= 0)
                sounding.erase(it);
        }
    }
    // Sent outside the lock.
    endpoint.deliver(event);
}

void MidiSequencer::fluidCallback(unsigned int, fluid_event_t* event, fluid_sequencer_t*, void* data)
{
    auto* client = static_cast<Client*>(data);
    const int type = fluid_event_get_type(event);
    const auto channel = quint8(fluid_event_get_channel(event));
    const auto key = quint8(fluid_event_get_key(event));
    // Only note-on and note-off events are passed on; note-offs carry velocity 0.
    if (type == FLUID_SEQ_NOTEON)
        client->owner->deliver(client, MidiEvent::noteOn(key, quint8(fluid_event_get_velocity(event)), channel));
    else if (type == FLUID_SEQ_NOTEOFF)
        client->owner->deliver(client, MidiEvent::noteOff(key, 0, channel));
}

void MidiSequencer::addTimeSignatureEvent(double positionBeats, int numerator, int denominator, int clocksPerClick,
                                          int thirtySecondsPerQuarter, bool replaceExisting)
{
    std::lock_guard lock(stateMutex);
    if (replaceExisting)
        std::erase_if(signatures, [&](const auto& s) { return s.position == positionBeats; });
    signatures.push_back({positionBeats, numerator, denominator, clocksPerClick, thirtySecondsPerQuarter});
}

std::vector<StandardMidiFile::TimeSignature> MidiSequencer::timeSignatures() const
{
    std::lock_guard lock(stateMutex);
    return signatures;
}

QByteArray MidiSequencer::genData() const
{
    std::lock_guard lock(stateMutex);
    StandardMidiFile::Contents contents;
    contents.tempo = bpm;
    contents.timeSignatures = signatures;
    for (const auto& t : trackList)
        contents.tracks.push_back({t->name(), t->getMIDINoteData()});
    return StandardMidiFile::write(contents);
}

std::unique_ptr<MidiSequencer> MidiSequencer::loadMidiFile(const QString& path)
{
    auto contents = StandardMidiFile::readFile(path);
    if (!contents)
        return nullptr;
    // The loaded sequencer has no engine: it holds tracks but does not play.
    auto sequencer = std::make_unique<MidiSequencer>();
    sequencer->bpm = contents->tempo;
    sequencer->signatures = contents->timeSignatures;
    for (const auto& t : contents->tracks) {
        // Tracks keep the file's order.
        auto track = sequencer->newTrack(t.name);
        for (const auto& n : t.notes)
            track->add(n.noteNumber, n.velocity, n.position, n.duration, n.channel);
    }
    return sequencer;
}

} // namespace plat
