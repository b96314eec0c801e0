/*
 * Tests `QRVNotaStaff`, the staff view of a pure note: staff line, ledger lines, stem direction
 * and rests for each clef; grand-staff clef choice; chord layout; staff-style spacing; notes split
 * over two staff lines; lengths in sixteenths; and report colours and symbols. The note, chord and
 * figure builders come from StaffTestNotes.h. Colours are compared by name through the shared
 * theme, so the expectations follow whatever theme is loaded.
 */
#include "Chordwell/notation/QRVNotaStaff.h"

#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"
#include "Chordwell/notation/QRVReportSymbols.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/TextLayer.h"
#include "StaffTestNotes.h"

#include <gtest/gtest.h>

using namespace stafftest;

namespace {

QRVRhythmMaster& rm()
{
    return QRVRhythmMaster::sharedRhythmMaster();
}

// Expected colours are looked up by theme key, so no test depends on the theme's actual values.
QColor theme(const char* name)
{
    return QRVColor::sharedQRVColor().cgcolorByName(QString::fromLatin1(name));
}

} // namespace

TEST(QRVNotaStaff, LedgerLinesAndStemsByClef)
{
    struct Case {
        const char* name;
        int midi;
        int clef;
        int line;
        int ledgers;
        bool high;
        bool stemUp;
    };
    // Each case gives a note, MIDI number, clef, staff line, ledger count, high flag and stem
    // direction. In clef 0 the line counts scale steps from middle C: C60 is 0 with one ledger,
    // and G79 is 7 + 4 = 11 with none. A81 at 12 and C84 at 14 need ledgers above the staff.
    const Case cases[] = {
        {"C", 60, 0, 0, 1, false, true},   {"B", 59, 0, -1, 1, false, true},  {"A", 57, 0, -2, 2, false, true},
        {"G", 79, 0, 11, 0, false, false}, {"A", 81, 0, 12, 1, true, false},  {"C", 84, 0, 14, 2, true, false},
        {"D", 50, 1, -6, 0, false, false}, {"E", 40, 1, -12, 1, false, true}, {"C", 60, 1, 0, 1, true, false},
        {"F", 53, 3, -4, 0, false, true},  {"B", 47, 3, -8, 1, false, true},  {"G", 67, 3, 4, 1, true, false},
        {"C", 60, 2, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + std::to_string(c.midi) + " clef " + std::to_string(c.clef));
        auto nota = staffNote({note(c.name, c.midi)}, c.clef);
        EXPECT_EQ(nota->noteLine(), c.line);
        EXPECT_EQ(nota->ledgerLinesCount(), c.ledgers);
        EXPECT_EQ(nota->isHigh(), c.high);
        EXPECT_EQ(nota->isStemUp(), c.stemUp);
        // Even lines are notes on a line; odd lines are notes in a space.
        EXPECT_EQ(nota->isLineNote(), c.line % 2 == 0);
    }
}

TEST(QRVNotaStaff, RestsSitOnTheRestLineOfTheirStaff)
{
    // Rest lines for clefs 0 to 3. The rest's pitch, C72, plays no part.
    const int restLines[] = {7, -5, 1, -1};
    for (int clef = 0; clef < 4; ++clef) {
        auto rest = staffNote({note("C", 72)}, clef, figure({rm().rquarter}, {}));
        EXPECT_TRUE(rest->isRest());
        EXPECT_EQ(rest->noteLine(), restLines[clef]);
    }
    auto pn = pureNote({note("G", 55)}, figure({rm().rquarter}, {}));
    pn->isInGrandStaff = true;
    // In a grand staff, G55 belongs to the bass staff, so its rest takes the bass rest line, −5.
    EXPECT_EQ(QRVNotaStaff(*pn).noteLine(), -5);
}

TEST(QRVNotaStaff, GrandStaffClefFollowsTheSplitPoint)
{
    // A grand staff splits between 59 and 60, so B59 goes to bass even with `realClefInt` 0.
    auto low = grandNote({note("B", 59)});
    low->realClefInt = 0;
    EXPECT_EQ(low->clefInt(), 1);
    EXPECT_FALSE(low->isTreble());
    auto chord = grandNote({note("B", 59), note("C", 60)});
    EXPECT_EQ(chord->harmonyClefInt(0), 0);
    // Index 5 lies past the two chord notes and reports bass.
    EXPECT_EQ(chord->harmonyClefInt(5), 1);
    EXPECT_TRUE(chord->harmonyIsTreble(0));
    EXPECT_FALSE(chord->harmonyIsTreble(5));
}

TEST(QRVNotaStaff, SecondsInAChordMoveRightOfTheStem)
{
    // C–D is a second: harmony 0 moves right of the stem and its accidental shifts 1.0 left, while
    // harmony 1 does not move. Indexes −1 and 7 give false.
    auto ascending = staffNote({note("C", 60), note("D", 62), note("E", 64)});
    EXPECT_TRUE(ascending->harmonyNoteNeedsRightShift(0));
    EXPECT_FALSE(ascending->harmonyNoteNeedsRightShift(1));
    EXPECT_DOUBLE_EQ(ascending->harmonyAccidentalLeftShift(0), 1.0);
    EXPECT_DOUBLE_EQ(ascending->harmonyAccidentalLeftShift(1), 0.0);
    EXPECT_FALSE(ascending->harmonyNoteNeedsRightShift(-1));
    EXPECT_FALSE(ascending->harmonyNoteNeedsRightShift(7));

    // C–E is a third, so harmony 0 stays put; the E–F second moves harmony 1.
    auto third = staffNote({note("C", 60), note("E", 64), note("F", 65)});
    EXPECT_FALSE(third->harmonyNoteNeedsRightShift(0));
    EXPECT_TRUE(third->harmonyNoteNeedsRightShift(1));

    // B59 and C60 land on different staves of the grand staff, so they are not a second on one
    // staff; C72 and D74 are.
    EXPECT_FALSE(grandNote({note("B", 59), note("C", 60)})->harmonyNoteNeedsRightShift(0));
    EXPECT_TRUE(grandNote({note("C", 72), note("D", 74)})->harmonyNoteNeedsRightShift(0));
}

TEST(QRVNotaStaff, ChordNotesHaveTheirOwnLinesAndLedgers)
{
    auto chord = staffNote({note("C", 60), note("E", 64), note("A", 81)});
    EXPECT_EQ(chord->harmonyNoteLine(0), 2);
    EXPECT_TRUE(chord->harmonyIsLineNote(0));
    EXPECT_EQ(chord->harmonyLedgerLinesCount(1), 1);
    EXPECT_TRUE(chord->harmonyIsHigh(1));
    EXPECT_FALSE(chord->harmonyNoteNeedsLedgerLines(1));
    EXPECT_EQ(chord->harmonyNoteLine(9), 0);
    // MIDI numbers joined by '-', lowest first as built.
    EXPECT_EQ(chord->chordMidiString(), QStringLiteral("60-64-81"));
    EXPECT_EQ(staffNote({note("C", 48), note("E", 52), note("G", 55)})->chordMidiString(), QStringLiteral("48-52-55"));
    EXPECT_EQ(staffNote({note("C", 60)})->chordMidiString(), QStringLiteral("60"));
    EXPECT_EQ(chord->harmonyFigurasContainers.size(), chord->harmonyENotes.size());
}

TEST(QRVNotaStaff, StaffStyleSetsTheSpacingFactors)
{
    auto nota = staffNote({note("C", 60)});
    nota->setStaffStyleInt(1);
    EXPECT_DOUBLE_EQ(nota->noteSpacingFactor, 0.045);
    EXPECT_DOUBLE_EQ(nota->minSpacingFactor, 80.0);
    EXPECT_DOUBLE_EQ(nota->barlineSpacingFactor, 4.0);
    nota->setStaffStyleInt(2);
    EXPECT_DOUBLE_EQ(nota->noteSpacingFactor, 1.12);
    EXPECT_DOUBLE_EQ(nota->minSpacingFactor, 2.0);
    EXPECT_DOUBLE_EQ(nota->barlineSpacingFactor, 2.95);
    EXPECT_EQ(nota->staffStyleInt(), 2);
}

TEST(QRVNotaStaff, NoteSplitOverTwoStavesShowsOnlyItsPart)
{
    // With `indexInStaff` −1, the staff shows only the part after the barline: two active figures,
    // and figure 0 maps to container layer 1.
    auto pn = pureNote({note("C", 60)}, figure({rm().half}, {rm().quarter, rm().eighth}, 2880));
    pn->splitsInTwoStaffs = true;
    pn->indexInStaff = -1;
    QRVNotaStaff right(*pn);
    EXPECT_TRUE(right.ignoresLeft());
    EXPECT_FALSE(right.ignoresRight());
    EXPECT_EQ(right.activeFigureCount(), 2);
    EXPECT_EQ(right.xIndex, -1);
    EXPECT_EQ(right.activeFiguraLayer(0, -1), right.tiedFigurasContainer->figurasLayers[1]);
    EXPECT_EQ(right.activeFiguraLayer(5, -1), nullptr);

    // Any other index gives the part before the barline, with one figure. It shares the element
    // pointers but leaves the pure note's own `fwsl` unchanged.
    pn->indexInStaff = 3;
    QRVNotaStaff left(*pn);
    EXPECT_TRUE(left.ignoresRight());
    EXPECT_EQ(left.activeFigureCount(), 1);
    EXPECT_EQ(left.figuraWSL->lRElements.front(), pn->fwsl->lRElements.front());
    EXPECT_FALSE(pn->fwsl->ignoresRight);
}

TEST(QRVNotaStaff, LengthsInSixteenths)
{
    // A dotted quarter is 6 sixteenths. Start 1000 ticks is 1000 / 240 ≈ 4.17, given as 4 by the
    // integer method.
    auto dotted = staffNote({note("C", 60)}, 0, figure({rm().dquarter}, {}, 1000));
    EXPECT_DOUBLE_EQ(dotted->noteLengthInSixteenths(), 6.0);
    EXPECT_EQ(dotted->lengthInSixteenths(), 6);
    EXPECT_EQ(dotted->startInSixteenths(), 4);
    auto tied = staffNote({note("C", 60)}, 0, figure({rm().half}, {rm().eighth}, 2880));
    EXPECT_DOUBLE_EQ(tied->figuraLengthInSixteenths(0), 0.0);
    EXPECT_DOUBLE_EQ(tied->figuraLengthInSixteenths(1), 8.0);
    EXPECT_DOUBLE_EQ(tied->figureLengthInSixteenths(1), 2.0);
    // A half from 2880 runs past 3840, so a barline is needed.
    EXPECT_TRUE(tied->needsBarline());
    EXPECT_FALSE(tied->rightSideIsEmpty());
}

TEST(QRVNotaStaff, HighlightColoursAndRestores)
{
    auto chord = staffNote({note("C", 60), note("E", 64)});
    // Highlight with id 0 colours the main figure and its accidental in the highlight colour and
    // stores 0 in `reportInt`.
    chord->highlight(true, 0);
    const auto& figures = chord->tiedFigurasContainer->figurasLayers;
    EXPECT_EQ(figures[0]->figuraLayer->foregroundColor(), theme("highlightedStaffNoteCGColor"));
    EXPECT_EQ(chord->tiedFigurasContainer->accLayer->foregroundColor(), theme("highlightedStaffNoteCGColor"));
    EXPECT_EQ(chord->reportInt, 0);
    // The chord note keeps its colour unless the harmony is highlighted too.
    EXPECT_EQ(chord->harmonyFigurasContainers[0]->figurasLayers[0]->figuraLayer->foregroundColor(),
              theme("normalNoteStaff"));
    // With the harmony included, id 4 colours the chord note with `lateNoteStaff`.
    chord->highlightAndHarmony(true, 4);
    EXPECT_EQ(chord->harmonyFigurasContainers[0]->figurasLayers[0]->figuraLayer->foregroundColor(),
              theme("lateNoteStaff"));
    // Id −1 restores the normal note colour.
    chord->highlight(true, -1);
    EXPECT_EQ(figures[0]->figuraLayer->foregroundColor(), theme("normalNoteStaff"));
    EXPECT_EQ(chord->reportInt, -1);
}

TEST(QRVNotaStaff, ReportColoursByIdWithUnknownIdsHighlighted)
{
    auto nota = staffNote({note("C", 60)});
    // Ids 0, 10 and −5 have no name of their own and all fall back to the highlight colour.
    EXPECT_EQ(nota->reportColor(0), theme("highlightedStaffNoteCGColor"));
    EXPECT_EQ(nota->reportColor(10), theme("highlightedStaffNoteCGColor"));
    EXPECT_EQ(nota->reportColor(-5), theme("highlightedStaffNoteCGColor"));
    // Index = report id; the two blank entries (ids 0 and 5) are not used by the loop.
    const char* names[] = {"", "missedNoteStaff", "perfectNoteStaff", "earlyNoteStaff",       "lateNoteStaff",
                           "", "sharpNoteStaff",  "flatNoteStaff",    "wobblyNoteStaffStaff", "hitRhythmNoteStaff"};
    for (int id : {1, 2, 3, 4, 6, 7, 8, 9})
        EXPECT_EQ(nota->reportColor(id), theme(names[id])) << id;
    // Id 5 is the normal note colour pushed toward the score background by `offCGColor` with 0.8.
    const QColor faded = QRVColor::sharedQRVColor().offCGColor(theme("normalNoteStaff"), theme("scoreBackground"), 0.8);
    EXPECT_EQ(nota->reportColor(5), faded);
}

TEST(QRVNotaStaff, ReportGlyphTextFirstMatchWins)
{
    // The checks run in a fixed order: a miss (S) beats wobble (P), which beats pitch shift (" L"
    // when negative, " N" when positive). With none of these set the text is empty.
    auto nota = staffNote({note("C", 60)});
    EXPECT_EQ(nota->reportLengthSymbol(), QString());
    nota->reportPitchShift = -1;
    EXPECT_EQ(nota->reportLengthSymbol(), QStringLiteral(" L"));
    nota->reportPitchShift = 2;
    EXPECT_EQ(nota->reportLengthSymbol(), QStringLiteral(" N"));
    nota->reportWasWobly = true;
    EXPECT_EQ(nota->reportLengthSymbol(), QStringLiteral("P"));
    nota->reportDidMissed = true;
    EXPECT_EQ(nota->reportLengthSymbol(), QStringLiteral("S"));

    // The symbol layer shows the same text, coloured for report id 1 (`missedNoteStaff`).
    QRVReportSymbols symbol(*nota, 1);
    EXPECT_EQ(symbol.reportLengthLayer->string(), QStringLiteral("S"));
    EXPECT_EQ(symbol.reportLengthLayer->foregroundColor(), theme("missedNoteStaff"));

    nota->reportInt = 3;
    nota->rDeltas = {0.5};
    // Clearing resets deltas, the miss flag and pitch shift, but keeps `reportInt`.
    nota->clearReportInfo();
    EXPECT_TRUE(nota->rDeltas.empty());
    EXPECT_FALSE(nota->reportDidMissed);
    EXPECT_EQ(nota->reportPitchShift, 0);
    EXPECT_EQ(nota->reportInt, 3);
}

TEST(QRVNotaStaff, NoteWithoutExactNotesOrFigureDoesNotCrash)
{
    auto pn = std::make_shared<QRVPureNote>(std::vector<QRVStoredExactNote>{}, 0, 960, false, 0, QString(), QString(),
                                            QString(), -1);
    QRVNotaStaff bare(*pn);
    EXPECT_FALSE(bare.exactNote.has_value());
    EXPECT_EQ(bare.activeFigureCount(), 0);
    EXPECT_EQ(bare.noteLine(), 7);
    EXPECT_EQ(bare.chordMidiString(), QString());
    EXPECT_FALSE(bare.needsBarline());
    bare.highlightAndHarmony(true, 0);
    bare.removeLayersForDeletion();
}
