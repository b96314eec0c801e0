/*
 * Checks that a tab-notes array starts empty and keeps the given pitch, 0 when none is given.
 */
#include "Chordwell/pitch/QRVGuitarTabNotesArray.h"

#include <gtest/gtest.h>

TEST(QRVGuitarTabNotesArray, StartsEmptyForItsPitch)
{
    QRVGuitarTabNotesArray array(64);
    EXPECT_EQ(array.midi, 64);
    EXPECT_TRUE(array.tabNotesArray.empty());

    QRVGuitarTabNotesArray plain;
    EXPECT_EQ(plain.midi, 0);
    EXPECT_TRUE(plain.tabNotesArray.empty());
}
