// The groove side of the song tracks: the groove beat map, the groove parts
// laid over the played order, the bass line, the piano hits and the
// target-note line.
#include "Brevant/playback/QRVFormGrooveTracks.h"

#include "Brevant/playback/QRVBassFunctionalNote.h"
#include "Brevant/playback/QRVChordNote.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVMIDINoteData.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/SequenceTrack.h"

#include <algorithm>

namespace {

std::vector<qint64> entryBeats(const QRVGrooveBeatsFwisFormMap& map)
{
    // Collects the start beat of each map entry in entry order, so an index into the result is
    // also an index into beatFwiInArray.
    std::vector<qint64> beats;
    for (const auto& e : map.beatFwiInArray)
        beats.push_back(e->beat);
    return beats;
}

void emptyNotes(QRVGrooveBeatsFwisFormMap& map)
{
    // Clears the notes each entry holds but keeps the entries and their beats.
    for (auto& e : map.beatFwiInArray) {
        e->midiNoteDataArray.clear();
        e->modalizedNotesArray.clear();
    }
}

// Each note joins the chord sounding at its beat (the piano's anticipations
// the next one), the chord's notes kept in position order.
void attachNotes(QRVGrooveBeatsFwisFormMap& map, const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes,
                 bool anticipation)
{
    const auto beats = entryBeats(map);
    for (const auto& n : notes) {
        // playedChordForNote gives the entry index for the note's beat; a negative result means no
        // chord takes the note, and it is dropped.
        const qint64 at = QRVForm::playedChordForNote(beats, n->position.beats, anticipation);
        if (at < 0)
            continue;
        auto& list = map.beatFwiInArray[std::size_t(at)]->midiNoteDataArray;
        list.push_back(n);
        // Re-sorting after each insertion keeps the list ordered by position; stable_sort leaves
        // notes at the same position in the order they arrived.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a->position.beats < b->position.beats; });
    }
}

std::shared_ptr<plat::SequenceTrack> playableTrack(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes)
{
    auto track = plat::MidiSequencer::createDetachedTrack();
    // Notes pass through the play-along master's pairNoteEvents, then are added one by one to a
    // track not attached to any sequencer.
    for (const auto& n : QRVPlayAlongMaster::shared()->pairNoteEvents(notes))
        track->add(n->noteNumber, n->velocity, n->position, n->duration, n->channel);
    return track;
}

} // namespace

QRVFormGrooveTracks::QRVFormGrooveTracks(QRVForm& form)
    : form(form)
{
}

void QRVFormGrooveTracks::buildGrooveBeatMap(qint64 timeSignatureInt, const QRVFunctionsList& functionsList)
{
    // Notes are emptied before the entries are dropped, so any other holder of these shared
    // entries also sees them without notes.
    emptyNotes(beatFwisInForm);
    beatFwisInForm.beatFwiInArray.clear();
    const auto beats = form.playedChordStartBeats(timeSignatureInt, functionsList);
    const auto& played = form.functionListIndexArray;
    // Adds one entry per played chord, pairing the function at played[j] with its start beat; the
    // shorter of the two lists sets the count.
    for (std::size_t j = 0; j < beats.size() && j < played.size(); ++j)
        beatFwisInForm.beatFwiInArray.push_back(
            std::make_shared<QRVGrooveBeatFWIMap>(functionsList.list[std::size_t(played[j])], beats[j]));
}

void QRVFormGrooveTracks::assembleGrooveParts(QRVGroove* groove, bool build, bool isPractice, bool isLoop)
{
    if (!groove)
        return;
    // Sections are always rebuilt from form.curGrooveParts. Only with build are those parts
    // replanned first and the conductor's drum setup changed.
    groove->grooveForm->formSections.clear();
    if (build) {
        const auto& staff = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
        // Outside a loop the song repeats its own count, whatever a loop left.
        form.planGrooveParts(isPractice, isLoop,
                             staff.isRepeatOn ? (isLoop ? staff.repeatCount : staff.songRepeatCount()) : 1);
    }
    // The first tempo variant holding the tempo, else the first.
    const qint64 tempo = qint64(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters());
    qint64 variant = 0;
    for (std::size_t k = 0; k < groove->parts.size(); ++k)
        if (groove->parts[k].tempoRange.minTempo <= tempo && tempo <= groove->parts[k].tempoRange.maxTempo) {
            variant = qint64(k);
            break;
        }
    for (const auto& part : form.curGrooveParts)
        groove->grooveForm->formSections.push_back(groove->formSection(part.partID, part.barCount, variant));
    if (!build)
        return;
    const auto drums = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
    const QRVMidiParts* played =
        drums && variant < qint64(drums->parts.size()) ? &drums->parts[std::size_t(variant)] : nullptr;
    const auto conductor = QRVConductor::shared();
    conductor->selectGrooveKit(played && played->usesBrushes);
    conductor->setGrooveDrumsLevel(played ? played->drumsLevelDb : 0);
    conductor->setSongLevel(played ? 0.0 : QRVConductor::drumlessSongLevelDb);
}

std::shared_ptr<plat::SequenceTrack> QRVFormGrooveTracks::makeBassTrack(bool isPractice, bool isLoop)
{
    // Emptying first keeps notes attached for an earlier track out of this one. With no bass
    // groove, an empty track is returned.
    emptyNotes(beatFwisInForm);
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curBassGroove();
    if (!groove)
        return plat::MidiSequencer::createDetachedTrack();
    // build is false, so the parts planned by an earlier assembleGrooveParts call are reused
    // unchanged.
    assembleGrooveParts(groove.get(), false, isPractice, isLoop);
    std::vector<std::shared_ptr<QRVMIDINoteData>> notes;
    for (const auto& n : bassFunctionalNotes(*groove))
        notes.push_back(n);
    return playableTrack(bassNoteData(notes, QRVStatusMaster::sharedStatusMaster().bassUsesChromaticeApproaches));
}

std::vector<std::shared_ptr<QRVMIDINoteData>>
QRVFormGrooveTracks::bassNoteData(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes, bool chromaticApproaches)
{
    // Bass notes join the chord sounding at their own beat, with no anticipation, before
    // modalizing and building the line.
    attachNotes(beatFwisInForm, notes, false);
    beatFwisInForm.modalizeNotes();
    return beatFwisInForm.bassLineNotes(chromaticApproaches);
}

std::vector<std::shared_ptr<QRVBassFunctionalNote>> QRVFormGrooveTracks::bassFunctionalNotes(const QRVGroove& of) const
{
    std::vector<std::shared_ptr<QRVBassFunctionalNote>> notes;
    // Each form note is copied into a new functional note, so the groove's own notes are left as
    // they are.
    for (const auto& n : of.grooveForm->formNotes())
        notes.push_back(std::make_shared<QRVBassFunctionalNote>(*n));
    return notes;
}

std::shared_ptr<plat::SequenceTrack> QRVFormGrooveTracks::makeChordTrack(bool isPractice, bool modalize, bool isLoop)
{
    emptyNotes(beatFwisInForm);
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curPianoGroove();
    // Without a piano groove no notes are attached, so chordNotes stays empty.
    if (groove) {
        assembleGrooveParts(groove.get(), false, isPractice, isLoop);
        attachNotes(beatFwisInForm, groove->grooveForm->formNotes(), true);
    }
    if (modalize)
        beatFwisInForm.modalizeNotes();
    std::vector<std::shared_ptr<QRVChordNote>> chordNotes;
    for (const auto& e : beatFwisInForm.beatFwiInArray)
        for (const auto& hit : e->midiNoteDataArray)
            chordNotes.push_back(std::make_shared<QRVChordNote>(e->fwi, *hit));
    // Below 70 quarter notes per minute, the voicing is told the tempo is slow.
    const bool slowTempo = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters() < 70.0;
    return playableTrack(pianoVoicingNotes(chordNotes, slowTempo));
}

std::vector<std::shared_ptr<QRVMIDINoteData>>
QRVFormGrooveTracks::makeMidiNoteData(const QRVFunctionsList& functionsList, qint64 timeSignatureInt) const
{
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // The line starts where the chords start: after the two lead-in bars of
    // the song's meter.
    rhythm.changeTimeSignatureTemporarily(timeSignatureInt);
    // Two bars, truncated to a whole beat: in a meter whose bar is 3 beats, the line starts at
    // beat 6.
    double beat = static_cast<double>(static_cast<qint64>(2.0 * rhythm.barInBeats()));
    std::vector<std::shared_ptr<QRVMIDINoteData>> notes;
    while (static_cast<qint64>(beat) < static_cast<qint64>(form.beatToFunctionIndex.size()) - 1) {
        // The beat is truncated to index the map, so a position of 6.5 reads entry 6.
        const qint64 index = form.beatToFunctionIndex[static_cast<size_t>(beat)];
        if (index < 0 || index >= static_cast<qint64>(functionsList.list.size()))
            break;
        const QRVStoredFunction& chord = *functionsList.list[static_cast<size_t>(index)];
        auto note = std::make_shared<QRVMIDINoteData>();
        const int midi = chord.curTargetExactNote ? chord.curTargetExactNote->midi : 0;
        note->noteNumber = static_cast<quint8>(std::clamp(midi, 0, 255));
        note->velocity = 75;
        note->channel = 0;
        const double duration = rhythm.ticksToBeats(chord.durationInTicks);
        note->position = plat::MusicDuration(beat);
        note->duration = plat::MusicDuration(duration);
        notes.push_back(note);
        // The note is kept, but a zero or negative duration stops the walk, since beat would never
        // advance.
        if (duration <= 0)
            break;
        beat += duration;
    }
    // Every exit from the loop reaches this line, so the temporary meter is undone before
    // returning.
    rhythm.backToPreviousTimeSignature();
    return notes;
}
