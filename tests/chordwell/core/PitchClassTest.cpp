#include "Chordwell/core/PitchClass.h"

#include <gtest/gtest.h>

// Negative values (a root shifted down, an interval below) must land in 0-11
// like positive ones, or they index the twelve-entry key tables out of range.
TEST(PitchClass, FoldsEveryValueIntoZeroToEleven)
{
    const struct {
        qint64 value;
        int pitchClass;
    } cases[] = {{0, 0}, {11, 11}, {12, 0}, {61, 1}, {-1, 11}, {-12, 0}, {-13, 11}, {-25, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(midiPitchClass(c.value), c.pitchClass) << c.value;
}
