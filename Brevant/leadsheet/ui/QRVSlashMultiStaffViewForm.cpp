// The lead sheet's musical consistency: first and second endings, held
// chords shown again where a repeat, an ending or a coda begins, chord
// durations from the slash positions (one slash, one beat), the repeat
// arrows, the marks of a twelve-key workout, and writing the sheet back into
// the song.
#include "Brevant/leadsheet/QRVLeadSheetBlocks.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"

#include <cmath>

// Flags each note that lies inside a first or a second ending, then, outside edit mode, restates
// held chords where form marks begin.
void QRVSlashMultiStaffView::markEndings()
{
    // The notes of a first ending's bars, and of as many bars after it,
    // lie inside the first and the second ending.
    const qint64 count = qint64(barsArray.size());
    for (const auto& span : QRVLeadSheetBlocks::markSecondEndings(barsArray)) {
        const qint64 a = span.first;
        const qint64 f = span.secondStart();
        for (qint64 i = a; i <= span.closing; ++i)
            for (const auto& note : barsArray[size_t(i)]->slashNotesArray)
                note->isInsideFirstEnding = true;
        // The second ending covers as many bars as the span from a up to f, clipped at the last
        // bar: with a = 8 and f = 10 it is bars 10 and 11.
        for (qint64 i = f; i <= 2 * f - a - 1 && i < count; ++i)
            for (const auto& note : barsArray[size_t(i)]->slashNotesArray)
                note->isInsideSecondEnding = true;
    }
    // In edit mode chords are not split at form marks, so the song's chords stay as the user
    // entered them.
    if (!sss.editModeIsOn)
        restateChordsAtFormMarks();
}

void QRVSlashMultiStaffView::restateChordsAtFormMarks()
{
    // Without a chord on the very first note there is nothing the split could build on.
    if (notesArray.empty() || !notesArray.front()->functionWI)
        return;
    // Links previousNonNilNota on every note before the loop reads it.
    updateNoteLinksAndTargetNotes(false);
    const auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    for (size_t i = 0; i < barsArray.size(); ++i) {
        const auto& bar = barsArray[i];
        if (bar->slashNotesArray.empty())
            continue;
        const QRVFormElement& f = *bar->formElement;
        // A bar qualifies when it opens a first ending, a second ending, a coda or a start repeat,
        // or when the bar before it closes a repeat.
        const bool qualifies = f.hasFirstEndingLeft || f.needsSecondEndingLeft || f.hasCodaLeft ||
            f.hasStartRepeatLeft || (i > 0 && barsArray[i - 1]->formElement->endRepeatCount >= 1);
        if (!qualifies)
            continue;
        const auto& first = bar->slashNotesArray.front();
        const auto previous = first->previousNonNilNota.lock();
        // Acts only when the bar's first slash is empty and an earlier chord may still be sounding
        // across it.
        if (first->functionWI || !previous || !previous->functionWI)
            continue;
        const auto& P = previous->functionWI;
        const qint64 x = qint64(std::trunc(rhythm.ticksToBeats(P->durationInTicks)));
        const qint64 d = first->globalIndex - previous->globalIndex;
        // With the previous chord lasting x = 4 beats and starting d = 2 slashes back, rest = 2:
        // it is cut to 2 beats and a copy of 2 beats lands on the bar's first slash. A chord that
        // ends before the bar leaves rest below 1 and nothing changes.
        const qint64 rest = x - d;
        if (d >= 1 && rest >= 1) {
            auto C = P->copy();
            C->durationInTicks = rhythm.beatsToTicks(double(rest));
            P->durationInTicks = rhythm.beatsToTicks(double(d));
            first->functionWI = C;
            // Relinks so that later bars see the copy as their previous chord.
            updateNoteLinksAndTargetNotes(false);
        }
    }
}

// Walks backward so that each chord lasts, in quarter-note ticks, until the next chord's slash or
// the sheet's end. With 8 notes and chords at 0 and 3, they get 3 and 5 quarters.
void QRVSlashMultiStaffView::updateChordDurations(qint64 tempo)
{
    const qint64 q = QRVRhythmMaster::sharedRhythmMaster().quarter->durationInTicks;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setDisplayTempo(tempo);
    const qint64 count = qint64(notesArray.size());
    qint64 next = count;
    for (qint64 i = count - 1; i >= 0; --i) {
        const auto& note = notesArray[size_t(i)];
        if (!note->functionWI)
            continue;
        note->functionWI->durationInTicks = q * (next - note->globalIndex);
        next = note->globalIndex;
    }
}

void QRVSlashMultiStaffView::saveToProgression()
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    // Without a header, form or chord list the song is left untouched; the header fields below are
    // written even when the sheet has no notes.
    if (!song || !song->progHeader || !song->form || !song->functionsList)
        return;
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    song->progHeader->songName = realTitleString;
    song->progHeader->composerName = realComposerString;
    song->progHeader->timeSignature = rhythm.timeSignatureInt();
    song->progHeader->mapXMLName = status.mapas.value(int(status.curMapaInt), song->progHeader->mapXMLName);
    if (notesArray.empty())
        return;
    // Once every chord was erased the song keeps no chord either; its form
    // is the sheet's.
    song->functionsList->list.clear();
    song->form->list.clear();
    std::shared_ptr<QRVStoredFunction> firstChord;
    for (const auto& note : notesArray)
        if (note->functionWI) {
            firstChord = note->functionWI;
            break;
        }
    // The song's original key is the key saved with its first chord.
    if (firstChord)
        song->progHeader->originalMapKSM = firstChord->savedKeySM;
    // Global indexes must be renumbered first: the durations and each chord's stored index are
    // read from them.
    renumberBars();
    updateChordDurations(qint64(std::trunc(rhythm.tempo())));
    song->form->copyElements(*fl);
    for (const auto& note : notesArray)
        if (note->functionWI) {
            // Each chord records the slash it starts on, so that loading can put it back there.
            note->functionWI->noteIndexFromProgressionXML = note->globalIndex;
            song->functionsList->list.push_back(note->functionWI);
        }
    sss.curProgressionCatID = song->progHeader->progID;
    sendBarLayersToBack();
}

// R is the first chord of the latest start-repeat bar. In each end-repeat bar, a chord that is the
// bar's last (its next chord lies in another bar, or there is none) gets the arrow ID that links
// it back to R.
void QRVSlashMultiStaffView::markRepeatArrows()
{
    const auto list = QRVStatusMaster::sharedStatusMaster().curFunctionList;
    std::shared_ptr<QRVSlashNotaStaff> R;
    for (const auto& bar : barsArray) {
        const QRVFormElement& f = *bar->formElement;
        if (f.hasStartRepeatLeft) {
            for (const auto& note : bar->slashNotesArray)
                if (note->functionWI) {
                    R = note;
                    break;
                }
            continue;
        }
        if (f.endRepeatCount <= 0 || !R || !list)
            continue;
        for (const auto& note : bar->slashNotesArray) {
            if (!note->functionWI)
                continue;
            const auto next = note->nextNonNilNota.lock();
            if (!next || next->indexOfMyBar != note->indexOfMyBar)
                note->repeatArrowAndBracketID = list->arrowBracketID(*note->functionWI, *R->functionWI);
        }
    }
}

// Clears the marks on both sides of every bar. When drum hits on workouts are on, it then ends a
// section after each block: with blockEnd = 3, bars 3, 7, 11 and so on.
void QRVSlashMultiStaffView::resetMarksForWorkout(qint64 blockEnd)
{
    // Every mark of both sides; the break flags stay.
    for (const auto& bar : barsArray) {
        bar->clearMarks(true);
        bar->clearMarks(false);
    }
    if (!sss.drumHitsOnWorkouts || blockEnd < 0)
        return;
    for (qint64 b = blockEnd; b < qint64(barsArray.size()); b += blockEnd + 1)
        barsArray[size_t(b)]->formElement->endSectionRight = true;
}
