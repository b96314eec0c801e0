/*
 * Stores notes as they arrive and sorts them by position only when a reader needs order, all under
 * one mutex; that is why the vector and the sorted flag are mutable. add raises noteEnd to the
 * latest note end, so length() needs no scan. setLength trims notes and recomputes noteEnd.
 */
#include "Platform/audio/SequenceTrack.h"

#include <algorithm>

namespace plat {

SequenceTrack::SequenceTrack(QString name)
    : trackName(std::move(name))
{
}

QString SequenceTrack::name() const
{
    std::lock_guard lock(mutex);
    return trackName;
}

void SequenceTrack::setName(const QString& value)
{
    std::lock_guard lock(mutex);
    trackName = value;
}

void SequenceTrack::add(quint8 noteNumber, quint8 velocity, const MusicDuration& position,
                        const MusicDuration& duration, quint8 channel)
{
    std::lock_guard lock(mutex);
    MidiNoteData note;
    note.noteNumber = noteNumber;
    note.velocity = velocity;
    note.channel = channel;
    note.position = position;
    note.duration = duration;
    // Appending in position order keeps the list sorted; a single earlier note marks it for
    // sorting on the next read.
    if (!notes.empty() && notes.back().position.beats > position.beats)
        sorted = false;
    notes.push_back(note);
    // A note at 3 beats lasting 1.5 raises noteEnd to at least 4.5; a negative duration counts as
    // 0.
    noteEnd = std::max(noteEnd, position.beats + std::max(0.0, duration.beats));
}

void SequenceTrack::clear()
{
    std::lock_guard lock(mutex);
    notes.clear();
    sorted = true;
    noteEnd = 0.0;
}

void SequenceTrack::clearRange(const MusicDuration& start, const MusicDuration& duration)
{
    std::lock_guard lock(mutex);
    const double from = start.beats;
    const double to = start.beats + duration.beats;
    std::erase_if(notes, [&](const MidiNoteData& n) { return n.position.beats >= from && n.position.beats < to; });
}

void SequenceTrack::sortIfNeeded() const
{
    if (sorted)
        return;
    // Sorting in place under the caller's lock lets each later read use binary search until add
    // breaks the order again.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const MidiNoteData& a, const MidiNoteData& b) { return a.position.beats < b.position.beats; });
    sorted = true;
}

std::vector<MidiNoteData> SequenceTrack::getMIDINoteData() const
{
    std::lock_guard lock(mutex);
    sortIfNeeded();
    return notes;
}

std::vector<MidiNoteData> SequenceTrack::notesStarting(double fromBeats, double toBeats) const
{
    std::lock_guard lock(mutex);
    sortIfNeeded();
    // Finds the first note at or after fromBeats; the walk stops at the first note at or after
    // toBeats.
    auto first = std::lower_bound(notes.begin(), notes.end(), fromBeats,
                                  [](const MidiNoteData& n, double b) { return n.position.beats < b; });
    std::vector<MidiNoteData> result;
    for (auto it = first; it != notes.end() && it->position.beats < toBeats; ++it)
        result.push_back(*it);
    return result;
}

bool SequenceTrack::isEmpty() const
{
    std::lock_guard lock(mutex);
    return notes.empty();
}

double SequenceTrack::length() const
{
    std::lock_guard lock(mutex);
    return std::max(explicitLength, noteEnd);
}

void SequenceTrack::setLength(double beats)
{
    std::lock_guard lock(mutex);
    explicitLength = std::max(0.0, beats);
    // Notes past the new end go, as with a sequencer's track length.
    std::erase_if(notes, [&](const MidiNoteData& n) { return n.position.beats >= explicitLength; });
    // noteEnd is rebuilt from the remaining notes, since removed notes may have held the old end.
    noteEnd = 0.0;
    for (const auto& n : notes)
        noteEnd = std::max(noteEnd, n.position.beats + std::max(0.0, n.duration.beats));
}

std::shared_ptr<SequenceTrack> SequenceTrack::copy() const
{
    auto result = std::make_shared<SequenceTrack>();
    // Only notes are carried over; the copy's length comes from their ends, not from
    // explicitLength.
    copyAndMerge(*result);
    return result;
}

void SequenceTrack::copyAndMerge(SequenceTrack& into) const
{
    // Takes a snapshot under this track's lock, then adds under the other track's, so the two
    // locks are never held together.
    const auto mine = getMIDINoteData();
    for (const auto& n : mine)
        into.add(n.noteNumber, n.velocity, n.position, n.duration, n.channel);
}

void SequenceTrack::setMidiOutput(const MidiEndpoint& endpoint)
{
    std::lock_guard lock(mutex);
    output = endpoint;
}

MidiEndpoint SequenceTrack::midiOutput() const
{
    std::lock_guard lock(mutex);
    return output;
}

} // namespace plat
