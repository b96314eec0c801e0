/*
 * Tests QRVFormElement, a single bar of a song form. The tests cover its 13-field comma record
 * read and written back, defaults on fields that cannot be read, the glyph texts for left and
 * right marks, edit tools that set, cycle or clear marks, and copying. The cases show the record
 * layout: field 0 is the segno, 1 the start repeat, 2 the end repeat count, 9 the final barline,
 * 10 the line break, 11 the section letter (-1 for none) and 12 the double barline.
 */
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/core/KStaff.h"

#include <gtest/gtest.h>

namespace {

TEST(QRVFormElement, RecordsReadAndWriteBack)
{
    struct Case {
        const char* record;
        bool segno, startRepeat;
        qint64 count, letter;
        bool doubleBar, finalBar, lineBreak;
    };
    const Case cases[] = {
        {"1,0,2,0,0,0,0,0,0,0,0,3,1", true, false, 2, 3, true, false, false},
        {"0,1,0,0,0,0,0,0,0,0,0,-1,0", false, true, 0, -1, false, false, false},
        {"0,0,0,0,0,0,0,0,0,1,1,-1,0", false, false, 0, -1, false, true, true},
        {"0,0,+4,0,0,0,0,0,0,0,0,+6,0", false, false, 4, 6, false, false, false},
    };
    for (const Case& c : cases) {
        QRVFormElement bar;
        bar.read(QString::fromLatin1(c.record));
        EXPECT_EQ(bar.hasSegnoLeft, c.segno) << c.record;
        EXPECT_EQ(bar.hasStartRepeatLeft, c.startRepeat) << c.record;
        EXPECT_EQ(bar.endRepeatCount, c.count) << c.record;
        EXPECT_EQ(bar.sectionLetterID, c.letter) << c.record;
        EXPECT_EQ(bar.endSectionRight, c.doubleBar) << c.record;
        EXPECT_EQ(bar.hasFinalBarlineRight, c.finalBar) << c.record;
        EXPECT_EQ(bar.rightBreaksSystem, c.lineBreak) << c.record;
        if (QString::fromLatin1(c.record).contains(QLatin1Char('+')))
            continue;
        EXPECT_EQ(bar.encodedString(), QString::fromLatin1(c.record));
    }
}

TEST(QRVFormElement, UnparseableFieldsTakeTheirDefaultsAndOnlyExactOneIsTrue)
{
    QRVFormElement bar;
    // "true" is not "1" and so reads as false, "x" gives a count of 0, and an empty letter field
    // gives -1.
    bar.read(QStringLiteral("true,1,x,0,0,0,0,0,0,0,0,,0"));
    EXPECT_FALSE(bar.hasSegnoLeft);
    EXPECT_TRUE(bar.hasStartRepeatLeft);
    EXPECT_EQ(bar.endRepeatCount, 0);
    EXPECT_EQ(bar.sectionLetterID, -1);
    bar.read(QStringLiteral(" 1,0,2 ,0,0,0,0,0,0,0,0,1,0"));
    EXPECT_FALSE(bar.hasSegnoLeft);   // " 1" is not "1"
    EXPECT_EQ(bar.endRepeatCount, 0); // nor is "2 " a number
}

TEST(QRVFormElement, RecordOfOtherThanThirteenFieldsClearsTheMarks)
{
    // Records of 12 or 14 fields, an empty record and garbage all reset every mark to the default
    // record. secondEndingNumber is not part of the record and keeps its 5.
    for (const char* record : {"1,1,2,1,1,1,1,1,1,1,1,3", "1,1,2,1,1,1,1,1,1,1,1,3,1,1", "", "garbage"}) {
        QRVFormElement bar;
        bar.read(QStringLiteral("1,1,2,1,1,1,1,1,1,1,1,3,1"));
        bar.secondEndingNumber = 5;
        bar.read(QString::fromLatin1(record));
        EXPECT_EQ(bar.encodedString(), QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,-1,0")) << record;
        EXPECT_EQ(bar.secondEndingNumber, 5);
    }
}

TEST(QRVFormElement, GlyphTexts)
{
    const QString sp = QStringLiteral(" ");
    QRVFormElement bar;
    EXPECT_EQ(bar.leftMarksGlyphs(), QString());
    EXPECT_EQ(bar.rightMarksGlyphs(), QString());
    bar.endRepeatCount = 1;
    EXPECT_EQ(bar.rightMarksGlyphs(), QString());
    // A count of 1 shows no glyph; a count of 2 shows the repeat sign with "3", one more than the
    // count.
    bar.endRepeatCount = 2;
    EXPECT_EQ(bar.rightMarksGlyphs(), KStaff::opusRepeatTimes() + "3");
    // On the right side, each flag set later in this test replaces the glyph of the one before:
    // D.S. al Fine over D.S. al Coda over To Coda over Fine over the repeat count.
    bar.hasFineRight = true;
    EXPECT_EQ(bar.rightMarksGlyphs(), KStaff::opusFine());
    bar.hasToCodaRight = true;
    EXPECT_EQ(bar.rightMarksGlyphs(), KStaff::opusAl() + sp + KStaff::opusCodaSign());
    bar.hasDSalCodaRight = true;
    EXPECT_EQ(bar.rightMarksGlyphs(), KStaff::opusDS() + sp + KStaff::opusAl() + sp + KStaff::opusCoda());
    bar.hasDSalFineRight = true;
    EXPECT_EQ(bar.rightMarksGlyphs(), KStaff::opusDS() + sp + KStaff::opusAl() + sp + KStaff::opusFine());

    bar.hasCodaLeft = true;
    EXPECT_EQ(bar.leftMarksGlyphs(), KStaff::opusCodaSign());
    // On the left side, a segno replaces the coda sign, and a needed second ending shows the
    // first-ending glyph with "3".
    bar.hasSegnoLeft = true;
    EXPECT_EQ(bar.leftMarksGlyphs(), KStaff::opusSegnoSign());
    bar.needsSecondEndingLeft = true;
    EXPECT_EQ(bar.leftMarksGlyphs(), KStaff::opusFirstEnding() + "3");
    bar.hasFirstEndingLeft = true; // with a segno: only the first ending shows
    EXPECT_EQ(bar.leftMarksGlyphs(), KStaff::opusFirstEnding() + "1@@@2    ");
    // With its own end repeat, the bar shows only "1".
    bar.endRepeatCount = 1;
    EXPECT_EQ(bar.leftMarksGlyphs(), KStaff::opusFirstEnding() + "1    ");
    // Closed by a later bar's repeat played three times; the bar's own
    // repeat, when it has one, closes the ending itself.
    bar.firstEndingRepeatCount = 2;
    EXPECT_EQ(bar.leftMarksGlyphs(), KStaff::opusFirstEnding() + "1    ");
    // With the bar's own count back at 0, the later bar's count of 2 brings "1@@@2" back.
    bar.endRepeatCount = 0;
    EXPECT_EQ(bar.leftMarksGlyphs(), KStaff::opusFirstEnding() + "1@@@2    ");
}

TEST(QRVFormElement, ToolCycles)
{
    QRVFormElement bar;
    // Tool 2 raises endRepeatCount from 1 to 8 and wraps to 0 on the ninth use (k % 9). Tool 18
    // steps the letter from 0 to 6 and returns to -1 on the eighth use.
    for (int k = 1; k <= 9; ++k) {
        bar.applyTool(2);
        EXPECT_EQ(bar.endRepeatCount, k % 9);
    }
    for (int k = 1; k <= 8; ++k) {
        bar.applyTool(18);
        EXPECT_EQ(bar.sectionLetterID, k == 8 ? -1 : k - 1);
    }
}

TEST(QRVFormElement, ToolsSetAndClearTheirMarks)
{
    QRVFormElement bar;
    // Fields 0, 1, 3 to 9 and 12 are set; the later encoded strings show which fields each tool
    // clears.
    bar.read(QStringLiteral("1,1,0,1,1,1,1,1,1,1,0,-1,1"));
    bar.applyTool(17); // count stays at 0 but the right marks go
    EXPECT_EQ(bar.encodedString(), QStringLiteral("1,1,0,1,0,0,0,1,0,0,0,-1,0"));
    bar.applyTool(4);
    EXPECT_EQ(bar.encodedString(), QStringLiteral("0,1,0,1,0,0,0,0,0,0,0,-1,0"));
    bar.applyTool(10);
    EXPECT_EQ(bar.encodedString(), QStringLiteral("1,1,0,0,0,0,0,0,0,0,0,-1,0"));
    bar.applyTool(9);
    EXPECT_EQ(bar.encodedString(), QStringLiteral("0,1,0,0,0,0,0,1,0,0,0,-1,0"));
    bar.applyTool(5);
    bar.applyTool(13); // the D.S. al Fine stays with a final barline
    EXPECT_TRUE(bar.hasDSalFineRight);
    EXPECT_TRUE(bar.hasFinalBarlineRight);
    bar.applyTool(6);
    EXPECT_FALSE(bar.hasDSalFineRight);
    EXPECT_FALSE(bar.hasFinalBarlineRight);
    EXPECT_TRUE(bar.hasDSalCodaRight);
    bar.applyTool(8);
    EXPECT_TRUE(bar.hasToCodaRight);
    EXPECT_FALSE(bar.hasDSalCodaRight);
    bar.applyTool(7);
    EXPECT_TRUE(bar.hasFineRight);
    EXPECT_FALSE(bar.hasToCodaRight);
    bar.applyTool(3);
    EXPECT_TRUE(bar.endSectionRight);
    bar.applyTool(2);
    EXPECT_FALSE(bar.endSectionRight);
    const QString before = bar.encodedString();
    // None of these tool numbers changes the record.
    for (int tool : {0, 11, 12, 14, 19, 20, 21, -1})
        bar.applyTool(tool);
    EXPECT_EQ(bar.encodedString(), before);
    EXPECT_TRUE(bar.hasStartRepeatLeft); // no tool clears it
}

TEST(QRVFormElement, CopyKeepsTheMarksAndLeavesTheSourceAlone)
{
    // The copy keeps the record marks but resets the play-time fields curRepeatLeft, landingIndex,
    // needsSecondEndingLeft and indexInForm to their defaults.
    QRVFormElement bar;
    bar.read(QStringLiteral("1,1,2,1,1,1,1,1,1,1,1,3,1"));
    bar.curRepeatLeft = 2;
    bar.landingIndex = 5;
    bar.needsSecondEndingLeft = true;
    bar.indexInForm = 9;
    const auto copy = bar.copy();
    EXPECT_EQ(copy->encodedString(), bar.encodedString());
    EXPECT_EQ(copy->curRepeatLeft, 0);
    EXPECT_EQ(copy->landingIndex, 0);
    EXPECT_FALSE(copy->needsSecondEndingLeft);
    EXPECT_EQ(copy->indexInForm, 0);
}

TEST(QRVFormElement, RegressionCopyOfAFinalBarKeepsTheSourceLineBreak)
{
    // A final barline with a line break: copying must leave rightBreaksSystem set on both the
    // source and the copy.
    QRVFormElement bar;
    bar.hasFinalBarlineRight = true;
    bar.rightBreaksSystem = true;
    const auto copy = bar.copy();
    EXPECT_TRUE(bar.rightBreaksSystem);
    EXPECT_TRUE(copy->rightBreaksSystem);
}

} // namespace
