#pragma once
#include "Platform/audio/SequenceTrack.h"
#include "Platform/audio/StandardMidiFile.h"

#include <QByteArray>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _fluid_event_t fluid_event_t;
typedef struct _fluid_sequencer_t fluid_sequencer_t;

namespace plat {

class SoundEngine;

// A sequence of named tracks played on a sound engine's FluidSynth sequencer:
// tempo, length, looping of the whole sequence, play, stop and set time while
// playing. Each track's events go to its track's endpoint when the engine's
// sample clock reaches them (a real-time output, or an offline render).
//
// Without an engine a sequencer only holds tracks (loading and writing files).
class MidiSequencer {
public:
    explicit MidiSequencer(SoundEngine* engine = nullptr);
    ~MidiSequencer();
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // Tracks are numbered from 0 in creation order.
    std::shared_ptr<SequenceTrack> newTrack(const QString& name);
    // A track that belongs to no sequencer, named "Unnamed".
    static std::shared_ptr<SequenceTrack> createDetachedTrack();
    int trackCount() const;
    std::shared_ptr<SequenceTrack> track(int number) const;
    std::vector<std::shared_ptr<SequenceTrack>> tracks() const;
    // False when there is no such track.
    bool deleteTrack(int number);

    // Beats: the longest track.
    double length() const;
    // Every track takes this length.
    void setLength(double beats);
    // Removes the notes of every track that start in [start, start + duration).
    void clearRange(double startBeats, double durationBeats);

    double tempo() const;
    void setTempo(double beatsPerMinute);
    void enableLooping();
    void disableLooping();
    bool isLooping() const;

    void play();
    void stop();
    bool isPlaying() const;
    void setTime(double beats);
    // Beats from the start of the sequence (wrapped when looping).
    double currentPosition() const;

    void addTimeSignatureEvent(double positionBeats, int numerator, int denominator, int clocksPerClick,
                               int thirtySecondsPerQuarter, bool replaceExisting);
    std::vector<StandardMidiFile::TimeSignature> timeSignatures() const;

    // The whole sequence as a standard MIDI file (tempo track first).
    QByteArray genData() const;
    // Nothing when the file cannot be read.
    static std::unique_ptr<MidiSequencer> loadMidiFile(const QString& path);

private:
    struct Client;
    void scheduleAhead(unsigned int nowMs);
    void scheduleWindow(double fromBeat, double toBeat);
    double msAtBeat(double beat) const;
    double positionAt(double nowMs) const;
    void cancelScheduled();
    void releaseSounding();
    void deliver(Client* client, const MidiEvent& event);
    int clientFor(const std::shared_ptr<SequenceTrack>& track);
    static void fluidCallback(unsigned int time, fluid_event_t* event, fluid_sequencer_t* seq, void* data);

    SoundEngine* engine;
    int hookID = 0;

    mutable std::recursive_mutex stateMutex;
    std::vector<std::shared_ptr<SequenceTrack>> trackList;
    std::vector<StandardMidiFile::TimeSignature> signatures;
    double bpm = 120.0;
    bool looping = false;
    bool playing = false;
    double stoppedPosition = 0.0;
    double segmentStartMs = 0.0;
    double segmentStartBeat = 0.0;
    double scheduledBeat = 0.0;

    // Audio-thread side: the per-track FluidSynth clients and the notes they
    // have started. Never held while calling into FluidSynth.
    std::mutex routingMutex;
    std::map<const SequenceTrack*, std::unique_ptr<Client>> clients;
    std::map<std::tuple<Client*, int, int>, int> sounding; // (client, channel, note) -> count
};

} // namespace plat
