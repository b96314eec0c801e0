// The lead sheet and the function map: the song's chords on the map, key
// changes (re-spelling the song or marking a modulation while editing), the
// interval labels of modulations, erasing chords and writing chords chosen
// on the map.
#include "Brevant/controls/ui/QRVMapScreenAccess.h"
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/leadsheet/QRVLeadSheetBlocks.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVStoredMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/Screen.h"

#include <set>

namespace {

// The map screen when it is open and shows its map view.
QRVMapScreenAccess* openMapView()
{
    // Returns null when there is no shared manager, when controller 5 is not open, when its panel
    // is not a map screen, or when that screen has no chord labels yet. Every caller here checks
    // for null before touching labels or redrawing.
    QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared();
    if (!manager || !manager->isControllerOpen(5))
        return nullptr;
    QRVMapScreenAccess* map = QRVMapScreenAccess::of(manager->createdPanel(5));
    return map && map->chordLabels() ? map : nullptr;
}

// Gives -1 when the chord has no active function, or when that function has no stored function. In
// the ID sets and comparisons below, all such chords therefore share the one key -1.
qint64 originalIDOf(const QRVStoredFunction& f)
{
    const auto& function = f.activeFunction();
    return function && function->storedFunction ? function->storedFunction->sMFunction.originalID : -1;
}

// Lays a note out again with its remembered rows.
void relayoutNote(QRVSlashNotaStaff& note)
{
    // Setting the note's own chord again makes it redo its layout. eraseChord uses this on the
    // next chord after that chord's pivot or modulation flag was changed.
    note.setFunction(note.functionWI);
}

} // namespace

// The rise is folded into 0..11 before it indexes the twelve labels, so negative and large rises
// both work. A rise of -1 gives 11 and "↓H"; a rise of 14 gives 2 and "↑W".
QString QRVSlashMultiStaffView::modulationIntervalLabel(qint64 rise)
{
    static const char* const labels[] = {"", "↑H", "↑W", "↑m3", "↑M3", "↓P5", "↑A4", "↑P5", "↓M3", "↓m3", "↓W", "↓H"};
    return QString::fromUtf8(labels[((rise % 12) + 12) % 12]);
}

// Respells every chord on the sheet in the given key. Only the first note that holds a chord takes
// the key as its saved key and has its interval to the starting map root reset. Later chords keep
// their own saved keys. Notes without a chord are skipped and do not use up the first place.
void QRVSlashMultiStaffView::respell(const QRVMapKeySharpsMinor& key)
{
    bool first = true;
    for (const auto& note : notesArray) {
        if (!note->functionWI)
            continue;
        if (first) {
            note->functionWI->savedKeySM = key;
            note->functionWI->intervalIDToStartingMapRoot = 2;
            first = false;
        }
        note->functionWI->refreshDerivedValues(key.rootMod12, key.accID, gms->simpleAccidentals(), false, gms->isJazzOn,
                                               false, gms->isBerkleeOn);
    }
}

// While editing away from the first note, the key change is only a pending modulation on the
// current note. No chord is respelled, and the score is redrawn only when that note is empty. The
// chord chosen on the map next is then written as a modulation or a pivot, through writeMapChord
// and chordForMapFunction. In every other case the global map key becomes the song's key.
void QRVSlashMultiStaffView::applyModulationChange()
{
    if (notesArray.empty())
        return;
    if (sss.curNoteIndex != 0 && sss.editModeIsOn) {
        const auto note = currentNote();
        note->isMarkedForModulation = true;
        if (!note->functionWI)
            redrawScore(false, true, true);
        return;
    }
    // respell must run before updateMapOverlay. The overlay's recalculation refreshes every chord
    // against sss.originalMapKeySM, which has to hold the new key by then.
    const QRVMapKeySharpsMinor k = gms->mapKeySM();
    sss.originalMapKeySM = k;
    sss.userSelectedKey = k;
    respell(k);
    updateMapOverlay();
    redrawScore(false, true, false);
}

// Drops every pending modulation mark. With respelling, the global key and the sheet go back to
// the song's original key, and the current note is highlighted again by its global index and
// scrolled into view if needed. Without respelling nothing is redrawn.
void QRVSlashMultiStaffView::clearModulationMarks(bool respelling)
{
    for (const auto& note : notesArray)
        note->isMarkedForModulation = false;
    if (!respelling)
        return;
    QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = sss.originalMapKeySM;
    respell(sss.originalMapKeySM);
    updateMapOverlay();
    redrawScore(false, false, true);
    if (const auto note = currentNote(); note && note->globalIndex < qint64(notesArray.size())) {
        const qint64 g = note->globalIndex;
        sss.curNoteIndex = g;
        highlightNote(g, true, false, false);
        if (!isNoteVisible(g))
            scrollToNote(g);
    }
}

// Erases the chord at n and keeps the key change it carried. s is the first later note that holds
// a chord. When the erased chord is a pivot or a modulation and s exists, there are two cases. If
// s is a pivot itself, s only loses its pivot and the chord at n stays. Otherwise s becomes the
// modulation and n is emptied. In both cases s is laid out again. An out-of-range n changes
// nothing.
void QRVSlashMultiStaffView::eraseChord(qint64 n)
{
    if (n < 0 || n >= qint64(notesArray.size()))
        return;
    const auto r = notesArray[size_t(n)];
    std::shared_ptr<QRVSlashNotaStaff> s;
    for (size_t i = size_t(n) + 1; i < notesArray.size() && !s; ++i)
        if (notesArray[i]->functionWI)
            s = notesArray[i];
    if (s && r->functionWI && (r->functionWI->realPivotF || r->functionWI->isModulation)) {
        if (s->functionWI->realPivotF) {
            s->functionWI->realPivotF = nullptr;
        } else {
            s->functionWI->isModulation = true;
            r->setFunction(nullptr);
        }
        relayoutNote(*s);
    } else {
        r->setFunction(nullptr);
        if (s)
            relayoutNote(*s);
    }
    // The sheet, with what was entered since the last save, goes into the
    // song before it is written.
    if (const auto song = QRVProgressions::sharedProgressions().loadedProgression) {
        saveToProgression();
        song->save(false, false);
    }
    // The overlay runs after the save, so the map and the sheet's arrows are rebuilt from the
    // chords that remain.
    updateMapOverlay();
}

// Entry k of the table is the interval ID given to the k-th transposed copy in
// buildTwelveKeyWorkout. Entry 0 is never read there.
const std::array<int, 12>& QRVSlashMultiStaffView::workoutKeyTable(qint64 pattern)
{
    return KStoredMaster::modulationDegreesIndexes(pattern);
}

// Turns bars 0..lastPatternBar into a pattern played in twelve keys: n bars per key, 12n bars in
// all. Everything after the pattern is cut first. Bars are then appended until there are at least
// 12n. Each chord of the pattern is copied eleven times, each copy one step further along the
// table. An index outside the bars changes nothing.
void QRVSlashMultiStaffView::buildTwelveKeyWorkout(qint64 lastPatternBar)
{
    const qint64 b = lastPatternBar;
    if (b < 0 || b >= qint64(barsArray.size()))
        return;
    const qint64 n = b + 1; // bars of one key
    deleteBars(b);
    const auto& table = workoutKeyTable(sss.modulationPattern);
    // insertBars fills out the whole system of the last bar, so the count can pass 12n. The
    // surplus is cut at the end.
    while (qint64(barsArray.size()) < 12 * n)
        insertBars(qint64(barsArray.size()) - 1, false);
    resetMarksForWorkout(b);
    const auto& lastOfPattern = barsArray[size_t(b)]->slashNotesArray;
    if (lastOfPattern.empty())
        return;
    // N is the number of notes in the pattern, taken from the global index of its last note.
    const qint64 N = lastOfPattern.back()->globalIndex + 1;
    for (qint64 i = 0; i < N; ++i) {
        const auto f = notesArray[size_t(i)]->functionWI;
        if (!f)
            continue;
        const bool pivot = bool(f->realPivotF);
        for (qint64 k = 1; k <= 11; ++k) {
            // Copy k of note i lands N*k notes later. With N = 8, note 3 in key 5 goes to note 43.
            // Copies that would fall past the end of the sheet are dropped.
            const qint64 t = k * N + i;
            if (t >= qint64(notesArray.size()))
                break;
            // A pivot chord is copied through its pivot function, scale and chord. Only copies of
            // note 0 are flagged as modulations, so each key starts with one.
            auto chord = std::make_shared<QRVStoredFunction>(
                pivot ? f->realPivotF : f->realf, pivot ? f->realPivotScaleID : f->realScaleID,
                pivot ? f->realPivotChordID : f->realChordID, table[size_t(k)], f->inversionID,
                f->pedalIntervalIDToMyMapRoot, f->isMapInMinor, i == 0, f->durationInTicks, t);
            notesArray[size_t(t)]->setFunction(chord);
        }
    }
    // Tool 13 puts the final barline after the last bar of the twelfth key.
    if (12 * n - 1 < qint64(barsArray.size()))
        barsArray[size_t(12 * n - 1)]->formElement->applyTool(13);
    // Patterns of three or more bars start each key on a new system. Shorter patterns break every
    // four bars: with n = 2 the breaks fall after bars 3, 7, 11 and so on.
    for (qint64 g = 0; g < qint64(barsArray.size()); ++g)
        barsArray[size_t(g)]->formElement->rightBreaksSystem = n >= 3 ? (g + 1) % n == 0 : (g + 1) % 4 == 0;
    reflowBarsIntoSystems();
    // The current last bar has nothing after it to remove. deleteBars still marks it as final and
    // clears its system break.
    deleteBars(qint64(barsArray.size()) - 1);
    // Cuts any bars past bar 12n-1 and leaves that bar as the final one, with no system break.
    deleteBars(12 * n - 1);
}

// Loads the song's chords onto the sheet and makes each map function show the pair the song uses.
// A function that appears several times is handled only at its first appearance, by original ID.
// The pair is looked up in the function's own structure-chord pair store, or in the shared store
// when it has none. A pair that is not found is added, and curPairIndex is set to 0. Map labels
// are refreshed only when the map view is open.
void QRVSlashMultiStaffView::markChordsOnMap(const std::shared_ptr<QRVProgression>& song)
{
    if (!song || !song->functionsList)
        return;
    std::set<qint64> handled;
    QRVMapScreenAccess* mapScreen = openMapView();
    const auto map = QRVMapaDataMaster::sharedMapaDataMaster();
    for (const auto& e : song->functionsList->list) {
        if (!e)
            continue;
        // A chord before the first beat has no place on the sheet.
        const qint64 at = e->noteIndexFromProgressionXML;
        if (at >= 0 && at < qint64(notesArray.size()))
            notesArray[size_t(at)]->functionWI = e->copy();
        const auto& function = e->activeFunction();
        if (!function || !function->storedFunction)
            continue;
        const qint64 id = function->storedFunction->sMFunction.originalID;
        if (handled.count(id))
            continue;
        const auto& pair = e->activePair();
        QRVStoredStructureChordPairs& pairs = function->storedFunction->scPairs
            ? *function->storedFunction->scPairs
            : QRVStoredStructureChordPairs::sharedStoredStChordPairs();
        const auto found =
            pairs.isMapPairIncluded(pair.stGlobalIndex, pair.chGlobalIndex, function->storedFunction->pairs);
        if (found.isIncluded) {
            function->curPairIndex = found.index;
        } else {
            function->storedFunction->addPair(pair.stGlobalIndex, pair.chGlobalIndex, true, false);
            function->curPairIndex = 0;
        }
        if (mapScreen)
            mapScreen->refreshChordLabel(map->indexOfOriginalID(id));
        handled.insert(id);
    }
}

void QRVSlashMultiStaffView::updateModulationLabels()
{
    QRVLeadSheetBlocks::labelModulations(notesArray, &QRVSlashMultiStaffView::modulationIntervalLabel);
}

// Rebuilds the sheet's function list first, even when the map is closed, and the label filter then
// reads that list. With hideFunctionsNotInProgression set, a label shows only when the original ID
// of its map data entry occurs on the sheet. Otherwise a label shows once the map level reaches
// its minLevel: at level 2, a label with minLevel 3 is hidden.
void QRVSlashMultiStaffView::updateMapOverlay()
{
    recalculateFunctionsAndArrows();
    QRVMapScreenAccess* mapScreen = openMapView();
    if (!mapScreen)
        return;
    const auto& list = QRVStatusMaster::sharedStatusMaster().curFunctionList;
    const auto& data = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray;
    std::set<qint64> songIDs;
    if (list)
        for (const auto& chord : list->list)
            if (chord)
                songIDs.insert(originalIDOf(*chord));
    const bool bySong = gms->hideFunctionsNotInProgression && list;
    for (QRVChordInMap& label : *mapScreen->chordLabels()) {
        bool hidden;
        if (bySong) {
            const qint64 at = label.indexInMFCDataArray;
            hidden = !(at >= 0 && at < qint64(data.size()) && songIDs.count(data[size_t(at)].originalID));
        } else {
            hidden = gms->curMapLevel < label.chordData.minLevel;
        }
        if (label.containerLayer)
            label.containerLayer->setHidden(hidden);
    }
    QRVCadencesMaster::sharedCadencesMaster()->refreshCadences();
    mapScreen->redrawMapView();
}

// Writes map chord g at note n and decides whether g starts a new key. On a note that already has
// a chord, a modulation mark (not on note 0) makes g a modulation and recolors the map. Failing
// that, g becomes a modulation when the replaced chord was a modulation or a pivot. On an empty
// note only the mark counts, again never on note 0. Writing a marked note clears every mark on the
// sheet, so each mark is used once.
void QRVSlashMultiStaffView::writeMapChord(qint64 n, const std::shared_ptr<QRVStoredFunction>& g)
{
    if (!g || n < 0 || n >= qint64(notesArray.size()))
        return;
    const auto note = notesArray[size_t(n)];
    if (note->functionWI) {
        if (n != 0 && note->isMarkedForModulation) {
            g->isModulation = true;
            if (QRVMapScreenAccess* mapScreen = openMapView())
                mapScreen->refreshChordColors();
        } else if (note->functionWI->isModulation || note->functionWI->realPivotF) {
            g->isModulation = true;
        }
    } else if (note->isMarkedForModulation && n != 0) {
        g->isModulation = true;
    }
    if (note->isMarkedForModulation)
        for (const auto& other : notesArray)
            other->isMarkedForModulation = false;
    note->isMarkedForModulation = false;
    note->setFunction(g);
    updateMapOverlay();
}

// Handles a chord picked on the map for the current note, whose index is clamped into the sheet. a
// is the nearest earlier note with a chord, searched down to note 1. When there is none, note 0 is
// used whether or not it holds a chord.
void QRVSlashMultiStaffView::mapChordWasSelected(const std::shared_ptr<QRVStoredFunction>& g)
{
    if (notesArray.empty() || !g)
        return;
    const qint64 c = std::clamp<qint64>(sss.curNoteIndex, 0, qint64(notesArray.size()) - 1);
    qint64 a = 0;
    for (qint64 i = c - 1; i >= 1; --i)
        if (notesArray[size_t(i)]->functionWI) {
            a = i;
            break;
        }
    const auto& P = notesArray[size_t(a)]->functionWI;
    const auto& current = notesArray[size_t(c)]->functionWI;
    // When the current note is empty and the pick repeats the chord already sounding, it is not
    // written, so the earlier chord simply lasts. Repeating means the same function, chord, scale,
    // inversion and interval, with pivot values used for pivots. A pick made right after a score
    // click is always written.
    const bool sameAsSounding = P && !current && originalIDOf(*P) == originalIDOf(*g) &&
        (P->realPivotF ? P->realPivotChordID : P->realChordID) ==
            (g->realPivotF ? g->realPivotChordID : g->realChordID) &&
        (P->realPivotF ? P->realPivotScaleID : P->realScaleID) ==
            (g->realPivotF ? g->realPivotScaleID : g->realScaleID) &&
        P->inversionID == g->inversionID && P->intervalIDToStartingMapRoot == g->intervalIDToStartingMapRoot &&
        !scoreWasClicked;
    if (!sameAsSounding)
        writeMapChord(c, g);
    const auto q = notesArray[size_t(c)];
    const qint64 count = qint64(notesArray.size());
    // Moves on autoSteps notes, but never into the middle of a later bar: a step that crosses a
    // barline stops at the next bar's first note. With 4 notes per bar, note 6 (the third of its
    // bar) and autoSteps 3: note 9 lies in the next bar, so next = 6 + 4 - 2 = 8. Near the end of
    // the sheet the selection stays where it is.
    if (q->globalIndex < count - sss.autoSteps - 1) {
        const qint64 t = c + sss.autoSteps;
        qint64 next = t;
        if (notesArray[size_t(t)]->indexOfMyBar > q->indexOfMyBar)
            next = q->globalIndex + qint64(barsArray.front()->slashNotesArray.size()) - q->indexInBar;
        sss.curNoteIndex = next;
        highlightNote(next, true, false, false);
        if (!isNoteVisible(next))
            scrollToNote(next);
    }
    scoreWasClicked = false;
    redrawScore(false, false, true);
}

// Builds the chord to write for a map function at the current note. The interval ID is taken
// between the current map key and the song's original key. A marked note that already has a chord
// is turned into a pivot, and that same chord object is returned. Otherwise a new chord one beat
// long is made at the note's index.
std::shared_ptr<QRVStoredFunction>
QRVSlashMultiStaffView::chordForMapFunction(const std::shared_ptr<QRVSimpleFunction>& function)
{
    const auto note = currentNote();
    if (!note || !function || !function->storedFunction)
        return nullptr;
    const QRVStoredStructureChordPair pair = function->currentPair();
    const QRVMapKeySharpsMinor key = gms->mapKeySM();
    const QRVMapKeySharpsMinor& start = sss.originalMapKeySM;
    const qint64 interval = QRVStoredMusicMaster::sharedStoredMM()->findIntervalIDGiven(
        int(key.rootMod12), int(key.accID), int(start.rootMod12), int(start.accID));
    if (note->isMarkedForModulation && note->functionWI) {
        note->functionWI->setPivot(function, pair.stGlobalIndex, pair.chGlobalIndex, interval, key.mapIsInMinor);
        return note->functionWI;
    }
    // The function's own permitted inversion wins over the global one unless it is -1. A pedal
    // interval is worked out only when the global inversion is 4; otherwise 2 is passed.
    const qint64 permitted = function->storedFunction->sMFunction.inversionPermited;
    const qint64 inversion = permitted != -1 ? permitted : gms->curInversion;
    const qint64 pedal = gms->curInversion == 4
        ? QRVStoredMusicMaster::sharedStoredMM()->findIntervalIDGiven(int(gms->curPedalMidi), 0, int(key.rootMod12), 0)
        : 2;
    return std::make_shared<QRVStoredFunction>(function, pair.stGlobalIndex, pair.chGlobalIndex, interval, inversion,
                                               pedal, key.mapIsInMinor, note->isMarkedForModulation,
                                               QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().beatsToTicks(1),
                                               note->globalIndex);
}

void QRVSlashMultiStaffView::keyDidChange()
{
    applyModulationChange();
}

void QRVSlashMultiStaffView::keyDidChange(qint64)
{
    // Key changes met while playing or selecting keep the song's spelling.
}

// The two strings are not used; an inserted pivot modulation is handled like any key change.
void QRVSlashMultiStaffView::pivotModulationInserted(const QString&, const QString&)
{
    applyModulationChange();
}

void QRVSlashMultiStaffView::keyDidReturn()
{
    // Returning to the key undoes the pending marks and respells the sheet in the song's original
    // key.
    clearModulationMarks(true);
}
