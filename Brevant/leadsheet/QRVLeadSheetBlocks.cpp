/*
 * Shared routines that the lead sheet views run over their systems, bars and slash notes. collect
 * flattens the systems into ordered bar and note lists. number stamps the indexes and rebuilds the
 * form's list; after spreadByWidth re-breaks the lines, the caller numbers again.
 * markSecondEndings, labelModulations and placeTargetNotes write their results into the bars' form
 * elements and bracket records and into the notes and their chord functions. drawMarks hands raw
 * pointers to the shared arrows master, and makeRoomForMarks turns the room it wants into space
 * above each system over a bounded number of layout passes.
 */
#include "Brevant/leadsheet/QRVLeadSheetBlocks.h"

#include "Brevant/analysis/QRVTargetNotesMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"

#include <algorithm>

void QRVLeadSheetBlocks::collect(const Systems& systems, Bars& bars, Notes& notes)
{
    // Both outputs are emptied first, so they hold only what the current systems own: bars in
    // system order and notes in bar order.
    bars.clear();
    notes.clear();
    for (const auto& system : systems)
        for (const auto& bar : system->barArray) {
            bars.push_back(bar);
            for (const auto& note : bar->slashNotesArray)
                notes.push_back(note);
        }
}

void QRVLeadSheetBlocks::number(const Systems& systems, QRVForm& form,
                                const std::function<void(QRVSlashBarStaff& bar, bool endsSystem)>& eachBar)
{
    form.list.clear();
    // g counts bars and n counts notes across the whole song; neither restarts at a new system.
    qint64 g = 0;
    qint64 n = 0;
    for (size_t s = 0; s < systems.size(); ++s) {
        const auto& bars = systems[s]->barArray;
        for (size_t k = 0; k < bars.size(); ++k) {
            const auto& bar = bars[k];
            bar->indexInStaff = qint64(k);
            bar->staffIndexInProgression = qint64(s);
            bar->globalIndex = g;
            // Example: system 0 has 3 bars and system 1 is marked continuesLine. Bar 2 of system 0
            // gets false because its line goes on, and the last bar of system 1, with no system
            // after it, gets true.
            if (eachBar)
                eachBar(*bar, k + 1 == bars.size() && !(s + 1 < systems.size() && systems[s + 1]->continuesLine));
            form.list.push_back(bar->formElement);
            bar->containerLayer->setValue(QStringLiteral("globalIndex"), qint64(k));
            for (size_t m = 0; m < bar->slashNotesArray.size(); ++m) {
                const auto& note = bar->slashNotesArray[m];
                note->indexInBar = qint64(m);
                // The note's bar number is one-based: notes in the first bar (g = 0) get 1.
                note->indexOfMyBar = g + 1;
                note->globalIndex = n;
                note->staffIndexInProgression = qint64(s);
                note->containerLayer->setValue(QStringLiteral("globalIndex"), n);
                ++n;
            }
            ++g;
        }
    }
}

bool QRVLeadSheetBlocks::spreadByWidth(Systems& systems,
                                       const std::function<std::unique_ptr<QRVSlashStaffView>(qint64)>& makeSystem,
                                       const std::function<QRectF(qint64)>& frameOf)
{
    bool changed = false;
    // Each bar's layer leaves its old parent before addBars takes the bars into the other system.
    const auto move = [](const Bars& bars, QRVSlashStaffView& to) {
        for (const auto& bar : bars)
            bar->containerLayer->removeFromSuperlayer();
        to.addBars(bars);
    };
    // The lines as the song breaks them.
    for (size_t i = 1; i < systems.size();) {
        if (!systems[i]->continuesLine) {
            ++i;
            continue;
        }
        const Bars bars = systems[i]->barArray;
        systems[i]->removeAllBars();
        move(bars, *systems[i - 1]);
        systems[i]->layer()->removeFromSuperlayer();
        systems.erase(systems.begin() + qint64(i));
        changed = true;
    }
    // Each line over as many systems as its bars need.
    for (size_t i = 0; i < systems.size(); ++i) {
        QRVSlashStaffView& system = *systems[i];
        // A system with zero or one bar has nothing to hand on.
        if (system.barArray.size() < 2)
            continue;
        system.fullBarCount = 0;
        system.setFrame(frameOf(qint64(i)));
        // Laid out once, so that the bars' texts are measured and the
        // system's start (clefs, time signature) takes its width.
        system.layoutStaff(i == 0);
        const double L = system.lineSpacing();
        const double room = system.barsWidth();
        double used = 0;
        size_t kept = 0;
        // Bars are kept while their summed needs fit the room, and the 1e-6 absorbs rounding. The
        // first bar is always kept even if it alone overflows. Example: room 100 and needs 40, 40,
        // 40 give used 40 and 80; the third would make 120, so kept = 2 and the third bar moves.
        for (; kept < system.barArray.size(); ++kept) {
            const double need = system.neededBarWidth(*system.barArray[kept], L);
            if (kept > 0 && used + need > room + 1e-6)
                break;
            used += need;
        }
        if (kept == system.barArray.size())
            continue;
        const Bars rest(system.barArray.begin() + qint64(kept), system.barArray.end());
        system.removeBars(qint64(kept) - 1);
        auto next = makeSystem(qint64(i) + 1);
        next->continuesLine = true;
        move(rest, *next);
        // The new system sits right after this one, so the loop's next step measures it too and
        // splits it again if its bars still overflow.
        systems.insert(systems.begin() + qint64(i) + 1, std::move(next));
        changed = true;
    }
    return changed;
}

std::vector<QRVLeadSheetBlocks::EndingSpan> QRVLeadSheetBlocks::markSecondEndings(const Bars& bars)
{
    // Marks are wiped on every bar first, so an ending that is gone leaves no old bracket or count
    // behind.
    for (const auto& bar : bars) {
        bar->formElement->needsSecondEndingLeft = false;
        bar->formElement->firstEndingRepeatCount = -1;
        bar->endingBracket.clear();
    }
    std::vector<EndingSpan> spans;
    const qint64 count = qint64(bars.size());
    for (qint64 a = 0; a < count; ++a) {
        if (!bars[size_t(a)]->formElement->hasFirstEndingLeft)
            continue;
        qint64 e = -1;
        // The search starts at the first-ending bar itself, so one bar can both open and close the
        // ending.
        for (qint64 i = a; i < count; ++i)
            if (bars[size_t(i)]->formElement->endRepeatCount != 0) {
                e = i;
                break;
            }
        if (e < 0) {
            // Never closed: the bracket stands over its bar, open.
            markEndingBracket(bars, a, a, QStringLiteral("1."), false);
            continue;
        }
        // The repeat that closes the ending numbers both endings.
        const qint64 repeats = bars[size_t(e)]->formElement->endRepeatCount;
        bars[size_t(a)]->formElement->firstEndingRepeatCount = repeats;
        markEndingBracket(bars, a, e, firstEndingNumber(repeats), true);
        // Such an ending keeps the bracket just marked; only its second ending is skipped.
        if (a == 0 || e == count - 1)
            continue;
        const EndingSpan span{a, e, repeats};
        QRVFormElement& second = *bars[size_t(span.secondStart())]->formElement;
        second.needsSecondEndingLeft = true;
        // Example: a closing repeat count of 2 gives the first bracket "1.-2." and stores 2 here,
        // so the second bracket below reads "3.". A count of 1 gives "1." and "2.".
        second.secondEndingNumber = std::max<qint64>(1, span.repeats);
        spans.push_back(span);
    }
    // The second endings run as long as their first ones, up to the end or
    // to a bar that begins another ending; they stay open.
    for (const EndingSpan& span : spans) {
        const qint64 f = span.secondStart();
        // The second ending is as many bars long as the first. A first ending at 3 closing at 4
        // puts f at 5 and last at min(6, count - 1).
        qint64 last = std::min(f + span.closing - span.first, count - 1);
        for (qint64 i = f + 1; i <= last; ++i)
            if (bars[size_t(i)]->formElement->hasFirstEndingLeft || bars[size_t(i)]->endingBracket.shown) {
                last = i - 1;
                break;
            }
        const qint64 number = bars[size_t(f)]->formElement->secondEndingNumber + 1;
        markEndingBracket(bars, f, last, QString::number(number) + QStringLiteral("."), false);
    }
    return spans;
}

QString QRVLeadSheetBlocks::firstEndingNumber(qint64 repeats)
{
    // Example: repeats 3 gives "1.-3."; a count of 1 or less gives "1.".
    if (repeats >= 2)
        return QStringLiteral("1.-") + QString::number(repeats) + QStringLiteral(".");
    return QStringLiteral("1.");
}

void QRVLeadSheetBlocks::markEndingBracket(const Bars& bars, qint64 first, qint64 last, const QString& number,
                                           bool closed)
{
    // Every bar of the span is shown, only its first bar carries the number, and endsHere and
    // closedHere fall on the last bar.
    for (qint64 i = first; i <= last; ++i) {
        QRVEndingBracketLayer& segment = bars[size_t(i)]->endingBracket;
        segment.shown = true;
        segment.startsHere = i == first;
        segment.closedHere = closed && i == last;
        segment.endsHere = i == last;
        segment.number = i == first ? number : QString();
    }
}

void QRVLeadSheetBlocks::labelModulations(const Notes& notes, QString (*label)(qint64 rise))
{
    // All labels are cleared first, so notes that no longer modulate lose theirs.
    for (const auto& note : notes)
        note->modulationIntervalString.clear();
    if (notes.empty())
        return;
    // When the first note has no function, the starting key is pitch class 0.
    qint64 previous = notes.front()->functionWI ? notes.front()->functionWI->savedKeySM.rootMod12 : 0;
    for (const auto& note : notes) {
        const auto& f = note->functionWI;
        if (!f || (!f->realPivotF && !f->isModulation))
            continue;
        const qint64 root = f->savedKeySM.rootMod12;
        // In C++ the % of a negative difference is negative, so adding 12 and taking % again keeps
        // the rise in 0..11. Example: previous 7 and root 2 give -5, then 7.
        note->modulationIntervalString = label(((root - previous) % 12 + 12) % 12);
        // Only modulating chords move the reference key; the other chords leave the last one in
        // place.
        previous = root;
    }
}

std::optional<QRVStoredExactNote> QRVLeadSheetBlocks::computedTarget(const QRVSlashNotaStaff& note)
{
    if (!note.functionWI)
        return std::nullopt;
    std::optional<QRVStoredExactNote> previous;
    std::optional<QRVStoredExactNote> beforePrevious;
    // If a neighbour's note is gone (its weak pointer has expired), that neighbour's target stays
    // empty for the master.
    if (const auto before = note.previousNonNilNota.lock()) {
        previous = before->effectiveTargetNote();
        if (const auto beforeThat = before->previousNonNilNota.lock())
            beforePrevious = beforeThat->effectiveTargetNote();
    }
    return QRVTargetNotesMaster::sharedTargetNotesMaster().targetNote(*note.functionWI, previous, beforePrevious,
                                                                      false);
}

void QRVLeadSheetBlocks::placeTargetNotes(const Notes& notes, const QRVSlashStaffViewSettigs& sss,
                                          const TargetSource& target)
{
    // Every position of the sheet is a quarter, whatever the meter (its bars
    // have four in 4/4, three in the others).
    const qint64 positionTicks = QRVRhythmMaster::sharedRhythmMaster().quarter->durationInTicks;
    const qint64 count = qint64(notes.size());
    // The positions a note written at m lasts: up to the next chord or the
    // start of the next bar, so that the figures of a bar fill it exactly.
    const auto span = [&](qint64 m) {
        // k walks forward while the next note is in the same bar (indexInBar not 0) and has no
        // chord. Example: with chords at positions 0 and 2 of a four-position bar, span(0) = 2 and
        // span(2) = 2, each two quarters long.
        qint64 k = m + 1;
        while (k < count && notes[size_t(k)]->indexInBar != 0 && !notes[size_t(k)]->functionWI)
            ++k;
        return k - m;
    };
    // The index up to which the notes lie under a figure.
    qint64 covered = 0;
    for (qint64 m = 0; m < count; ++m) {
        const auto& note = notes[size_t(m)];
        // Slashes are reset on every note and set again below.
        note->showSlash = false;
        if (const auto& f = note->functionWI) {
            // The target source is given each chord's index in the sheet.
            f->curTargetExactNote = target(*note, size_t(m));
            qint64 positions = 1;
            // In stemless mode a chord covers only its own position (positions stays 1), so the
            // slashes after it can show.
            if (sss.isTargetNotesStemless) {
                f->figuraSymbol = QStringLiteral("y");
            } else {
                positions = span(m);
                f->figuraSymbol = QRVSlashNotaStaff::targetNoteFigure(positions * positionTicks);
            }
            covered = m + positions;
            continue;
        }
        // Outside stemless mode this is always false; in stemless mode a note shows its slash
        // unless a chord's figure covers it.
        note->showSlash = m < covered ? false : sss.isTargetNotesStemless;
        // Only a chordless first position of a bar gets a figure, and only outside stemless mode;
        // other chordless notes stay blank.
        if (note->indexInBar != 0 || sss.isTargetNotesStemless)
            continue;
        // A chord held over the barline: its note again, as long as it
        // lasts in this bar.
        const qint64 positions = span(m);
        note->overrideSymbol = QRVSlashNotaStaff::targetNoteFigure(positions * positionTicks);
        covered = m + positions;
    }
}

void QRVLeadSheetBlocks::layoutClef(plat::Layer& clef, const QRVSlashStaffViewSettigs& sss,
                                    const std::function<void()>& setup, const QRectF& trebleFrame,
                                    const QRectF& bassFrame)
{
    // A target-note id below 1 hides the clef without calling setup.
    if (sss.targetNoteID < 1) {
        clef.setHidden(true);
        return;
    }
    clef.setHidden(false);
    setup();
    // A clefInt other than 0 or 1 keeps the clef's current frame.
    if (sss.clefInt == 1)
        clef.setFrame(bassFrame);
    else if (sss.clefInt == 0)
        clef.setFrame(trebleFrame);
}

QColor QRVLeadSheetBlocks::marksColor(bool colorIsOn)
{
    // Colour mode uses 0.6 red with no green or blue, fully opaque.
    return colorIsOn ? QColor::fromRgbF(0.6f, 0, 0, 1) : QColor(Qt::black);
}

void QRVLeadSheetBlocks::styleMarksLayer(plat::ShapeLayer& layer, bool colorIsOn, double lineWidth)
{
    layer.setBackgroundColor(QRVColor::sharedQRVColor().clear());
    layer.setFillColor(QRVColor::sharedQRVColor().clear());
    layer.setStrokeColor(marksColor(colorIsOn));
    layer.setLineWidth(lineWidth);
}

std::optional<QRVArrowsAndBracketsPaths> QRVLeadSheetBlocks::drawMarks(const Systems& systems, const Bars& bars,
                                                                       const Notes& notes, const plat::Layer& root,
                                                                       const QRVArrowsAndBracketsOptions& options)
{
    // The arrows master draws every mark of the song into a solid and a
    // dotted path, in the coordinates of `root`.
    std::vector<QRVSlashStaffView*> staffPointers;
    std::vector<QRVSlashBarStaff*> barPointers;
    std::vector<QRVSlashNotaStaff*> notePointers;
    // The raw pointers borrow from the shared and unique pointers the caller holds.
    staffPointers.reserve(systems.size());
    barPointers.reserve(bars.size());
    notePointers.reserve(notes.size());
    for (const auto& staff : systems)
        staffPointers.push_back(staff.get());
    for (const auto& bar : bars)
        barPointers.push_back(bar.get());
    for (const auto& note : notes)
        notePointers.push_back(note.get());
    return QRVArrowsAndBracketsMaster::sharedArrowsAndBracketsMaster().drawArrowsAndBrackets(
        staffPointers, barPointers, notePointers, root, options);
}

bool QRVLeadSheetBlocks::makeRoomForMarks(const QRVArrowsAndBracketsPaths& paths, const Systems& systems,
                                          std::vector<double>& roomAbove)
{
    constexpr double margin = 0.25;
    bool grown = false;
    // resize keeps the room from earlier passes and adds zero for new systems, so room builds up
    // over repeated passes.
    roomAbove.resize(systems.size(), 0);
    for (const auto& [index, room] : paths.roomWanted) {
        // Room asked for at a system index outside the list is ignored.
        if (index < 0 || size_t(index) >= systems.size())
            continue;
        // Example: room 5 with line spacing 8 adds 5 + 0.25 * 8 = 7.
        roomAbove[size_t(index)] += room + margin * systems[size_t(index)]->lineSpacing();
        grown = true;
    }
    return grown;
}
