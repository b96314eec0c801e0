// The printable lead sheet built from a song: one system per line of the
// form, the bars and slash notes, a copy of each stored chord, the analysis
// marks (arrows and brackets, second endings, modulation labels, target-note
// figures), and the choices the screen's lead sheet made at random (target
// notes, upper structures) copied from it when it shows the same song.
#include "Brevant/analysis/QRVTargetNotesMaster.h"
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetViewAccess.h"
#include "Brevant/instruments/QRVGuitarChord.h"
#include "Brevant/instruments/QRVGuitarChordData.h"
#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"
#include "Brevant/leadsheet/QRVLeadSheetBlocks.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/ui/QRVPrintableSlashMultiStaffView.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/Screen.h"

#include <algorithm>

std::vector<std::shared_ptr<QRVSlashNotaStaff>> QRVPrintableSlashMultiStaffView::notesOfScreenLeadSheet()
{
    const QRVControllerManagerAccess* manager = QRVControllerManagerAccess::sharedIfCreated();
    plat::Screen* leadSheetScreen = manager ? manager->createdPanel(6) : nullptr;
    if (!leadSheetScreen)
        return {};
    // The lead sheet is a plain widget class (no meta-object of its own):
    // found among the screen's widgets by the calls it answers.
    for (QWidget* widget : leadSheetScreen->findChildren<QWidget*>())
        if (const auto* sheet = dynamic_cast<const QRVLeadSheetViewAccess*>(widget))
            return sheet->notes();
    return {};
}

bool QRVPrintableSlashMultiStaffView::screenShowsSameSong(
    const std::vector<std::shared_ptr<QRVSlashNotaStaff>>& screen) const
{
    if (screen.size() != notesArray.size() || screen.empty())
        return false;
    for (size_t i = 0; i < screen.size(); ++i) {
        const auto& mine = notesArray[i]->functionWI;
        const auto& theirs = screen[i] ? screen[i]->functionWI : nullptr;
        if (bool(mine) != bool(theirs))
            return false;
        // Compared by what does not depend on the key the chords were last
        // spelled in: the pair, the scale and chord ids, the pivot.
        if (mine &&
            (mine->realPair.catMID != theirs->realPair.catMID || mine->realScaleID != theirs->realScaleID ||
             mine->realChordID != theirs->realChordID || bool(mine->realPivotF) != bool(theirs->realPivotF)))
            return false;
    }
    return true;
}

QString QRVPrintableSlashMultiStaffView::modulationIntervalLabel(qint64 rise)
{
    static const char* const labels[] = {"", "↑H", "↑W", "↑m3", "↑M3", "↓P5", "↕TT", "↑P5", "↓M3", "↓m3", "↓W", "↓H"};
    return QString::fromUtf8(labels[((rise % 12) + 12) % 12]);
}

void QRVPrintableSlashMultiStaffView::loadProgression(const std::shared_ptr<QRVProgression>& song)
{
    progression = song;
    resetLayers();
    matchedScreenNotes.clear();
    screenNotesMatch = false;
    if (!song || !song->progHeader || !song->form || !song->functionsList)
        return;
    realTitleString = song->progHeader->songName.isEmpty() ? QStringLiteral("Untitled") : song->progHeader->songName;
    realComposerString = song->progHeader->composerName;
    // A song without chords prints its empty form (bars and slashes) with
    // its title and footer: the sheet is built and finished like any other.
    updateTitleLayer();
    updateComposerLayer();
    updateFooterLayers();
    fl->list.clear();
    barsArray.clear();
    notesArray.clear();

    // The bars take their beats from the meter in force: the song's own.
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    if (rhythm.timeSignatureInt() != song->progHeader->timeSignature)
        rhythm.setTimeSignatureInt(song->progHeader->timeSignature);

    auto& form = song->form->list;
    std::vector<qint64> counts(1, 0);
    for (size_t i = 0; i < form.size(); ++i) {
        form[i]->indexInForm = qint64(i);
        ++counts.back();
        if (form[i]->rightBreaksSystem && i + 1 < form.size())
            counts.push_back(0);
    }
    if (form.empty())
        counts.clear();
    qint64 g = 0;
    qint64 n = 0;
    for (size_t s = 0; s < counts.size(); ++s) {
        auto system = std::make_unique<QRVSlashStaffView>(counts[s], staffFrame(qint64(s)));
        rootLayer()->addSublayer(system->layer());
        for (const auto& bar : system->barArray) {
            bar->globalIndex = g;
            bar->staffIndexInProgression = qint64(s);
            bar->formElement = form[size_t(g)]->copy();
            barsArray.push_back(bar);
            for (size_t i = 0; i < bar->slashNotesArray.size(); ++i) {
                bar->slashNotesArray[i]->globalIndex = n + qint64(i);
                notesArray.push_back(bar->slashNotesArray[i]);
            }
            n += qint64(bar->slashNotesArray.size());
            fl->list.push_back(bar->formElement);
            ++g;
        }
        staffsArray.push_back(std::move(system));
    }
    renumberBars();
    for (qint64 k = 0; k < qint64(barsArray.size()) && k < song->form->barNumbersStringArray.size(); ++k)
        barsArray[size_t(k)]->barNumberString = song->form->barNumbersStringArray[int(k)];

    for (const auto& chord : song->functionsList->list) {
        if (!chord)
            continue;
        const qint64 at = chord->noteIndexFromProgressionXML;
        if (at >= 0 && at < qint64(notesArray.size()))
            notesArray[size_t(at)]->functionWI = chord->copy();
    }

    // The screen's choices are copied only from a lead sheet that shows this
    // song note for note; otherwise the sheet makes its own, spelled in the
    // song's key.
    matchedScreenNotes = screenNotes ? screenNotes() : std::vector<std::shared_ptr<QRVSlashNotaStaff>>();
    screenNotesMatch = screenShowsSameSong(matchedScreenNotes);
    if (!screenNotesMatch) {
        matchedScreenNotes.clear();
        sheetKey = sss.userHasSelectedPlaybackKey ? sss.userSelectedKey : song->progHeader->transposedMapKey();
    } else {
        sheetKey = sss.originalMapKeySM;
    }

    recalculateFunctionsAndArrows();
    markEndings();
    updateModulationLabels();

    std::optional<qint64> firstKey;
    for (const auto& note : notesArray) {
        const auto& f = note->functionWI;
        if (!f)
            continue;
        if (!firstKey)
            firstKey = f->savedKeySM.rootMod12;
        f->refreshDerivedValues(sheetKey.rootMod12, sheetKey.accID, gms->simpleAccidentals(), false, gms->isJazzOn,
                                false, gms->isBerkleeOn);
        if (f->savedKeySM.rootMod12 == *firstKey)
            f->isMapInMinor = gms->mapIsInMinor();
    }
    copyUpperStructuresFromScreen();
    layoutGuitarChords();

    queueStep(&QRVPrintableSlashMultiStaffView::finishLoading);
}

void QRVPrintableSlashMultiStaffView::renumberBars()
{
    QRVLeadSheetBlocks::number(staffsArray, *fl);
    collectBarsFromStaffs();
}

void QRVPrintableSlashMultiStaffView::recalculateFunctionsAndArrows()
{
    auto list = std::make_shared<QRVFunctionsList>();
    for (const auto& note : notesArray) {
        if (!note->functionWI)
            continue;
        note->functionWI->refreshDerivedValues(sheetKey.rootMod12, sheetKey.accID, gms->simpleAccidentals(), false,
                                               gms->isJazzOn, false, gms->isBerkleeOn);
        list->list.push_back(note->functionWI);
    }
    list->computeArrowsAndBrackets();
    drawArrowsAndBrackets();
}

void QRVPrintableSlashMultiStaffView::markEndings()
{
    // Only the first bar of a second ending has its notes inside it.
    for (const auto& span : QRVLeadSheetBlocks::markSecondEndings(barsArray))
        for (const auto& note : barsArray[size_t(span.secondStart())]->slashNotesArray)
            note->isInsideSecondEnding = true;
}

void QRVPrintableSlashMultiStaffView::updateModulationLabels()
{
    QRVLeadSheetBlocks::labelModulations(notesArray, &QRVPrintableSlashMultiStaffView::modulationIntervalLabel);
}

void QRVPrintableSlashMultiStaffView::updateNoteLinksAndTargetNotes(bool computeTargets)
{
    QRVSlashNotaStaff::linkChordNeighbours(notesArray);
    if (!computeTargets || sss.targetNoteID < 1)
        return;
    // The screen's targets when it shows this song, else the sheet's own.
    QRVLeadSheetBlocks::placeTargetNotes(
        notesArray, sss, [this](const QRVSlashNotaStaff& note, size_t index) -> std::optional<QRVStoredExactNote> {
            if (!screenNotesMatch)
                return QRVLeadSheetBlocks::computedTarget(note);
            const auto& theirs = matchedScreenNotes[index]->functionWI;
            return theirs ? theirs->curTargetExactNote : std::nullopt;
        });
}

void QRVPrintableSlashMultiStaffView::copyUpperStructuresFromScreen()
{
    if (notesArray.empty() || !gusts.showUsts || !screenNotesMatch)
        return;
    for (size_t i = 0; i < notesArray.size(); ++i) {
        const auto& f = notesArray[i]->functionWI;
        const auto& theirs = matchedScreenNotes[i]->functionWI;
        if (f && theirs)
            f->curUst = theirs->curUst;
    }
}

void QRVPrintableSlashMultiStaffView::layoutGuitarChords()
{
    if (sss.editModeIsOn)
        return;
    const auto& shapes = QRVPairsGuitarChordsMaster::sharedPairsGuitarChordsMaster();
    std::optional<qint64> position;
    for (const auto& note : notesArray) {
        const auto& f = note->functionWI;
        if (!f)
            continue;
        const qint64 root = f->myRoot;
        const qint64 pair = f->realPivotF && f->realPivotPair ? f->realPivotPair->catMID : f->realPair.catMID;
        const auto chosen =
            position ? shapes.closestGuitarChord(pair, root, *position) : shapes.randomGuitarChord(pair, root);
        if (!chosen)
            continue;
        if (note->guitarChord)
            note->guitarChord->showShape(*chosen, root);
        position = chosen->fretOnRootString(root);
    }
}
