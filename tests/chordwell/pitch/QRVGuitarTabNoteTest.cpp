/*
 * Checks that a guitar tab note's pitch is the open-string MIDI value of strings 1 to 6 plus the
 * fret, as 52 + 12 = 64 on string 6, and that any other string gives an empty optional.
 */
#include "Chordwell/pitch/QRVGuitarTabNote.h"

#include <gtest/gtest.h>

TEST(QRVGuitarTabNote, WrittenPitchIsOpenStringPlusFret)
{
    struct Case {
        int string;
        int fret;
        int midi;
    };
    const Case cases[] = {
        {6, 0, 52}, {1, 12, 88}, {3, 4, 71},  {2, 0, 71},  {1, 0, 76},
        {4, 2, 64}, {5, 7, 64},  {6, 12, 64}, {1, 21, 97}, {6, 21, 73},
    };
    for (const Case& c : cases) {
        QRVGuitarTabNote note(c.string, c.fret);
        EXPECT_EQ(note.string, c.string);
        EXPECT_EQ(note.fret, c.fret);
        EXPECT_EQ(note.midi(), c.midi) << "string " << c.string << " fret " << c.fret;
    }
}

TEST(QRVGuitarTabNote, StringOutsideTheNeckHasNoPitch)
{
    for (int string : {0, 7, -1, 100})
        EXPECT_FALSE(QRVGuitarTabNote(string, 3).midi().has_value()) << string;
    // A default note sits on no string.
    QRVGuitarTabNote empty;
    // The default note sits at string 0, fret 0, which is why it has no pitch.
    EXPECT_EQ(empty.string, 0);
    EXPECT_EQ(empty.fret, 0);
    EXPECT_FALSE(empty.midi().has_value());
}
