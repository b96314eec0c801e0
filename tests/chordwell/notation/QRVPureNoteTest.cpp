/*
 * Tests for QRVPureNote, a note or chord with its start and length in ticks and its chord labels.
 * They check the fields a fresh note gets and the spacing factors each staff style sets. They also
 * check the single figure made for a figureless note, how the bass note is chosen, and what counts
 * as a rest.
 */
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVRhythmElement.h"

#include <gtest/gtest.h>

namespace {

// Makes an exact note of the MIDI number with an optional spelling in letterSAcc, so tests can
// tell apart two notes of one pitch.
QRVStoredExactNote exact(int midi, const QString& name = QString())
{
    QRVStoredNoteName snn;
    snn.letterSAcc = name;
    return QRVStoredExactNote(snn, midi);
}

QRVPureNote note(std::vector<QRVStoredExactNote> notes, qint64 start = 0, qint64 length = 960, bool figureless = false,
                 qint64 style = 0)
{
    // Every test note carries the same chord labels and arrow bracket 3, so only the notes, the
    // timing, figurelessness and staff style vary.
    return QRVPureNote(notes, start, length, figureless, style, "C7", "V7", "Mixolydian", 3);
}

} // namespace

TEST(QRVPureNote, FreshNote)
{
    const QRVPureNote pure = note({exact(60)}, 3840, 720);
    EXPECT_EQ(pure.arrowBracketID, 3);
    EXPECT_EQ(pure.chordSymbol, "C7");
    EXPECT_EQ(pure.functionSymbol, "V7");
    EXPECT_EQ(pure.chordScale, "Mixolydian");
    EXPECT_EQ(pure.reportInt, -1);
    EXPECT_EQ(pure.indexInStaff, 0);
    EXPECT_FALSE(pure.isInGrandStaff);
    EXPECT_EQ(pure.clefInt, 0);
    EXPECT_FALSE(pure.fwsl);
    // At 240 ticks to a sixteenth, a length of 720 ticks is 3 sixteenths and a start of 3840 ticks
    // is 16.
    EXPECT_DOUBLE_EQ(pure.durationInSixteenths(), 3.0);
    EXPECT_DOUBLE_EQ(pure.startInSixteenths(), 16.0);
    const QRVPureNote unmarked({}, 0, 0, false, 0, "", "", "", -1);
    EXPECT_EQ(unmarked.arrowBracketID, -1);
}

TEST(QRVPureNote, StaffStyleSetsTheSpacingFactors)
{
    QRVPureNote pure = note({exact(60)}, 0, 960, false, 1);
    EXPECT_DOUBLE_EQ(pure.noteSpacingFactor, 0.045);
    EXPECT_DOUBLE_EQ(pure.minSpacingFactor, 80.0);
    EXPECT_DOUBLE_EQ(pure.barlineSpacingFactor, 4.0);
    // Changing the style later recomputes all three factors, not only realStaffStyle.
    pure.setStaffStyleInt(2);
    EXPECT_EQ(pure.realStaffStyle, 2);
    EXPECT_DOUBLE_EQ(pure.noteSpacingFactor, 1.12);
    EXPECT_DOUBLE_EQ(pure.minSpacingFactor, 2.0);
    EXPECT_DOUBLE_EQ(pure.barlineSpacingFactor, 2.95);
}

TEST(QRVPureNote, FigurelessFigureIsAQuarterAtZero)
{
    const QRVPureNote pure = note({exact(60)}, 1920, 480, true, 1);
    ASSERT_TRUE(pure.fwsl);
    // The figure starts at 0 and lasts a quarter of 960 ticks, whatever the note's own start of
    // 1920 and length of 480.
    EXPECT_EQ(pure.fwsl->startInTicks, 0);
    ASSERT_EQ(pure.fwsl->lRElements.size(), 1u);
    EXPECT_TRUE(pure.fwsl->rRElements.empty());
    const auto& element = *pure.fwsl->lRElements.front();
    EXPECT_EQ(element.name, "figureLess");
    EXPECT_EQ(element.durationInTicks, 960);
    EXPECT_FALSE(element.isBeamable);
    EXPECT_FALSE(element.isRest());
    for (const QString& glyph : {element.soloSymbol, element.leftSymbol, element.centerSymbol, element.rightSymbol,
                                 element.opusSoloSymbol, element.inHarmonySoloSymbol})
        EXPECT_EQ(glyph, "y");
    EXPECT_EQ(pure.fwsl->staffStyleInt(), 1);
}

TEST(QRVPureNote, BassNote)
{
    // The bass is the lowest MIDI number, not the first one given: 60 out of 64, 60 and 67.
    const auto bass = note({exact(64), exact(60), exact(67)}).bassENote();
    ASSERT_TRUE(bass);
    EXPECT_EQ(bass->midi, 60);
    // Of two spellings of one pitch, the first given.
    const auto first = note({exact(65), exact(61, "C#"), exact(61, "Db")}).bassENote();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->snn.letterSAcc, "C#");
    // A note with no pitches has no bass.
    EXPECT_FALSE(note({}).bassENote());
}

TEST(QRVPureNote, RestNotes)
{
    // A rest is a note whose only pitch is MIDI 0, or a note with no pitches; a 0 next to a real
    // pitch is not a rest.
    EXPECT_TRUE(note({exact(0)}).isRestNote());
    EXPECT_TRUE(note({}).isRestNote());
    EXPECT_FALSE(note({exact(60), exact(0)}).isRestNote());
}
