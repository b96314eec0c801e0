// The engine's six tracks: routing, chord and play-along tracks, velocity
// compression and transposition, the metronome, index events and export.
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVExportLoudness.h"

#include "Brevant/playback/QRVPureChordMidi.h"
#include "Brevant/playback/QRVSoundSets.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/songs/QRVProgression.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/SamplerInstrument.h"
#include "Platform/audio/WetDryBlend.h"
#include "Platform/audio/ReverbNode.h"
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/foundation/Console.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace {

// Playback starts on the sequence's first bar (the count-off, the groove's
// lead-in or the first chord), with no empty bar before it. Only a note
// placed before that bar (a pickup into the lead-in) needs a bar in front to
// sound.
bool aNoteLeadsIn(std::initializer_list<std::shared_ptr<plat::SequenceTrack>> tracks)
{
    // Reads each track's notes; one note with a negative position in any track is enough to need
    // the extra bar.
    for (const auto& t : tracks) {
        const auto notes = t->getMIDINoteData();
        if (std::any_of(notes.begin(), notes.end(), [](const auto& n) { return n.position.beats < 0.0; }))
            return true;
    }
    return false;
}

QRVGlobalRhythmSettings& rhythm()
{
    return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
}

// Shortest length, in beats, that a non-drum note is written with; drum notes keep theirs.
constexpr double minimumNoteBeats = 0.05;
// Gap, in sixteenths, between the last index event and the end marker.
constexpr double indexTailSixteenths = 32.0;

} // namespace

double QRVConductor::beatsOfSixteenths(double sixteenths) const
{
    // The conversion follows the shared rhythm settings, including a time signature that
    // writeIndexTrack sets for a while.
    return rhythm().sixteenthsToBeats(sixteenths);
}

void QRVConductor::createSequencer()
{
    // The virtual input has to exist before the tracks and endpoints point at it.
    midi->createVirtualInputPort(plat::MidiIO::defaultVirtualInputID, midiVirtualInputName);
    // The sequencer is made only once, while newTrack is called for all six tracks on every call.
    if (!realSequencer)
        realSequencer = std::make_unique<plat::MidiSequencer>(engine.get());
    pianoTrack = realSequencer->newTrack(QStringLiteral("Piano"));
    patternsTrack = realSequencer->newTrack(QStringLiteral("Patterns"));
    bassTrack = realSequencer->newTrack(QStringLiteral("Bass"));
    drumsTrack = realSequencer->newTrack(QStringLiteral("Drums"));
    metronomeTrack = realSequencer->newTrack(QStringLiteral("Metronome"));
    indexTrack = realSequencer->newTrack(QStringLiteral("Index"));
    // Index events always reach the engine's own input, whatever MIDI out does.
    indexTrack->setMidiOutput(plat::MidiEndpoint::virtualInput(midi.get()));
    samplerEndpoints = {plat::MidiEndpoint::sampler(pianoSampler, QStringLiteral("Chords")),
                        plat::MidiEndpoint::sampler(bassSampler, QStringLiteral("Bass")),
                        plat::MidiEndpoint::sampler(drumsSampler, QStringLiteral("Drums")),
                        plat::MidiEndpoint::sampler(drumsSampler, QStringLiteral("Metronome")),
                        plat::MidiEndpoint::sampler(patternsSampler, QStringLiteral("Patterns"))};
    // The five music tracks are routed by the MIDI-out setting at the time of the call.
    if (QRVCondutorGlobalSettings::shared().midiOutIsOn)
        connectOutputToMidiDestination(curOutputPortIndex);
    else
        connectOutputToSamplers();
}

void QRVConductor::connectOutputToSamplers()
{
    const auto input = plat::MidiEndpoint::virtualInput(midi.get());
    for (const auto& t : {pianoTrack, bassTrack, drumsTrack, metronomeTrack, patternsTrack})
        if (t)
            t->setMidiOutput(input);
}

bool QRVConductor::connectOutputToMidiDestination(qint64 destination)
{
    const bool midiOut = QRVCondutorGlobalSettings::shared().midiOutIsOn;
    const qint64 count = midi->destinationCount();
    // An in-range number is kept even while MIDI out is off; an out-of-range one leaves the
    // earlier number in place.
    if (destination >= 0 && destination < count) {
        curOutputPortIndex = destination;
        if (midiOut) {
            midi->closeOutput();
            midi->openOutput(int(destination));
        }
    }
    if (!midiOut)
        return true; // the number is kept for when MIDI out is turned on
    // The kept number is checked again: a stored port that is gone or fails to open sends every
    // track back to the samplers.
    if (curOutputPortIndex < 0 || curOutputPortIndex >= count || !midi->openOutput(int(curOutputPortIndex))) {
        plat::Console::warning(
            QStringLiteral("MIDI destination %1 is not available: playing on the samplers").arg(curOutputPortIndex));
        connectOutputToSamplers();
        return false;
    }
    const auto external = plat::MidiEndpoint::destination(midi.get(), int(curOutputPortIndex));
    for (const auto& t : {pianoTrack, bassTrack, drumsTrack, metronomeTrack, patternsTrack})
        if (t)
            t->setMidiOutput(external);
    return true;
}

plat::MusicDuration QRVConductor::countOffDuration() const
{
    auto& r = rhythm();
    // The count-off length in sixteenths becomes beats and carries the quarter-note tempo the
    // sequence plays at.
    return plat::MusicDuration(beatsOfSixteenths(double(r.metronomeTotalCountOffDurationInSixteenths())),
                               r.tempoInQuarters());
}

void QRVConductor::resetSequence()
{
    const double length = realSequencer->length();
    if (length > 0.0)
        realSequencer->clearRange(0.0, length);
    realSequencer->setLength(0.0);
    // With a count-off, chord and index events start after it, since its clicks are laid from 0;
    // without one they start at beat 0.
    realStartTime = rhythm().metronomeCountOffIsOn ? countOffDuration() : plat::MusicDuration(0.0, 60.0);
}

std::shared_ptr<plat::SequenceTrack> QRVConductor::track(qint64 forType) const
{
    switch (forType) {
    case patterns:
        return patternsTrack;
    case piano:
        return pianoTrack;
    case bass:
        return bassTrack;
    case drums:
        return drumsTrack;
    case metronome:
        return metronomeTrack;
    default:
        // Any type outside the other five, index included, maps to the index track.
        return indexTrack;
    }
}

quint8 QRVConductor::channel(qint64 forType)
{
    switch (forType) {
    case piano:
        return 1;
    case bass:
        return 2;
    case drums:
        // Channels count from 0, so drums on 9 is the General MIDI percussion channel.
        return 9;
    case metronome:
        return 13;
    case index:
        return 14;
    default:
        return 0;
    }
}

std::shared_ptr<plat::SequenceTrack> QRVConductor::makeTrack(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes,
                                                             qint64 type) const
{
    auto result = plat::MidiSequencer::createDetachedTrack();
    // Drum notes name kit sounds, so they are never transposed.
    const qint64 t = type == drums ? 0 : QRVCondutorGlobalSettings::shared().transposition;
    for (const auto& n : notes) {
        if (!n)
            continue;
        const qint64 note = qint64(n->noteNumber) + t;
        // Example: note 120 with a transposition of 10 gives 130 and is dropped, not clamped.
        if (note < 0 || note > 127)
            continue; // a transposed note outside MIDI is not written
        plat::MusicDuration duration = n->duration;
        if (type != drums)
            duration.beats = std::max(duration.beats, minimumNoteBeats);
        result->add(quint8(note), n->velocity, n->position, duration, channel(type));
    }
    return result;
}

std::shared_ptr<plat::SequenceTrack> QRVConductor::compressedTrack(const plat::SequenceTrack& from, qint64 type) const
{
    const auto& s = QRVCondutorGlobalSettings::shared();
    QRVMidiCompressor compressor;
    // Metronome clicks share the drums compressor; piano, index and any other type use the piano
    // one.
    switch (type) {
    case patterns:
        compressor = s.patternCompressor;
        break;
    case bass:
        compressor = s.bassCompressor;
        break;
    case drums:
    case metronome:
        compressor = s.drumsCompressor;
        break;
    default:
        compressor = s.pianoCompressor;
        break;
    }
    std::vector<std::shared_ptr<QRVMIDINoteData>> notes;
    for (const auto& data : from.getMIDINoteData()) {
        auto record = std::make_shared<QRVMIDINoteData>(data);
        record->velocity = compressor.compressed(record->velocity);
        notes.push_back(record);
    }
    // Built through makeTrack, so transposition, the dropping of out-of-range notes and the
    // minimum length are all applied here.
    return makeTrack(notes, type);
}

std::shared_ptr<plat::SequenceTrack> QRVConductor::trackDelayedByOneBar(const plat::SequenceTrack& source) const
{
    auto result = plat::MidiSequencer::createDetachedTrack();
    const double bar = rhythm().barInBeats();
    for (const auto& n : source.getMIDINoteData())
        result->add(n.noteNumber, n.velocity, n.position + plat::MusicDuration(bar), n.duration, n.channel);
    return result;
}

void QRVConductor::delayTracksByOneBar()
{
    for (const auto& t : {pianoTrack, patternsTrack, bassTrack, drumsTrack, metronomeTrack, indexTrack}) {
        // The delayed copy is made before the track is cleared, because it reads the track's
        // notes.
        auto delayed = trackDelayedByOneBar(*t);
        t->clear();
        delayed->copyAndMerge(*t);
    }
}

void QRVConductor::loadChordTracks(qint64 type, const QRVPureChordMidiList& chords,
                                   const std::vector<qint64>& indexValues, qint64 meter, qint64 beatsPerEvent)
{
    // Starts from an empty sequence; realStartTime is set here and offsets every position below.
    resetSequence();
    auto& r = rhythm();
    const auto& s = QRVCondutorGlobalSettings::shared();
    const bool bassInVoicings = QRVGlobalMusicSettings::sharedGlobalMusicSettings()->useBassInVoicings;
    auto chordTrack = track(type);
    const double tempo = r.tempoInQuarters();
    for (const auto& chord : chords.list) {
        if (!chord)
            continue;
        const double start = r.ticksToSixteenths(chord->startInTicks);
        const double length = r.ticksToSixteenths(chord->durInTicks);
        const plat::MusicDuration position(realStartTime.beats + beatsOfSixteenths(start), tempo);
        bool first = true;
        for (qint64 note : chord->midis) {
            // Note 0, notes whose transposed value is 0 and notes outside 0 to 127 are skipped.
            if (note == 0 || note + s.transposition == 0 || note < 0 || note > 127)
                continue;
            // The first kept note of each chord is its bass. It goes to the bass track on channel
            // 2 when voicings carry the bass; otherwise it goes to the chord track at full length.
            if (first && bassInVoicings) {
                bassTrack->add(quint8(note), s.bassNoteVolume, position,
                               plat::MusicDuration(beatsOfSixteenths(length), tempo), 2);
            } else if (first) {
                chordTrack->add(quint8(note), s.pianoNoteVolume, position,
                                plat::MusicDuration(beatsOfSixteenths(length), tempo), channel(type));
            } else {
                // Upper notes end 0.01 of a sixteenth before the chord's length.
                chordTrack->add(quint8(note), s.pianoNoteVolume, position,
                                plat::MusicDuration(beatsOfSixteenths(length - 0.01), tempo), channel(type));
            }
            first = false;
        }
    }
    // Compression is where the notes take the transposition, exactly once.
    for (auto [kind, target] : {std::pair{type, chordTrack}, std::pair{qint64(bass), bassTrack}}) {
        auto copy = target->copy();
        target->clear();
        compressedTrack(*copy, kind)->copyAndMerge(*target);
        // When the chords go to the bass track, chordTrack is bassTrack; stopping here keeps it
        // from being compressed, and transposed, a second time.
        if (kind == bass && type == bass)
            break;
    }
    writeIndexTrack(indexValues, meter, beatsPerEvent);
    // Rebuilt after the notes and index events are written, because beat clicks are laid only
    // while their position is below the sequencer's length.
    rebuildMetronomeTrack();
    if (aNoteLeadsIn({pianoTrack, patternsTrack, bassTrack, drumsTrack, metronomeTrack}))
        delayTracksByOneBar();
}

void QRVConductor::loadPlayAlongTracks(const plat::SequenceTrack& drumsSource, const plat::SequenceTrack& bassSource,
                                       const plat::SequenceTrack& pianoSource,
                                       const plat::SequenceTrack* patternsSource, qint64 meter,
                                       const std::vector<qint64>& indexValues)
{
    // Each source is compressed (and transposed) into a cleared track; the metronome track is left
    // as it is.
    drumsTrack->clear();
    compressedTrack(drumsSource, drums)->copyAndMerge(*drumsTrack);
    pianoTrack->clear();
    compressedTrack(pianoSource, piano)->copyAndMerge(*pianoTrack);
    bassTrack->clear();
    compressedTrack(bassSource, bass)->copyAndMerge(*bassTrack);
    // Without a patterns source the patterns track keeps what it held.
    if (patternsSource) {
        patternsTrack->clear();
        compressedTrack(*patternsSource, patterns)->copyAndMerge(*patternsTrack);
    }
    // -1 gives one index event per beat.
    writeIndexTrack(indexValues, meter, -1);
    if (aNoteLeadsIn({pianoTrack, patternsTrack, bassTrack, drumsTrack, metronomeTrack}))
        delayTracksByOneBar();
}

void QRVConductor::writeIndexTrack(const std::vector<qint64>& values, qint64 meter, qint64 beatsPerEvent)
{
    indexTrack->clear();
    auto& r = rhythm();
    // Beat and sixteenth conversions below, including those inside addIndexEvent, use the given
    // meter until it is restored at the end.
    r.changeTimeSignatureTemporarily(meter);
    double step = r.beatToSixteenths(1.0);
    if (beatsPerEvent > 0)
        step *= double(beatsPerEvent);
    double p = 0.0;
    for (qint64 value : values) {
        addIndexEvent(index, value, p, step);
        p += step;
    }
    p += indexTailSixteenths;
    addIndexEvent(index, endMarkerIndexValue, p, 1.0);
    r.backToPreviousTimeSignature();
}

bool QRVConductor::addIndexEvent(qint64 trackType, qint64 value, double position, double duration)
{
    // Values must fit in two 7-bit data bytes; anything outside 0 to 16,255 is logged and skipped.
    if (value < 0 || value > largestIndexValue) {
        plat::Console::warning(QStringLiteral("Index value %1 cannot be sent as MIDI: skipped").arg(value));
        return false;
    }
    const double tempo = rhythm().tempoInQuarters();
    const plat::MusicDuration at(realStartTime.beats + beatsOfSixteenths(position), tempo);
    const plat::MusicDuration length(beatsOfSixteenths(duration), tempo);
    // The value is split into a note (the low 7 bits) and a velocity (the high part plus 1), so
    // velocity is never 0, which MIDI reads as a note-off. Example: 300 is note 44, velocity 3;
    // 16,255 is note 127, velocity 127; the end marker 13,000 is note 72, velocity 102.
    track(trackType)->add(quint8(value % 128), quint8(value / 128 + 1), at, length, channel(trackType));
    return true;
}

void QRVConductor::rebuildMetronomeTrack()
{
    metronomeTrack->clear();
    auto& r = rhythm();
    const qint64 meter = r.timeSignatureInt();
    const auto& s = QRVCondutorGlobalSettings::shared();
    // Count-off clicks and beat clicks are independent: either, both or neither may be written.
    if (r.metronomeCountOffIsOn)
        addCountOffClicks(s.splitPoints(meter), s.volumes(meter));
    if (r.metronomeIsOn)
        addBeatClicks(s.splitPoints(meter), s.volumes(meter));
}

bool QRVConductor::addClick(qint64 clickIndex, const std::vector<qint64>& splitPoints,
                            const std::vector<double>& volumes, double positionBeats, double clickBeats,
                            plat::SequenceTrack& into)
{
    if (clickIndex < 0 || clickIndex >= qint64(volumes.size()))
        return false; // no volume for this click: nothing is written
    auto& r = rhythm();
    // A click is accented when its index within the bar is one of the split points.
    const bool accent = std::find(splitPoints.begin(), splitPoints.end(), clickIndex) != splitPoints.end();
    double volume = volumes[std::size_t(clickIndex)];
    // In half time the click is silenced whenever splitPoints holds any value other than its own
    // index; with a single split point only that click keeps its volume.
    if (r.metronomeIsInHalfTime &&
        std::any_of(splitPoints.begin(), splitPoints.end(), [&](qint64 p) { return p != clickIndex; }))
        volume = 0.0;
    // Example: volume 0.8 with metronomeMidiVol 100 gives velocity 80; results are clamped to 0 to
    // 127.
    const double velocity = std::clamp(std::trunc(volume * double(r.metronomeMidiVol)), 0.0, 127.0);
    const double tempo = r.tempoInQuarters();
    into.add(accent ? 61 : 58, quint8(velocity), plat::MusicDuration(positionBeats, tempo),
             plat::MusicDuration(clickBeats, tempo), channel(metronome));
    return true;
}

void QRVConductor::addCountOffClicks(const std::vector<qint64>& splitPoints, const std::vector<double>& volumes)
{
    addCountOffClicksInto(*metronomeTrack, splitPoints, volumes);
}

void QRVConductor::addCountOffClicksInto(plat::SequenceTrack& into, const std::vector<qint64>& splitPoints,
                                         const std::vector<double>& volumes)
{
    auto& r = rhythm();
    const double click = beatsOfSixteenths(double(r.metronomeClickInSixteenths()));
    // At least one click per bar, so the modulo below never divides by zero.
    const qint64 perBar = std::max<qint64>(1, r.metronomeOneBarClickCount());
    double position = 0.0;
    for (qint64 n = 1; n <= r.metronomeTotalCountOffCount(); ++n) {
        // Click indices restart each bar: with 4 clicks to the bar, 8 count-off clicks take
        // indices 0, 1, 2, 3, 0, 1, 2, 3.
        addClick((n - 1) % perBar, splitPoints, volumes, position, click, into);
        position += click;
    }
}

void QRVConductor::addBeatClicks(const std::vector<qint64>& splitPoints, const std::vector<double>& volumes)
{
    auto& r = rhythm();
    const double click = beatsOfSixteenths(double(r.metronomeClickInSixteenths()));
    // A click length that is zero or not a number would never move the loop forward, so nothing is
    // written.
    if (!(click > 0.0))
        return;
    const qint64 perBar = std::max<qint64>(1, r.metronomeOneBarClickCount());
    // Beat clicks start where the music starts, after any count-off.
    double position = realStartTime.beats;
    qint64 i = 0;
    while (position < realSequencer->length()) {
        addClick(i, splitPoints, volumes, position, click, *metronomeTrack);
        position += click;
        i = (i + 1) % perBar;
    }
}

quint8 QRVConductor::exportedChannelVolume(const plat::SamplerInstrument& sampler) const
{
    // Piano, drums and patterns pass the reverb blend, which keeps 1 - b m of
    // their dry sound (b the blend's balance, m the reverb's own mix); the
    // bass passes no reverb. A file carries the dry sound alone.
    const double dryShare = pianoDrumsDryWetMixer && pianoDrumsReverb
        ? 1.0 - pianoDrumsDryWetMixer->balance() * pianoDrumsReverb->wetDryMix()
        : 1.0;
    // Example: a balance of 0.5 with a reverb mix of 0.5 keeps 0.75 of the dry sound for piano,
    // drums and patterns.
    const auto level = [this, dryShare](const plat::SamplerInstrument& x) {
        return x.soundGain() * x.getVolume() * (&x == bassSampler.get() ? 1.0 : dryShare);
    };
    double loudest = 0.0;
    for (const auto& other : {pianoSampler, bassSampler, drumsSampler, patternsSampler})
        if (other)
            loudest = std::max(loudest, level(*other));
    // With every level at zero there is nothing to compare against, so 100 is used.
    if (loudest <= 0.0)
        return 100;
    // Example: a sampler at a quarter of the loudest level gives 127 x sqrt(0.25) = 63.5, rounded
    // to 64; the result never falls below 1.
    return quint8(std::clamp(std::lround(127.0 * std::sqrt(level(sampler) / loudest)), 1L, 127L));
}

bool QRVConductor::exportMidiFile(bool isThreeFour, const QString& named)
{
    // The file is written from the tracks' notes: the live sequence keeps its
    // metronome and index tracks for the next play. Each track opens with the
    // bank select and program change of the sound its sampler plays and with
    // its channel volume, so that other players sound the same instruments
    // at the same balance; the bass track holds the pitches the bass sounds,
    // an octave below the written notes.
    plat::StandardMidiFile::Contents contents;
    contents.tempo = rhythm().tempoInQuarters();
    // The last two fields are the standard MIDI file values for clocks per click and 32nd notes
    // per quarter.
    contents.timeSignatures.push_back({0.0, isThreeFour ? 3 : 4, 4, 24, 8});
    // Drums come last, so contents.tracks.back() below is the drums track.
    const struct {
        const std::shared_ptr<plat::SequenceTrack>& track;
        const std::shared_ptr<plat::SamplerInstrument>& sampler;
        qint64 kind;
        int shift;
    } sources[] = {{pianoTrack, pianoSampler, piano, 0},
                   {patternsTrack, patternsSampler, patterns, 0},
                   {bassTrack, bassSampler, bass, QRVSoundSets::bassSoundingShift},
                   {drumsTrack, drumsSampler, drums, 0}};
    for (const auto& source : sources) {
        plat::StandardMidiFile::Track track{source.track->name(), source.track->getMIDINoteData(), {}};
        for (auto& note : track.notes)
            note.noteNumber = quint8(std::clamp(int(note.noteNumber) + source.shift, 0, 127));
        const quint8 ch = channel(source.kind);
        // Without a loaded program no bank or program change is written, but the channel volume
        // still is.
        if (const int program = source.sampler->loadedProgram(); program >= 0) {
            // Bank 0 for melodic presets; a kit's bank is the drum channel's own.
            track.messages = {{0.0, quint8(0xB0 | ch), 0, 0},
                              {0.0, quint8(0xB0 | ch), 32, 0},
                              {0.0, quint8(0xC0 | ch), quint8(program), 0}};
        }
        // Controller 7 is channel volume.
        track.messages.push_back({0.0, quint8(0xB0 | ch), 7, exportedChannelVolume(*source.sampler)});
        contents.tracks.push_back(std::move(track));
    }
    // The music starts on the bar line at or before its first note, or on the
    // bar line just after it when the first note leads into it by no more than
    // a beat (a chord rolled onto bar 1 starts a little early).
    const double bar = rhythm().barInBeats();
    const double quarterBeats = beatsOfSixteenths(4.0);
    double first = -1.0;
    // first stays -1 when no track has notes, and the bar-line logic below then uses 0.
    for (const auto& track : contents.tracks)
        for (const auto& note : track.notes)
            if (first < 0.0 || note.position.beats < first)
                first = note.position.beats;
    double musicBarLine = first > 0.0 && bar > 0.0 ? std::floor(first / bar + 1e-6) * bar : 0.0;
    // Example with a 4-beat bar and 1 beat to the quarter: a first note at 7.8 floors to the line
    // at 4, but the next line at 8 is only 0.2 beats away, so the music starts at 8. A first note
    // at 5 keeps the line at 4.
    if (bar > 0.0 && first > 0.0 && musicBarLine + bar - first <= quarterBeats + 1e-6)
        musicBarLine += bar;
    // With the drums, the count-off clicks as they sound live (two wood blocks
    // of the drum channel, the high one on the accents) and the music follows
    // it: its bar line comes right after the last click, so that the drums'
    // intro never plays under the count-off. Without a count-off, or without
    // drums to carry it, the file starts on the beat of the first note: the
    // bars before it are silent in a file, and a lead of less than a bar is
    // written as a pickup bar so that the song's bars keep their bar lines.
    auto& drumsOut = contents.tracks.back();
    const bool countOff = rhythm().metronomeCountOffIsOn && !drumsOut.notes.empty();
    double shift = 0.0;
    if (countOff) {
        // Example: a 4-beat count-off and a bar line at 8 give a shift of -4, so the music's bar
        // line lands on beat 4, just after the clicks that fill beats 0 to 4.
        shift = countOffDuration().beats - musicBarLine;
    } else if (first > 0.0 && quarterBeats > 0.0) {
        // The file starts at whichever comes first, the bar line or the quarter holding the first
        // note. Example: first note at 7, bar line at 8, 1 beat to the quarter: origin 7, shift
        // -7, and a one-beat pickup bar in 1/4 comes before the song's meter, which now starts at
        // beat 1.
        const double origin = std::min(musicBarLine, std::floor(first / quarterBeats + 1e-6) * quarterBeats);
        shift = -origin;
        const double pickup = (musicBarLine - origin) / quarterBeats;
        if (pickup > 1e-6) {
            auto meter = contents.timeSignatures.front();
            contents.timeSignatures.insert(contents.timeSignatures.begin(),
                                           {0.0, int(std::lround(pickup)), 4, 24, 8});
            meter.position = musicBarLine - origin;
            // After the insert the song's own meter sits at index 1; its copy is put back with the
            // new start.
            contents.timeSignatures[1] = meter;
        }
    }
    for (auto& track : contents.tracks)
        for (auto& note : track.notes)
            note.position = plat::MusicDuration(note.position.beats + shift, note.position.tempo);
    // Measured on the music alone, before the count-off joins it: every
    // export sits at one loudness in another player.
    if (const QString bank = pianoSampler->loadedPath(); !bank.isEmpty())
        QRVExportLoudness::applyTarget(contents, bank);
    if (countOff) {
        const auto& s = QRVCondutorGlobalSettings::shared();
        const qint64 meter = rhythm().timeSignatureInt();
        auto clicks = plat::MidiSequencer::createDetachedTrack();
        addCountOffClicksInto(*clicks, s.splitPoints(meter), s.volumes(meter));
        for (auto click : clicks->getMIDINoteData()) {
            // Accented clicks (61) become 76 and the others 77, on the drum channel; in General
            // MIDI these are the high and low wood blocks.
            click.noteNumber = click.noteNumber == 61 ? 76 : 77;
            click.channel = channel(drums);
            drumsOut.notes.push_back(click);
        }
        // The stable sort puts the clicks in time order among the drum notes and keeps notes at
        // the same position in their earlier order.
        std::stable_sort(drumsOut.notes.begin(), drumsOut.notes.end(),
                         [](const auto& a, const auto& b) { return a.position.beats < b.position.beats; });
    }
    const QByteArray bytes = plat::StandardMidiFile::write(contents);
    const auto location = QRVData::sharedQRVData().urlForDocumentsDirectory(
        QRVProgression::sanitizedFileName(named) + QStringLiteral(".mid"), QStringLiteral("Midi"));
    if (bytes.isEmpty() || !location) {
        plat::Console::error(QStringLiteral("Couldn't save"));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier export whole.
    QSaveFile file(*location);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        plat::Console::error(QStringLiteral("Couldn't save"));
        return false;
    }
    // Set only after a successful commit.
    lastExportPath = *location;
    return true;
}
