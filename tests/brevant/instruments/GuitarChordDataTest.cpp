/*
 * Checks the guitar chord shape record: the default shape's fields, how moving it along the neck
 * changes its MIDI text and frets, and how the comma-separated constructor treats a missing barre,
 * two root marks, no root mark, junk and extra fields, and an empty string.
 */
#include "Brevant/instruments/QRVGuitarChordData.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(GuitarChordData, TheDefaultShapeReadsItsStringsRootAndBarre)
{
    const QRVGuitarChordData shape = QRVGuitarChordData::defaultShape();
    EXPECT_EQ(shape.cuerdaRoot, 6);
    EXPECT_EQ(shape.relativeMidis, (std::vector<qint64>{0, 7, 4, 0, 7, 0}));
    EXPECT_EQ(shape.bar.fretNum, 1);
    EXPECT_EQ(shape.bar.fromCuerda, 6);
    EXPECT_EQ(shape.bar.toCuerda, 1);
    ASSERT_EQ(shape.noteDataArray.size(), 6u);
    EXPECT_EQ(shape.noteDataArray[0].cuerdaNum, 1);
    EXPECT_EQ(shape.noteDataArray[0].typeID, "2");
    EXPECT_EQ(shape.noteDataArray[5].typeID, "1");
    EXPECT_EQ(shape.originalID, 0);
    EXPECT_EQ(shape.name, "nada");
}

TEST(GuitarChordData, TheShapeMovesAlongTheNeck)
{
    const QRVGuitarChordData shape = QRVGuitarChordData::defaultShape();
    EXPECT_EQ(shape.midiNotesText(0), "48-55-60-64-67-72");
    // Going from 0 to 5 lowers every MIDI note and every fret by 7, for example 48 to 41 and 8 to
    // 1.
    EXPECT_EQ(shape.frets(0), (std::vector<qint64>{8, 8, 9, 10, 10, 8}));
    EXPECT_EQ(shape.midiNotesText(5), "41-48-53-57-60-65");
    EXPECT_EQ(shape.frets(5), (std::vector<qint64>{1, 1, 2, 3, 3, 1}));
    EXPECT_EQ(shape.fretOnRootString(4), 12);
    // 4 and 16 are twelve apart yet give the same root-string fret.
    EXPECT_EQ(shape.fretOnRootString(16), 12);
}

TEST(GuitarChordData, EncodedEdgeCases)
{
    // No barre whatever field 14 holds; two root marks: the lower string number.
    const QRVGuitarChordData noBarre("0,3,2,0,1,0,0,1,0,0,1,0,0,5", 4, "C");
    EXPECT_EQ(noBarre.bar.fretNum, -1);
    EXPECT_EQ(noBarre.bar.fromCuerda, 0);
    EXPECT_EQ(noBarre.bar.toCuerda, 0);
    EXPECT_EQ(noBarre.cuerdaRoot, 2);
    // No root mark: string 1; blanks and letters read as 0; extra fields ignored.
    const QRVGuitarChordData odd(" ,x,2,2,2,0,0,0,0,0,0,0,0,0,9,9", 5, "odd");
    EXPECT_EQ(odd.cuerdaRoot, 1);
    EXPECT_EQ(odd.noteDataArray[5].relativeFretNum, 0);
    EXPECT_EQ(odd.noteDataArray[4].relativeFretNum, 0);
    // This odd input yields only three relative MIDI values, against six for the default shape.
    EXPECT_EQ(odd.relativeMidis.size(), 3u);
    const QRVGuitarChordData empty("", 0, "");
    // An empty encoding gives empty MIDI text.
    EXPECT_TRUE(empty.midiNotesText(0).isEmpty());
}

} // namespace
