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

// Circular indexes of other sizes (the seven modes of a scale, a vector's
// steps) wrap the same way in both directions.
TEST(PitchClass, PositiveModuloWrapsBothWaysForAnyModulus)
{
    const struct {
        qint64 value;
        qint64 modulus;
        qint64 remainder;
    } cases[] = {{0, 7, 0}, {6, 7, 6}, {7, 7, 0}, {-1, 7, 6}, {-8, 7, 6}, {5, 1, 0}, {-3, 4, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(positiveModulo(c.value, c.modulus), c.remainder) << c.value << " mod " << c.modulus;
}
