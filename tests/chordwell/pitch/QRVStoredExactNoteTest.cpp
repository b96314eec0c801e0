#include "Chordwell/pitch/QRVStoredExactNote.h"
#include "Chordwell/pitch/KStoredMaster.h"

#include <gtest/gtest.h>

TEST(QRVStoredExactNote, StaffLines)
{
    struct Row {
        const QRVStoredNoteName& name;
        int midi;
        int line;
        int simpleLine;
    };
    const Row rows[] = {
        {KStoredMaster::cbNote(), 59, 35, 34},                                          // Cb on the line of the C above
        {KStoredMaster::bsNote(), 60, 34, 35},                                          // B# on the line of the B below
        {KStoredMaster::cNote(), 60, 35, 35},   {KStoredMaster::bdsNote(), 61, 34, 35}, // Bx, simplified C#
        {KStoredMaster::cbbNote(), 58, 35, 34},                                         // Cbb, simplified Bb
        {KStoredMaster::eNote(), 64, 37, 37},   {KStoredMaster::fbNote(), 64, 38, 37},
        {KStoredMaster::cNote(), 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString("%1 at %2").arg(r.name.letterSAcc).arg(r.midi).toStdString());
        QRVStoredExactNote note(r.name, r.midi);
        EXPECT_EQ(note.noteLineRelativeToLowestC(false), r.line);
        EXPECT_EQ(note.noteLineRelativeToLowestC(true), r.simpleLine);
        EXPECT_EQ(note.noteLineRelativeToMiddleC(false), r.line - 35);
        EXPECT_EQ(note.noteLineRelativeToMiddleC(true), r.simpleLine - 35);
    }
}

TEST(QRVStoredExactNote, EveryTableSpellingSitsOnItsLettersLine)
{
    // The line of a spelling must match the written letter in the octave in
    // which the note sounds (MIDI 48-59 around the C of 48, line 28).
    for (int p = 0; p < 12; ++p) {
        for (const QRVStoredNoteName& n : KStoredMaster::enharmonicsArray()[p].storeNoteNamesArray) {
            const int letter = KStoredMaster::noteLetterToIndex().value(n.letterSAcc.left(1));
            const int naturalPitch[7] = {0, 2, 4, 5, 7, 9, 11};
            const int soundingNaturalMidi = 48 + p - n.accID; // pitch of the bare letter
            const int expectedLine = 28 + letter + 7 * ((soundingNaturalMidi - naturalPitch[letter] - 48) / 12);
            EXPECT_EQ(QRVStoredExactNote(n, 48 + p).noteLineRelativeToLowestC(false), expectedLine)
                << n.letterSAcc.toStdString();
        }
    }
}

TEST(QRVStoredExactNote, Octave)
{
    EXPECT_EQ(QRVStoredExactNote(KStoredMaster::bNote(), 59).octave(), 4);
    EXPECT_EQ(QRVStoredExactNote(KStoredMaster::cNote(), 60).octave(), 5);
    EXPECT_EQ(QRVStoredExactNote(KStoredMaster::cNote(), 0).octave(), 0);
}
