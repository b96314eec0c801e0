#pragma once
#include "Platform/audio/MidiEndpoint.h"
#include "Platform/audio/MidiNoteData.h"

#include <QString>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

// A named list of notes in beats and the endpoint its events go to while its
// sequence plays. Thread-safe: the audio thread reads it while it plays.
class SequenceTrack {
public:
    explicit SequenceTrack(QString name = QStringLiteral("Unnamed"));

    QString name() const;
    void setName(const QString& value);

    void add(quint8 noteNumber, quint8 velocity, const MusicDuration& position, const MusicDuration& duration,
             quint8 channel);
    void clear();
    // Removes the notes that start in [start, start + duration).
    void clearRange(const MusicDuration& start, const MusicDuration& duration);
    // The notes in position order (equal positions keep their order of adding).
    std::vector<MidiNoteData> getMIDINoteData() const;
    // The notes that start in [from, to), in position order.
    std::vector<MidiNoteData> notesStarting(double fromBeats, double toBeats) const;
    bool isEmpty() const;

    // Beats: the set length, extended by any note ending later.
    double length() const;
    void setLength(double beats);

    // An unnamed track with the same notes (no endpoint).
    std::shared_ptr<SequenceTrack> copy() const;
    // Adds this track's notes to another.
    void copyAndMerge(SequenceTrack& into) const;

    void setMidiOutput(const MidiEndpoint& endpoint);
    MidiEndpoint midiOutput() const;

private:
    void sortIfNeeded() const;

    mutable std::mutex mutex;
    QString trackName;
    mutable std::vector<MidiNoteData> notes;
    mutable bool sorted = true;
    double explicitLength = 0.0;
    double noteEnd = 0.0;
    MidiEndpoint output;
};

} // namespace plat
