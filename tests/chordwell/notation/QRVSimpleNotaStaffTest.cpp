/*
 * Tests for the single-note staff model. A helper builds a note from a MIDI number and staff
 * flags, and each test checks the layout values derived from it: ledger lines, note line and which
 * staff it sits on. The colour test changes flags on the shared staff settings one after another,
 * so each of its expectations depends on the flags set before it.
 */
#include "Chordwell/notation/QRVSimpleNotaStaff.h"

#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalSimpleStaffSettings.h"
#include "Platform/graphics/TextLayer.h"

#include <gtest/gtest.h>

namespace {

// Only the MIDI number and the treble and grand flags vary. The second argument is fixed at 0 and
// the three middle flags at false.
QRVSimpleNotaStaff simple(int midi, bool treble, bool grand = false)
{
    return QRVSimpleNotaStaff(QRVNodeNoteAcc::makeMidiRootMod12(midi, 0), treble, false, false, false, grand);
}

// Expected colours come from the shared colour table by name, so the tests never depend on fixed
// RGB values.
QColor theme(const char* name)
{
    return QRVColor::sharedQRVColor().cgcolorByName(QString::fromLatin1(name));
}

} // namespace

TEST(QRVSimpleNotaStaff, LedgerLinesOnTrebleAndBass)
{
    struct Case {
        int midi;
        bool treble;
        int ledgers;
        bool high;
        bool needs;
    };
    // Each row is midi, staff, ledger count, high flag and needs flag. In this table
    // needsLedgerLines is true only for the two notes below their staff (60 and 57 on treble, 40
    // on bass), even though 81 on treble and 60 on bass each report one ledger line above.
    const Case cases[] = {{60, true, 1, false, true},  {57, true, 2, false, true},  {81, true, 1, true, false},
                          {40, false, 1, false, true}, {60, false, 1, true, false}, {50, false, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.midi);
        const auto nota = simple(c.midi, c.treble);
        EXPECT_EQ(nota.ledgerLinesCount(), c.ledgers);
        EXPECT_EQ(nota.isHigh(), c.high);
        EXPECT_EQ(nota.needsLedgerLines(), c.needs);
    }
    EXPECT_EQ(simple(64, true).noteLine(), 2);
    EXPECT_TRUE(simple(64, true).isLineNote());
}

TEST(QRVSimpleNotaStaff, GrandStaffDecidesTheStaffBySplitPoint)
{
    // With split point 60, the grand-staff note 59 goes to the bass staff although it was built as
    // treble, and setIsTreble(true) cannot move it back. The note 60, built as bass, lands on
    // treble.
    QRVGlobalSimpleStaffSettings::sharedGlobalSimpleStaffSettings().splitPoint = 60;
    auto nota = simple(59, true, true);
    EXPECT_FALSE(nota.isTreble());
    nota.setIsTreble(true);
    EXPECT_FALSE(nota.isTreble());
    EXPECT_TRUE(simple(60, false, true).isTreble());
}

TEST(QRVSimpleNotaStaff, ColourByRole)
{
    auto& settings = QRVGlobalSimpleStaffSettings::sharedGlobalSimpleStaffSettings();
    // With both flags on, approachNum 1 picks the chromatic colour, -2 picks the degree colour and
    // 0 picks the normal colour, not the root colour.
    settings.colorApproachStaffNotes = true;
    settings.colorStaffRoots = true;
    auto root = simple(60, true);
    root.approachNum = 1;
    EXPECT_EQ(root.noteColor(), theme("appChromaticStaffNoteCGColor"));
    root.approachNum = -2;
    EXPECT_EQ(root.noteColor(), theme("appDegreeStaffNoteCGColor"));
    root.approachNum = 0;
    EXPECT_EQ(root.noteColor(), theme("normalNoteStaff"));

    // The root colour appears only once approach colouring is off. With root colouring also off,
    // the first-in-pattern flag decides the colour.
    settings.colorApproachStaffNotes = false;
    EXPECT_EQ(root.noteColor(), theme("appRootStaffNoteCGColor"));
    settings.colorStaffRoots = false;
    settings.colorFirstInPattern = true;
    root.isFirstInPattern = true;
    EXPECT_EQ(root.noteColor(), theme("firstInPattern"));

    // Unhighlighting restores the colour that noteColor() gives under the current settings, not a
    // fixed default.
    root.highlight(true);
    EXPECT_EQ(root.figuraLayer->foregroundColor(), theme("highlightedStaffNoteCGColor"));
    root.highlight(false);
    EXPECT_EQ(root.figuraLayer->foregroundColor(), theme("firstInPattern"));
}

TEST(QRVTabNotaStaff, StartsTrebleAtStringAndFretZero)
{
    // A tab note built from MIDI 64 starts as treble, isNegrita true, fret 0 and string 0, and
    // keeps its MIDI value.
    QRVTabNotaStaff tab(QRVNodeNoteAcc::makeMidiRootMod12(64, 0));
    EXPECT_TRUE(tab.isTreble());
    EXPECT_TRUE(tab.isNegrita);
    EXPECT_EQ(tab.fret, 0);
    EXPECT_EQ(tab.string, 0);
    EXPECT_EQ(tab.midi(), 64);
}
