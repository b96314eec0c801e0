/*
 * Builds and drives the playback engine: one shared instance, four samplers on one synthesiser, a
 * mixer and reverb graph ending in a peak limiter, and the MIDI service with its sequencer. The
 * constructor's order matters: the graph and the sequencer's endpoints both need the samplers, and
 * the map volumes are applied last. Two sound states share the same graph, map sounds for chords
 * played from the map and play-along sounds for a song; selectMapSounds switches between them and
 * curSoundsIsMap records which is on. Volume setters store their values in the global conductor
 * settings and then push them to the nodes through applyVolumes. Play and stop toggle
 * sequenceIsPlaying, silence every note and select the play-along sounds.
 */
#include "Brevant/playback/QRVConductor.h"

#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/playback/QRVSoundSets.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/AudioSession.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/MixerNode.h"
#include "Platform/audio/PeakLimiter.h"
#include "Platform/audio/ReverbNode.h"
#include "Platform/audio/RtMidiBackEnd.h"
#include "Platform/audio/SamplerInstrument.h"
#include "Platform/audio/SharedSynthesiser.h"
#include "Platform/audio/SoundEngine.h"
#include "Platform/audio/WetDryBlend.h"
#include "Platform/foundation/Console.h"

#include <cmath>
#include <mutex>

namespace {

std::shared_ptr<QRVConductor>& sharedSlot()
{
    // A function-local static, so the slot exists before any engine does and shared(),
    // sharedIfCreated() and setShared() all see the same pointer.
    static std::shared_ptr<QRVConductor> slot;
    return slot;
}

constexpr int mediumHallPreset = 3;
// "drumssampler" programs: the standard kit and the brush kit.
constexpr qint64 standardKit = 2;
constexpr qint64 brushKit = 4;
constexpr double outputCeiling = 0.8414; // -1.5 dBFS

} // namespace

std::shared_ptr<QRVConductor> QRVConductor::shared()
{
    auto& slot = sharedSlot();
    // Created on the first call; later calls return the same engine until setShared replaces it.
    if (!slot)
        slot = std::make_shared<QRVConductor>();
    return slot;
}

std::shared_ptr<QRVConductor> QRVConductor::sharedIfCreated()
{
    // Never creates an engine, so the route-change observer cannot bring one into being.
    return sharedSlot();
}

void QRVConductor::setShared(std::shared_ptr<QRVConductor> conductor)
{
    sharedSlot() = std::move(conductor);
}

// When no back end is given, RtMidi is used with the API named by the BREVANT_MIDI_API environment
// variable and the program's client name.
QRVConductor::QRVConductor(std::unique_ptr<plat::MidiBackEnd> midiBackEnd)
    : midi(std::make_unique<plat::MidiIO>(midiBackEnd ? std::move(midiBackEnd)
                                                      : std::make_unique<plat::RtMidiBackEnd>(
                                                            qEnvironmentVariable("BREVANT_MIDI_API"), midiClientName)))
    , engine(std::make_unique<plat::SoundEngine>())
{
    // The four samplers are parts of one synthesiser: it renders once a
    // block for all of them and runs one reverb for those that send to it.
    auto synthesiser = std::make_shared<plat::SharedSynthesiser>(engine->sampleRate(), 4);
    pianoSampler = std::make_shared<plat::SamplerInstrument>(synthesiser);
    bassSampler = std::make_shared<plat::SamplerInstrument>(synthesiser);
    drumsSampler = std::make_shared<plat::SamplerInstrument>(synthesiser);
    patternsSampler = std::make_shared<plat::SamplerInstrument>(synthesiser);
    // The drums sampler plays kits on every channel; on the metronome channel
    // the two clicks sound as wood blocks.
    for (int ch = 0; ch < 16; ++ch)
        drumsSampler->setPercussionChannel(ch, true);
    drumsSampler->setNoteMap(QRVSoundSets::metronomeChannel, QRVSoundSets::metronomeNoteMap());
    // The bass sounds an octave below its written notes, as bass parts do.
    for (int ch = 0; ch < 16; ++ch)
        bassSampler->setNoteMap(ch, QRVSoundSets::bassNoteMap());

    auto& session = plat::AudioSession::shared();
    using S = plat::AudioSession;
    // The fuller category (Bluetooth A2DP and AirPlay) is tried first; if the session refuses it,
    // mixing with others alone is tried, and an error is logged only when both fail.
    if (!session.setPlaybackCategory(S::mixWithOthers | S::allowBluetoothA2DP | S::allowAirPlay) &&
        !session.setPlaybackCategory(S::mixWithOthers))
        plat::Console::error(QStringLiteral("error"));
    // Settings are loaded before the kit check below and before loadSoundSets, which reads its
    // presets from them.
    QRVCondutorGlobalSettings::shared().load();
    // The brush kit is a groove's choice (no one chooses it), made again when
    // a brushes groove plays: stored with the settings of a session that
    // ended in one, it would stick to every groove of this session.
    if (auto& settings = QRVCondutorGlobalSettings::shared(); settings.drumsPreset == brushKit)
        settings.drumsPreset = standardKit;
    // Route changes reach the shared engine on the main thread, never while
    // the MIDI thread is in the middle of a note.
    static std::once_flag observing;
    // call_once keeps a second engine (one given to setShared, say) from adding a second observer;
    // the observer looks the engine up at each change instead of holding this one.
    std::call_once(observing, [&session] {
        session.addRouteChangeObserver([] {
            if (auto conductor = sharedIfCreated())
                conductor->handleRouteChangeWithNotification();
        });
    });
    session.setPlaysWhileMuted(true);
    buildMixerGraph();
    createSequencer();
    loadSoundSets();
    // selectMapSounds returns early when the state already matches, so the flag is set to the
    // other state first to force the map volumes onto the nodes.
    curSoundsIsMap = false;
    selectMapSounds(true);
    engine->setOutput(outputLimiter);
}

QRVConductor::~QRVConductor()
{
    engine->stop();
    realSequencer.reset(); // before the engine whose clock drives it
    engine.reset();
}

void QRVConductor::handleRouteChangeWithNotification()
{
    reloadSamplersAfterRouteChange();
}

void QRVConductor::reloadSamplersAfterRouteChange()
{
    // Playback stops before the engine so the samplers reload in silence; play(false) then starts
    // again from time 0 without looping.
    const bool wasPlaying = sequenceIsPlaying;
    if (wasPlaying)
        stop();
    engine->stop();
    loadSoundSets();
    engine->start();
    if (wasPlaying)
        play(false);
}

bool QRVConductor::loadSoundSet(plat::SamplerInstrument& sampler, const QString& soundSet, qint64 program)
{
    const auto path = QRVData::sharedQRVData().bundleURL(soundSet, QStringLiteral("sf2"), false);
    if (!path)
        return false;
    // The presets for the set and program are tried in order; the first one the sampler loads wins
    // and sets the gain.
    for (const auto& preset : QRVSoundSets::presets(soundSet, program))
        if (sampler.loadSoundFont(*path, preset.program, preset.bank)) {
            if (&sampler == drumsSampler.get()) {
                drumsKitGain = preset.gain;
                // The drum level in decibels becomes a factor: -6 dB gives about 0.5, so a kit
                // gain of 0.5 sounds at about 0.25.
                sampler.setSoundGain(preset.gain * std::pow(10.0, double(grooveDrumsLevelDb) / 20.0));
            } else {
                sampler.setSoundGain(preset.gain);
            }
            return true;
        }
    return false;
}

void QRVConductor::setGrooveDrumsLevel(qint64 levelDb)
{
    grooveDrumsLevelDb = levelDb;
    // Before any kit is loaded only the level is stored; loadSoundSet applies it when a kit is
    // loaded.
    if (drumsSampler && drumsSampler->loadedProgram() >= 0)
        drumsSampler->setSoundGain(drumsKitGain * std::pow(10.0, double(levelDb) / 20.0));
}

void QRVConductor::setSongLevel(double levelDb)
{
    songLevelDb = levelDb;
    // While map sounds are on, the limiter stays at 1.0 and selectMapSounds(false) applies the
    // level later. For example, 2.5 dB gives an input gain of about 1.33.
    if (outputLimiter && !curSoundsIsMap)
        outputLimiter->setInputGain(std::pow(10.0, levelDb / 20.0));
}

void QRVConductor::selectGrooveKit(bool usesBrushes)
{
    auto& settings = QRVCondutorGlobalSettings::shared();
    qint64 kit = settings.drumsPreset;
    // Switching to brushes remembers the kit in use. Leaving brushes restores that kit only if one
    // was remembered, so a brush kit that no groove set stays.
    if (usesBrushes && kit != brushKit) {
        kitBeforeBrushes = kit;
        kit = brushKit;
    } else if (!usesBrushes && kit == brushKit && kitBeforeBrushes >= 0) {
        kit = kitBeforeBrushes;
        kitBeforeBrushes = -1;
    }
    // With no change of kit there is no reload, so repeated calls for grooves of the same kind
    // load nothing.
    if (kit == settings.drumsPreset)
        return;
    settings.drumsPreset = kit;
    loadSoundSet(*drumsSampler, QStringLiteral("drumssampler"), kit);
}

void QRVConductor::selectStyleBass(qint64 styleID)
{
    auto& settings = QRVCondutorGlobalSettings::shared();
    const qint64 program = QRVSoundSets::bassProgram(styleID);
    // Reloads only when the program changes or when no bass program is loaded yet.
    if (program == settings.bassPreset && bassSampler->loadedProgram() >= 0)
        return;
    settings.bassPreset = program;
    loadSoundSet(*bassSampler, QStringLiteral("basses2"), program);
}

bool QRVConductor::loadSoundSets()
{
    const auto& settings = QRVCondutorGlobalSettings::shared();
    bool ok = loadSoundSet(*pianoSampler, QStringLiteral("pianos"), settings.pianoPreset);
    // ok comes after the call, so each remaining sampler is still loaded after an earlier one
    // fails.
    ok = loadSoundSet(*bassSampler, QStringLiteral("basses2"), settings.bassPreset) && ok;
    ok = loadSoundSet(*drumsSampler, QStringLiteral("drumssampler"), settings.drumsPreset) && ok;
    ok = loadSoundSet(*patternsSampler, QStringLiteral("pianos"), settings.patternsPreset) && ok;
    return ok;
}

void QRVConductor::buildMixerGraph()
{
    // Piano, drums and patterns share one reverb; the blend mixes dry and reverberated sound by
    // the map reverb amount until selectMapSounds sets the balance.
    pianoDrumsMixer = std::make_shared<plat::MixerNode>(
        std::vector<std::shared_ptr<plat::AudioNode>>{pianoSampler, drumsSampler, patternsSampler});
    pianoDrumsReverb = std::make_shared<plat::ReverbNode>(pianoDrumsMixer, 0.5);
    pianoDrumsReverb->loadFactoryPreset(mediumHallPreset);
    pianoDrumsReverb->setWetDryMix(0.5);
    pianoDrumsDryWetMixer = std::make_shared<plat::WetDryBlend>(pianoDrumsMixer, pianoDrumsReverb,
                                                                QRVCondutorGlobalSettings::shared().mapReverbAmount);
    // The bass never passes through the reverb.
    mainMixer = std::make_shared<plat::MixerNode>(
        std::vector<std::shared_ptr<plat::AudioNode>>{pianoDrumsDryWetMixer, bassSampler});
    outputLimiter = std::make_shared<plat::PeakLimiter>(mainMixer, engine->sampleRate(), outputCeiling);
    engine->setOutput(outputLimiter);
}

void QRVConductor::selectMapSounds(bool isMap)
{
    if (curSoundsIsMap == isMap)
        return;
    const auto& s = QRVCondutorGlobalSettings::shared();
    // The map set leaves the drums and the patterns as they are.
    if (isMap) {
        if (mainMixer)
            mainMixer->setVolume(s.mapMixerVolume);
        pianoSampler->setVolume(s.mapPianoVolume);
        bassSampler->setVolume(s.mapBassVolume);
        if (pianoDrumsDryWetMixer)
            pianoDrumsDryWetMixer->setBalance(s.mapReverbAmount);
    } else {
        if (mainMixer)
            mainMixer->setVolume(s.playAlongMixerVolume);
        pianoSampler->setVolume(s.pianoVolume);
        bassSampler->setVolume(s.bassVolume);
        if (pianoDrumsDryWetMixer)
            pianoDrumsDryWetMixer->setBalance(s.reverbValue);
        drumsSampler->setVolume(s.drumsVolume);
        patternsSampler->setVolume(s.patternsVolume);
    }
    if (outputLimiter)
        outputLimiter->setInputGain(isMap ? 1.0 : std::pow(10.0, songLevelDb / 20.0));
    curSoundsIsMap = isMap;
}

void QRVConductor::applyVolumes(bool isMap, double mixer, double piano, double bass, double drums, double reverb,
                                double patterns)
{
    const auto& s = QRVCondutorGlobalSettings::shared();
    // -1 marks a part left alone. The values passed only choose which nodes change; the levels
    // come from the settings as stored, for the sound set named by isMap.
    if (mixer != -1 && mainMixer)
        mainMixer->setVolume(isMap ? s.mapMixerVolume : s.playAlongMixerVolume);
    if (piano != -1)
        pianoSampler->setVolume(isMap ? s.mapPianoVolume : s.pianoVolume);
    if (bass != -1)
        bassSampler->setVolume(isMap ? s.mapBassVolume : s.bassVolume);
    if (drums != -1)
        drumsSampler->setVolume(s.drumsVolume);
    if (patterns != -1)
        patternsSampler->setVolume(s.patternsVolume);
    if (reverb != -1 && pianoDrumsDryWetMixer)
        pianoDrumsDryWetMixer->setBalance(isMap ? s.mapReverbAmount : s.reverbValue);
}

void QRVConductor::setMapVolumes(double mixer, double piano, double bass, double reverb)
{
    auto& s = QRVCondutorGlobalSettings::shared();
    // Sampler volumes pass through gain(); the mixer volume and the reverb amount are stored as
    // given.
    if (piano != -1)
        s.mapPianoVolume = gain(piano);
    if (mixer != -1)
        s.mapMixerVolume = mixer;
    if (bass != -1)
        s.mapBassVolume = gain(bass);
    if (reverb != -1)
        s.mapReverbAmount = reverb;
    applyVolumes(true, mixer, piano, bass, -1, reverb, -1);
}

void QRVConductor::setPlayAlongVolumes(double mixer, double piano, double bass, double drums, double reverb,
                                       double patterns)
{
    auto& s = QRVCondutorGlobalSettings::shared();
    if (piano != -1)
        s.pianoVolume = gain(piano);
    if (mixer != -1)
        s.playAlongMixerVolume = mixer;
    if (bass != -1)
        s.bassVolume = gain(bass);
    if (drums != -1)
        s.drumsVolume = gain(drums);
    if (patterns != -1)
        s.patternsVolume = gain(patterns);
    if (reverb != -1)
        s.reverbValue = reverb;
    applyVolumes(false, mixer, piano, bass, drums, reverb, patterns);
}

double QRVConductor::gain(double forVolume)
{
    // Below 0.06 the volume is used as it is; above it, a log curve maps 1.0 to 1.0, 0.1 to 0.75
    // and 0.06 to about 0.69.
    if (forVolume < 0.06)
        return forVolume;
    return std::log10(10000.0 * forVolume) / 4.0;
}

void QRVConductor::play(bool looping)
{
    // Rewinding and silencing happen even when already playing, so a second call starts over from
    // the top.
    realSequencer->setTime(0);
    allNotesOff();
    if (sequenceIsPlaying)
        return;
    selectMapSounds(false);
    // Every position was written in quarter notes at the quarter-note tempo,
    // so the sequence plays at that tempo (the click tempo differs from it in
    // x/8 meters and in half time).
    realSequencer->setTempo(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters());
    if (looping)
        realSequencer->enableLooping();
    else
        realSequencer->disableLooping();
    sequenceIsPlaying = true;
    realSequencer->play();
}

void QRVConductor::stop()
{
    if (!sequenceIsPlaying)
        return;
    realSequencer->stop();
    allNotesOff();
    sequenceIsPlaying = false;
    selectMapSounds(false);
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    // Marks the form and the MIDI grooves to be rebuilt before the next play.
    sss.needsToRecalcFormBeforePlaying = true;
    sss.needsToRecreateMidiGrooves = true;
}

void QRVConductor::allNotesOff()
{
    // Sampler channels follow channel(): piano 1, bass 2, drums 9, metronome 13 on the drums
    // sampler, patterns 0.
    for (int note = 0; note < 128; ++note) {
        pianoSampler->stop(note, 1);
        bassSampler->stop(note, 2);
        drumsSampler->stop(note, 9);
        drumsSampler->stop(note, 13);
        patternsSampler->stop(note, 0);
    }
    // External note-offs go out only with MIDI out on: 128 notes on five channels, 640 messages.
    if (!QRVCondutorGlobalSettings::shared().midiOutIsOn)
        return;
    for (int note = 0; note < 128; ++note)
        for (quint8 ch : {1, 2, 9, 0, 13})
            midi->sendEvent(plat::MidiEvent::noteOff(quint8(note), 0, ch));
}

QString QRVConductor::dateTimeStampString()
{
    return dateTimeStampString(QDateTime::currentDateTime());
}

QString QRVConductor::dateTimeStampString(const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    // Fields are not zero-padded, so month 3 appears as 3 and the length of the string varies.
    return QStringLiteral("%1-%2-%3-%4-%5-%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

void QRVConductor::receivedMIDINoteOn(quint8 noteNumber, quint8 velocity, quint8, quint32, double)
{
    // Channel, port and time offset are not used; the delegate gets only the note, the velocity
    // and whether it was a note-off.
    if (delegate)
        delegate->conductorDidReceiveNote(noteNumber, velocity, false);
}

void QRVConductor::receivedMIDINoteOff(quint8 noteNumber, quint8 velocity, quint8, quint32, double)
{
    if (delegate)
        delegate->conductorDidReceiveNote(noteNumber, velocity, true);
}
