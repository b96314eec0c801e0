/*
 * Moves a song's stored performance record into the shared objects that drive playback, and reads
 * the engine's current state back into a record. applySongStyle makes the song's map current and
 * then runs applySongPerformance. That call sets the meter, fills the record's missing tempo and
 * groove, and calls applyToPlayback, which applies options, tempo, mixer, groove and sounds. The
 * meter must be set before any groove lookup because every groove list is chosen by meter.
 */
#include "Brevant/playback/QRVLivePerformance.h"

#include "Brevant/instruments/QRVSoundPrograms.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/MidiSequencer.h"

#include <algorithm>

QRVLivePerformance& QRVLivePerformance::shared()
{
    static QRVLivePerformance live;
    return live;
}

void QRVLivePerformance::capturePlaybackState(QRVProgressionPerformanceHeader& into)
{
    into.playersFilename = QRVPairVoicingsMaster::sharedPairVoicingsMaster()->playersFilename;
    into.addMissingNotes = QRVProgressionChordMidiPlayer::shared().addMissingNotes;
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
    // With no current drums groove, for example an empty meter list, the record stores -1, the
    // value applyGroove skips.
    into.grooveID = groove ? groove->grooveID : -1;
}

void QRVLivePerformance::applyToPlayback(const QRVProgressionPerformanceHeader& performance)
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    status.bassUsesChromaticeApproaches = performance.bassUsesChromaticeApproaches;
    status.playerUsesChromaticeApproaches = performance.playerUsesChromaticeApproaches;
    // Without a players file name, only the two chromatic approach flags above are applied.
    if (performance.playersFilename.isEmpty())
        return;
    const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    voicings->setPlayer(status.curMapaInt, voicings->playerIndex(performance.playersFilename));
    status.prioritizeSameVoicing = performance.prioritizeSameVoicing;
    QRVProgressionChordMidiPlayer::shared().addMissingNotes = performance.addMissingNotes;
    // -1 marks a range limit that was not stored, so the status keeps its own value.
    if (performance.nonTransposedVoicingsMaxMidi != -1)
        status.nonTransposedVoicingsMaxMidi = performance.nonTransposedVoicingsMaxMidi;
    if (performance.nonTransposedVoicingsMinMidi != -1)
        status.nonTransposedVoicingsMinMidi = performance.nonTransposedVoicingsMinMidi;
    applyTempo(performance);
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount = performance.repeats;
    QRVConductor::shared()->setPlayAlongVolumes(performance.mainVolume, performance.pianoVolume, performance.bassVolume,
                                                performance.drumsVolume, performance.reverb, -1);
    applyGroove(performance);
    applySounds(performance);
}

std::optional<qint64> QRVLivePerformance::mapIndexOfSong(const QRVProgression& song)
{
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    // The contains check comes first, so indexOfMapa is only asked for a known map name.
    if (!song.progHeader || !status.mapas.contains(song.progHeader->mapXMLName))
        return std::nullopt;
    return status.indexOfMapa(song.progHeader->mapXMLName);
}

namespace {
// The id of the drums groove that serves the style in the current meter.
qint64 grooveIDOfStyle(qint64 styleID)
{
    const QRVGroovesMaster& grooves = QRVGroovesMaster::sharedGroovesMaster();
    const auto& list = grooves.drumsGrooves->meterList();
    const qint64 index = grooves.grooveIndex(styleID);
    // grooveIndex gives 0 for a style no groove serves, so an unknown style still gets the first
    // groove's id. The result is -1 only for an empty list or a null entry.
    return index < qint64(list.size()) && list[size_t(index)] ? list[size_t(index)]->grooveID : -1;
}
} // namespace

void QRVLivePerformance::applySongPerformance(QRVProgression& song)
{
    if (!song.performanceHeader || !song.progHeader)
        return;
    // The song's meter first: the groove is looked up in that meter's list.
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(song.progHeader->timeSignature);
    QRVProgressionPerformanceHeader& performance = *song.performanceHeader;
    // The record is the song's own, so these filled values stay in the song after playback.
    if (performance.tempo == -1)
        performance.tempo = song.progHeader->tempo;
    if (performance.grooveID == -1)
        performance.grooveID = grooveIDOfStyle(song.progHeader->styleID);
    applyToPlayback(performance);
    // A song without stored performance settings (a book song) still plays
    // at its own tempo and with the groove of its style.
    if (performance.playersFilename.isEmpty()) {
        // applyToPlayback returned early for this record, so tempo and groove are applied here;
        // for a record with a file name they were already applied inside it.
        applyTempo(performance);
        applyGroove(performance);
    }
}

void QRVLivePerformance::applySongStyle(QRVProgression& song)
{
    if (const std::optional<qint64> map = mapIndexOfSong(song)) {
        QRVStatusMaster::sharedStatusMaster().curMapaInt = *map;
        QRVCustomMapPairMaster::shared().loadMap(song.progHeader->mapXMLName);
        const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
        const auto& chosen = voicings->curPlayersIndexes;
        // The map's remembered player is used, or player 0 when curPlayersIndexes has no entry for
        // this map.
        voicings->setPlayer(*map, *map < qint64(chosen.size()) ? chosen[size_t(*map)] : 0);
    }
    // This runs even for a song of an unknown map, so meter, tempo and groove still follow the
    // song.
    applySongPerformance(song);
}

void QRVLivePerformance::applySounds(const QRVProgressionPerformanceHeader& performance)
{
    QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    const auto conductor = QRVConductor::shared();
    // The references into the settings let the loop update each preset in place.
    struct Sound {
        qint64 index;
        const std::vector<qint64>& programs;
        qint64& preset;
        std::shared_ptr<plat::SamplerInstrument> sampler;
        const char* bank;
    };
    const Sound sounds[] = {
        {performance.pianoSoundIndex, QRVSoundPrograms::pianoSoundPrograms(), settings.pianoPreset,
         conductor->pianoSampler, "pianos"},
        {performance.bassSoundIndex, QRVSoundPrograms::bassSoundPrograms(), settings.bassPreset, conductor->bassSampler,
         "basses2"},
        {performance.drumsSoundsIndex, QRVSoundPrograms::drumsSoundPrograms(), settings.drumsPreset,
         conductor->drumsSampler, "drumssampler"},
    };
    for (const Sound& sound : sounds) {
        // -1 (not stored) or an index past the list leaves the sound as it is.
        const qint64 program = QRVSoundPrograms::programAt(sound.programs, sound.index);
        // An unchanged program skips the reload, so applying the same record twice loads no
        // sampler bank again.
        if (program == -1 || program == sound.preset)
            continue;
        sound.preset = program;
        if (sound.sampler) // a failed load leaves the sampler as it was
            conductor->loadSoundSet(*sound.sampler, QString::fromLatin1(sound.bank), program);
    }
}

void QRVLivePerformance::applyTempo(const QRVProgressionPerformanceHeader& performance)
{
    if (performance.tempo == -1)
        return;
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // The sequencer receives the tempo as the rhythm settings convert it to quarters, not the
    // stored number.
    rhythm.setTempo(static_cast<double>(performance.tempo));
    // Without a conductor or sequencer, only the rhythm settings change.
    if (auto conductor = QRVConductor::shared(); conductor && conductor->realSequencer)
        conductor->realSequencer->setTempo(rhythm.tempoInQuarters());
}

void QRVLivePerformance::applyGroove(const QRVProgressionPerformanceHeader& performance)
{
    if (performance.grooveID == -1)
        return;
    QRVGroovesMaster& grooves = QRVGroovesMaster::sharedGroovesMaster();
    const auto& list = grooves.drumsGrooves->meterList();
    const qint64 id = performance.grooveID;
    const auto found = std::find_if(list.begin(), list.end(), [id](const auto& g) { return g && g->grooveID == id; });
    // The id is looked up in the list of the meter in force, since positions are per list. An id
    // missing from that list selects index 0.
    grooves.curGrooveIndex = found == list.end() ? 0 : qint64(found - list.begin());
}
