#pragma once
#include "Brevant/playback/QRVMIDINoteData.h"
#include "Platform/audio/MidiEndpoint.h"
#include "Platform/audio/MidiListener.h"
#include "Platform/audio/MusicDuration.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace plat {
class MidiBackEnd;
class MidiIO;
class MidiSequencer;
class MixerNode;
class PeakLimiter;
class ReverbNode;
class SamplerInstrument;
class SequenceTrack;
class SoundEngine;
class WetDryBlend;
} // namespace plat

class QRVPureChordMidiList;

// Receives the notes that reach the engine as a MIDI listener.
class QRVConductorDelegate {
public:
    virtual ~QRVConductorDelegate() = default;
    virtual void conductorDidReceiveNote(quint8 note, quint8 velocity, bool isNoteOff) = 0;
};

// The playback engine: four sampled instruments (piano, bass, drums,
// patterns) joined by mixers and a medium-hall reverb into the output, the
// MIDI service, and the sequencer with its six tracks (piano, patterns, bass,
// drums, metronome, index). Sequences reach the samplers through the engine's
// own virtual MIDI input (where the play-along master listens) or go to an
// external MIDI destination when MIDI out is on.
//
// One engine for the process (shared()). It builds its graph and sequencer at
// creation; the chord player starts the sound engine.
class QRVConductor : public plat::MidiListener {
public:
    // Track kinds.
    enum TrackType { patterns = 0, piano = 1, bass = 2, drums = 3, metronome = 4, index = 5 };
    // The names the program gives its MIDI client and its virtual input.
    static inline const QString midiClientName = QStringLiteral("Brevant");
    static inline const QString midiVirtualInputName = QStringLiteral("Brevant virtual input");
    static constexpr qint64 endMarkerIndexValue = 13000;
    static constexpr qint64 largestIndexValue = 16255;

    // Without a back end the MIDI service uses the system's (RtMidi).
    explicit QRVConductor(std::unique_ptr<plat::MidiBackEnd> midiBackEnd = nullptr);
    ~QRVConductor() override;

    // The process-wide engine, created on first use.
    static std::shared_ptr<QRVConductor> shared();
    // The engine as it stands, possibly none.
    static std::shared_ptr<QRVConductor> sharedIfCreated();
    // Makes this the shared engine (tests give one with an in-process MIDI
    // back end).
    static void setShared(std::shared_ptr<QRVConductor> conductor);

    QRVConductorDelegate* delegate = nullptr;
    std::unique_ptr<plat::MidiSequencer> realSequencer;
    std::shared_ptr<plat::SequenceTrack> indexTrack, pianoTrack, bassTrack, drumsTrack, patternsTrack, metronomeTrack;
    std::shared_ptr<plat::SamplerInstrument> pianoSampler, bassSampler, drumsSampler, patternsSampler;
    std::shared_ptr<plat::MixerNode> mainMixer;
    std::shared_ptr<plat::MixerNode> pianoDrumsMixer;
    std::shared_ptr<plat::ReverbNode> pianoDrumsReverb;
    std::shared_ptr<plat::WetDryBlend> pianoDrumsDryWetMixer;
    // After the main mixer: holds the loudest drum hits under -1.5 dBFS, so
    // a song sounds at full level without clipping.
    std::shared_ptr<plat::PeakLimiter> outputLimiter;
    bool curSoundsIsMap = false;
    qint64 curOutputPortIndex = 1;
    std::unique_ptr<plat::MidiIO> midi;
    // The samplers' own MIDI endpoints: "Chords", "Bass", "Drums",
    // "Metronome", "Patterns" (no track is routed to them).
    std::vector<plat::MidiEndpoint> samplerEndpoints;
    plat::MusicDuration realStartTime{0.0, 60.0};
    bool sequenceIsPlaying = false;

    plat::SoundEngine& soundEngine() { return *engine; }

    // Creation, graph, route changes, levels (engine Part).
    void handleRouteChangeWithNotification();
    void reloadSamplersAfterRouteChange();
    void buildMixerGraph();
    void selectMapSounds(bool isMap);
    void applyVolumes(bool isMap, double mixer, double piano, double bass, double drums, double reverb,
                      double patterns);
    void setMapVolumes(double mixer, double piano, double bass, double reverb);
    void setPlayAlongVolumes(double mixer, double piano, double bass, double drums, double reverb, double patterns);
    static double gain(double forVolume);
    void play(bool looping);
    void stop();
    void allNotesOff();
    static QString dateTimeStampString();
    static QString dateTimeStampString(const QDateTime& at);
    // Loads the four sound sets with the current presets; false when one fails.
    bool loadSoundSets();
    // Loads one sampler's sound set and program (the drums sampler also for
    // grooves that ask for the brush kit); false when it fails. The drums
    // sampler's gain also carries the groove's drum level.
    bool loadSoundSet(plat::SamplerInstrument& sampler, const QString& soundSet, qint64 program);
    // The kit of the groove a song plays: the brush kit (program 4) for a
    // groove played with brushes, and back to the kit chosen before when a
    // later groove has none, so brushes never stick to the next song.
    void selectGrooveKit(bool usesBrushes);
    // The drum level of the groove a song plays (decibels against the kit's
    // own level, the groove variant's drumsLevelDb): the kit's sound gain
    // times this, kept when a kit is loaded again. 0 for a song without a
    // groove. The metronome clicks on the drums sampler, so they follow the
    // kit's level and stay heard over it.
    void setGrooveDrumsLevel(qint64 levelDb);
    qint64 grooveDrumsLevel() const { return grooveDrumsLevelDb; }
    // The master level of a song's play-along (decibels, before the output
    // limiter): a song without a kit (a chorale: piano and bass) is lifted
    // by drumlessSongLevelDb, so that it sounds as loud as a trio and peaks
    // near the limiter's ceiling, as the trio does; 0 for a song with drums.
    // Chords played from the map sound at 0.
    void setSongLevel(double levelDb);
    double songLevel() const { return songLevelDb; }
    static constexpr double drumlessSongLevelDb = 2.5;
    // The bass of a song's style (acoustic or electric, the sound-set table).
    void selectStyleBass(qint64 styleID);

    // Tracks, routing, metronome, index events, export.
    void createSequencer();
    void connectOutputToSamplers();
    // With MIDI out off only the destination number is kept. With it on, a
    // destination that does not exist keeps the sound on the samplers, says
    // so on the console and answers false.
    bool connectOutputToMidiDestination(qint64 destination);
    void resetSequence();
    plat::MusicDuration countOffDuration() const;
    std::shared_ptr<plat::SequenceTrack> track(qint64 forType) const;
    static quint8 channel(qint64 forType);
    std::shared_ptr<plat::SequenceTrack> makeTrack(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes,
                                                   qint64 type) const;
    std::shared_ptr<plat::SequenceTrack> compressedTrack(const plat::SequenceTrack& from, qint64 type) const;
    std::shared_ptr<plat::SequenceTrack> trackDelayedByOneBar(const plat::SequenceTrack& source) const;
    void delayTracksByOneBar();
    void loadChordTracks(qint64 type, const QRVPureChordMidiList& chords, const std::vector<qint64>& indexValues,
                         qint64 meter, qint64 beatsPerEvent);
    void loadPlayAlongTracks(const plat::SequenceTrack& drums, const plat::SequenceTrack& bass,
                             const plat::SequenceTrack& piano, const plat::SequenceTrack* patterns, qint64 meter,
                             const std::vector<qint64>& indexValues);
    void writeIndexTrack(const std::vector<qint64>& values, qint64 meter, qint64 beatsPerEvent);
    // Position and duration in sixteenths. A value outside 0 to 16,255 is
    // refused (false).
    bool addIndexEvent(qint64 trackType, qint64 value, double position, double duration);
    void rebuildMetronomeTrack();
    void addCountOffClicks(const std::vector<qint64>& splitPoints, const std::vector<double>& volumes);
    void addBeatClicks(const std::vector<qint64>& splitPoints, const std::vector<double>& volumes);
    // Writes the tempo, piano, patterns, bass and drums tracks to
    // Documents/Midi/<name>.mid (the live sequence keeps all its tracks).
    // Each track carries its sound (bank, program) and its channel volume,
    // so that another player keeps the trio's balance. The file starts with
    // the count-off (on the drum channel, with the drums) or, without one,
    // with the bar of the first note: no silent lead-in bars. Every channel's
    // expression brings the song to the loudness all exports share
    // (QRVExportLoudness). True when the file was written.
    bool exportMidiFile(bool isThreeFour, const QString& named);
    // Where the last successful export went.
    QString lastExportPath;

    // MIDI listener role: note messages go to the delegate.
    void receivedMIDINoteOn(quint8 noteNumber, quint8 velocity, quint8 channel, quint32 portID,
                            double timeOffset) override;
    void receivedMIDINoteOff(quint8 noteNumber, quint8 velocity, quint8 channel, quint32 portID,
                             double timeOffset) override;

private:
    bool addClick(qint64 clickIndex, const std::vector<qint64>& splitPoints, const std::vector<double>& volumes,
                  double positionBeats, double clickBeats, plat::SequenceTrack& into);
    // The count-off clicks from position 0 into a track.
    void addCountOffClicksInto(plat::SequenceTrack& into, const std::vector<qint64>& splitPoints,
                               const std::vector<double>& volumes);
    // Channel volume (controller 7) for a sampler's track in an exported
    // file: its level (sound gain times volume, times what the reverb blend
    // keeps of its dry sound) against the loudest sampler's, on the General
    // MIDI curve (level = (value / 127)^2).
    quint8 exportedChannelVolume(const plat::SamplerInstrument& sampler) const;
    double beatsOfSixteenths(double sixteenths) const;

    std::unique_ptr<plat::SoundEngine> engine;
    // The kit in use before a brushes groove switched to the brush kit.
    qint64 kitBeforeBrushes = -1;
    // The groove's drum level and the sound gain of the kit as loaded.
    qint64 grooveDrumsLevelDb = 0;
    double songLevelDb = 0.0;
    double drumsKitGain = 0.5;
};
