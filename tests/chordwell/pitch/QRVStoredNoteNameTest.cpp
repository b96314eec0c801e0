/*
 * Checks the stored note-name records held by KStoredMaster. It covers the accidental text each
 * spelling gives through opusSAcc, and it checks that every simplified spelling in the enharmonic
 * tables names the same pitch class with at most one accidental. It also checks that a
 * default-made record is invalid and equals the shared invalid record. The records come from
 * shared tables that these tests only read.
 */
#include "Chordwell/pitch/QRVStoredNoteName.h"
#include "Chordwell/pitch/KStoredMaster.h"

#include <gtest/gtest.h>

TEST(QRVStoredNoteName, OpusAccidentals)
{
    // Both double accidentals come back as a single character given by code point. Single
    // accidentals use plain "b" and "#", and a natural gives empty text.
    EXPECT_EQ(KStoredMaster::bbbNote().opusSAcc(), QString(QChar(0xF0BA)));
    EXPECT_EQ(KStoredMaster::fdsNote().opusSAcc(), QString(QChar(0x00BF)));
    EXPECT_EQ(KStoredMaster::ebNote().opusSAcc(), "b");
    EXPECT_EQ(KStoredMaster::fsNote().opusSAcc(), "#");
    EXPECT_EQ(KStoredMaster::cNote().opusSAcc(), "");
}

TEST(QRVStoredNoteName, SimplifiedSpellingIsSameNoteWithoutDoubleOrWhiteKeyAccidental)
{
    // These are the pitch classes of the natural letters C to B, so the test relies on
    // noteLetterToIndex mapping C to 0 and so on up to B at 6.
    const int naturalPitch[7] = {0, 2, 4, 5, 7, 9, 11};
    for (const enharmonics& e : KStoredMaster::enharmonicsArray()) {
        for (const QRVStoredNoteName& n : e.storeNoteNamesArray) {
            SCOPED_TRACE(n.letterSAcc.toStdString());
            const int letter = KStoredMaster::noteLetterToIndex().value(n.simpleLSAcc.left(1));
            // In C++ the % operator keeps the sign, so the sum is wrapped twice to stay in 0..11.
            // For a natural of 0 and simpleAccID -1, -1 % 12 is -1, adding 12 gives 11, and % 12
            // leaves 11.
            EXPECT_EQ(((naturalPitch[letter] + n.simpleAccID) % 12 + 12) % 12, n.midiMod12);
            EXPECT_LE(std::abs(n.simpleAccID), 1);
            if (n.simpleAccID != 0) {
                // Only pitch classes without a natural keep an accidental,
                // pointing the same way as the written one.
                EXPECT_TRUE(n.midiMod12 == 1 || n.midiMod12 == 3 || n.midiMod12 == 6 || n.midiMod12 == 8 ||
                            n.midiMod12 == 10);
                // A positive product means both accidentals have the same sign, so a written flat
                // never simplifies to a sharp.
                EXPECT_GT(n.simpleAccID * n.accID, 0);
            }
        }
    }
}

TEST(QRVStoredNoteName, DefaultIsInvalid)
{
    QRVStoredNoteName n;
    EXPECT_FALSE(n.isValid);
    // This relies on the record's equality operator, so isValid alone is not the only field
    // compared.
    EXPECT_EQ(n, KStoredMaster::invalidStoredNoteName());
    EXPECT_NE(n, KStoredMaster::cNote());
}
