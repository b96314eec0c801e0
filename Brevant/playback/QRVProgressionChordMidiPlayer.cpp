/*
 * Turns a progression into sequences for the conductor. chordMidiString picks a voicing for each
 * chord, and makeChordList lays those out one after another in ticks. prepareChordSequence loads
 * them as a piano track, while preparePlayAlongSequence builds drums, bass, piano and, when asked,
 * target-note tracks from the grooves. Each makeChordList resets the shared chord list and the
 * voicings master's accumulated high notes. togglePlayAlong then starts or stops playback through
 * the play-along master.
 */
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"

#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVFormGrooveTracks.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/foundation/UserDefaults.h"

#include <algorithm>

QRVProgressionChordMidiPlayer::QRVProgressionChordMidiPlayer()
    : pairVoicingsMaster(QRVPairVoicingsMaster::sharedPairVoicingsMaster())
{
    // addMissingNotes keeps its default unless the user defaults hold the key.
    const QString key = QStringLiteral("addMissingNotes");
    if (QRVData::sharedQRVData().isKeyPresentInUserDefaults(key))
        addMissingNotes = plat::UserDefaults::standard().boolForKey(key);
}

QRVProgressionChordMidiPlayer& QRVProgressionChordMidiPlayer::shared()
{
    static QRVProgressionChordMidiPlayer player;
    return player;
}

QString QRVProgressionChordMidiPlayer::chordMidiString(const QRVStoredFunction& f, bool withBass)
{
    // The pivot's pair when the chord is a pivot, else its own.
    const QRVStoredStructureChordPair& pair = f.realPivotF && f.realPivotPair ? *f.realPivotPair : f.realPair;
    const auto& status = QRVStatusMaster::sharedStatusMaster();
    const qint64 maxMidi = status.transposedVoicingsMaxMidi();
    const qint64 minMidi = status.transposedVoicingsMinMidi();
    const qint64 bass = f.bassMidiMod12();
    const qint64 inversion = f.soundingInversionID();
    auto& master = *pairVoicingsMaster;
    QRVEnhanceVoicingInfo info;
    // Once the master holds a last played voicing without bass, the next is picked near it;
    // otherwise a voicing is picked with no reference.
    if (!master.lastMidiStringNoBassPlayed.isEmpty()) {
        const QString previous = master.lastMidiStringNoBassPlayed;
        info = master.pickVoicingNear(f.myRoot, bass, pair.catMID, inversion, previous, f.scaleName, f.chordSymbol,
                                      maxMidi, minMidi, withBass);
    } else {
        info = master.pickVoicing(f.myRoot, bass, pair.catMID, inversion, f.scaleName, f.chordSymbol, maxMidi, minMidi,
                                  withBass);
    }
    // Only an inverted chord is kept above its bass.
    if (inversion != 0)
        info.keepAboveBass(bass, withBass);
    return info.midiString();
}

void QRVProgressionChordMidiPlayer::makeChordList(const QRVProgression& progression, bool withBass)
{
    // The conductor's sequence, the chord list and the accumulated high notes are reset even when
    // the progression has nothing to list.
    QRVConductor::shared()->resetSequence();
    pureChordMidiList.startInTicks = 0;
    pureChordMidiList.nextNoteStartInTicks = 0;
    pureChordMidiList.list.clear();
    pairVoicingsMaster->resetAccumulatedHighNotes();
    if (!progression.form || !progression.functionsList)
        return;
    const auto& form = *progression.form;
    const auto& functions = progression.functionsList->list;
    // Walks the shorter of the two form arrays; an index outside the functions, or one pointing at
    // a null function, is skipped and takes no time.
    for (std::size_t i = 0; i < form.noteIndexArray.size() && i < form.functionListIndexArray.size(); ++i) {
        const qint64 at = form.functionListIndexArray[i];
        if (at < 0 || at >= qint64(functions.size()) || !functions[std::size_t(at)])
            continue;
        const QRVStoredFunction& f = *functions[std::size_t(at)];
        auto chord = std::make_shared<QRVPureChordMidi>(chordMidiString(f, withBass), f.durationInTicks,
                                                        f.noteIndexFromProgressionXML);
        // Start ticks run on from the previous chord: durations 480 and 960 give starts 0 and 480,
        // with the next start at 1440.
        chord->startInTicks = pureChordMidiList.nextNoteStartInTicks;
        pureChordMidiList.nextNoteStartInTicks += chord->durInTicks;
        pureChordMidiList.list.push_back(chord);
    }
}

bool QRVProgressionChordMidiPlayer::prepareChordSequence(const QRVProgression& progression)
{
    if (!progression.form || progression.form->noteIndexArray.empty())
        return false;
    makeChordList(progression, true);
    // Meter 0 when the progression has no header.
    const qint64 meter = progression.progHeader ? progression.progHeader->timeSignature : 0;
    QRVConductor::shared()->loadChordTracks(QRVConductor::piano, pureChordMidiList,
                                            progression.form->finalFormNoteIndexes, meter, -1);
    return true;
}

bool QRVProgressionChordMidiPlayer::preparePlayAlongSequence(QRVProgression& progression, bool targetNotes,
                                                             bool barRange)
{
    if (!progression.form || !progression.functionsList || progression.form->noteIndexArray.empty())
        return false;
    auto& form = *progression.form;
    const auto& functions = *progression.functionsList;
    const auto& played = form.functionListIndexArray;
    // Any played index outside the functions list fails the whole preparation before any state
    // changes.
    if (std::any_of(played.begin(), played.end(),
                    [&](qint64 at) { return at < 0 || at >= qint64(functions.list.size()); }))
        return false;
    const qint64 meter = progression.progHeader ? progression.progHeader->timeSignature : 0;
    // catID 1 makes this a practice build for the groove parts and the bass and chord tracks.
    const bool isPractice = progression.progHeader && progression.progHeader->catID == 1;
    auto& upperStructures = QRVUSTGlobalPreferences::sharedUSTGlobalPreferences();
    // Random upper structures stay on only while the tracks are built and are turned off again
    // after the target notes.
    upperStructures.randomizeUsts = true;
    progression.patternsTrackCalc = plat::MidiSequencer::createDetachedTrack();
    makeChordList(progression, false);
    form.countFunctionsPerBar(functions, meter == 0);
    // The groove side works on the form: one beat map entry per played chord.
    QRVFormGrooveTracks tracks(form);
    tracks.buildGrooveBeatMap(meter, functions);
    if (progression.progHeader)
        QRVConductor::shared()->selectStyleBass(progression.progHeader->styleID);
    // An empty meter list has no groove: the song then plays without one.
    const auto& grooves = QRVGroovesMaster::sharedGroovesMaster();
    const auto drums = grooves.curDrumsGroove();
    tracks.assembleGrooveParts(drums.get(), true, isPractice, barRange);
    progression.groove = drums;
    progression.bassGroove = grooves.curBassGroove();
    progression.pianoGroove = grooves.curPianoGroove();
    progression.bassTrackCalc = tracks.makeBassTrack(isPractice, barRange);
    progression.pianoTrackCalc = tracks.makeChordTrack(isPractice, addMissingNotes, barRange);
    const auto master = QRVPlayAlongMaster::shared();
    // Target notes go through pairNoteEvents, so overlapping same-pitch notes are cut and
    // too-short ones dropped before they reach the patterns track.
    if (targetNotes)
        for (const auto& n : master->pairNoteEvents(tracks.makeMidiNoteData(functions, meter)))
            progression.patternsTrackCalc->add(n->noteNumber, n->velocity, n->position, n->duration, n->channel);
    upperStructures.randomizeUsts = false;
    auto drumsTrack = plat::MidiSequencer::createDetachedTrack();
    // Without a drums groove, the drums track stays empty.
    if (drums)
        for (const auto& n : master->pairNoteEvents(drums->grooveForm->allFormNotes()))
            drumsTrack->add(n->noteNumber, n->velocity, n->position, n->duration, n->channel);
    loadPlayAlongTracks(*drumsTrack, *progression.bassTrackCalc, *progression.pianoTrackCalc,
                        progression.patternsTrackCalc.get(), meter, form.finalFormNoteIndexes);
    // The beat map is taken from the local tracks object, which is destroyed on return.
    beatFwisInForm = std::move(tracks.beatFwisInForm);
    return true;
}

void QRVProgressionChordMidiPlayer::loadPlayAlongTracks(const plat::SequenceTrack& drums,
                                                        const plat::SequenceTrack& bass,
                                                        const plat::SequenceTrack& piano,
                                                        const plat::SequenceTrack* patterns, qint64 meter,
                                                        const std::vector<qint64>& indexValues)
{
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    rhythm.changeTimeSignatureTemporarily(meter);
    // The lead-in is two bars in the song's meter, e.g. 8 beats with 4-beat bars; the previous
    // meter is restored before the tempo is read.
    const double leadIn = 2.0 * rhythm.barInBeats();
    rhythm.backToPreviousTimeSignature();
    const auto conductor = QRVConductor::shared();
    conductor->realStartTime = plat::MusicDuration(leadIn, rhythm.tempoInQuarters());
    conductor->loadPlayAlongTracks(drums, bass, piano, patterns, meter, indexValues);
}

void QRVProgressionChordMidiPlayer::togglePlayAlong(bool looping)
{
    const auto playAlong = QRVPlayAlongMaster::shared();
    // Falls back to the shared conductor when the play-along master has none.
    const auto conductor = playAlong->conductor ? playAlong->conductor : QRVConductor::shared();
    // A playing sequence is stopped, with its listeners removed first so no further notes reach
    // the samplers; otherwise play-along starts.
    if (conductor->sequenceIsPlaying) {
        if (conductor->midi)
            conductor->midi->removeAllListeners();
        conductor->stop();
        return;
    }
    playAlong->play(looping);
}
