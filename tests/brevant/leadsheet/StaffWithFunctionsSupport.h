// A grand staff with functions as the history panel sets it up, and chords
// with their texts and mark kinds to draw on it.
#pragma once
#include "Brevant/leadsheet/QRVStaffViewWithFunctions.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/settings/QRVAppColors.h"

#include "chordwell/notation/StaffTestNotes.h"

#include <memory>
#include <vector>

namespace functionsstaff {

struct Chord {
    std::vector<QRVStoredExactNote> notes;
    QString symbol;
    QString function;
    QString scale;
    qint64 kind; // the mark into this chord from the one before
};

// ii-V-I-vi-ii-V-I-IV in C: the chords a player touches on the map, each
// with its kind of mark (-1 for the first).
inline std::vector<Chord> eightChords()
{
    using stafftest::note;
    return {
        {{note("D", 50), note("F", 65), note("A", 69), note("C", 72)}, "Dm7", "ii7", "Dorian", -1},
        {{note("G", 43), note("F", 65), note("B", 71), note("E", 76)}, "G7", "V7", "Mixolydian", 2},
        {{note("C", 48), note("E", 64), note("B", 71), note("D", 74)}, "C^", "I^", "Ionian", 0},
        {{note("A", 45), note("G", 67), note("C", 72), note("E", 76)}, "Am7", "vi7", "Aeolian", 1},
        {{note("D", 50), note("F", 65), note("A", 69), note("C", 72)}, "Dm7", "ii7", "Dorian", 0},
        {{note("G", 43), note("F", 65), note("B", 71), note("E", 76)}, "G7", "V7", "Mixolydian", 3},
        {{note("C", 48), note("E", 64), note("B", 71), note("D", 74)}, "C^", "I^", "Ionian", 0},
        {{note("F", 41), note("A", 69), note("C", 72), note("E", 76)}, "F^", "IV^", "Lydian", 4},
    };
}

// The history's staff: grand, two ledger rows below and six above, drawn in
// 4/4 whatever the song's meter.
inline std::shared_ptr<QRVStaffViewWithFunctions> historyStaff(const QRectF& frame = QRectF(0, 0, 1200, 300))
{
    auto staff = std::make_shared<QRVStaffViewWithFunctions>(frame);
    staff->staffVerticalInset = 5.0;
    staff->createGrandStaffWithLedgerLinesAbove(6, 2, false, false, 1);
    staff->overrideTimeSignature = true;
    return staff;
}

// The chords as whole notes, as the history lists them.
inline std::shared_ptr<QRVPureNotesList> listOf(const std::vector<Chord>& chords)
{
    auto list = std::make_shared<QRVPureNotesList>(0);
    const qint64 whole = QRVRhythmMaster::sharedRhythmMaster().whole->durationInTicks;
    for (const Chord& c : chords)
        list->addEnotes(c.notes, whole, 1, c.symbol, c.function, c.scale, c.kind);
    return list;
}

} // namespace functionsstaff
