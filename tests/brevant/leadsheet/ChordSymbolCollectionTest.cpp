/*
 * Checks how a chord's scale index maps each scale id in `chordScaleSymbols` to its position in
 * that list, after one or repeated calls to `rebuildScaleIndex`, including duplicate ids, an empty
 * list and a list that shrinks between calls.
 */
#include "Brevant/leadsheet/QRVChordSymbolCollection.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// A symbol that differs from the others built here only in its scale id.
chordScaleSymbol symbolOnScale(qint64 scaleID)
{
    return {1, scaleID, QStringLiteral("scale %1").arg(scaleID), QStringLiteral("C7(9)"), QStringLiteral("9")};
}

TEST(ChordSymbolCollection, ScaleIndexKeepsTheLastPositionOfEachScale)
{
    struct Case {
        const char* what;
        std::vector<qint64> scales;
        std::map<qint64, qint64> index;
    };
    // For {5, 7, 5}, scale 5 sits at positions 0 and 2 and the index keeps 2.
    const Case cases[] = {
        {"a scale named twice", {5, 7, 5}, {{5, 2}, {7, 1}}},
        {"distinct scales", {3, 9, 1}, {{3, 0}, {9, 1}, {1, 2}}},
        {"one scale", {4}, {{4, 0}}},
        {"no symbols", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRVChordSymbolCollection chord(1, QStringLiteral("C"));
        for (qint64 s : c.scales)
            chord.chordScaleSymbols.push_back(symbolOnScale(s));
        chord.rebuildScaleIndex();
        EXPECT_EQ(chord.scaleIDToIndexDict, c.index);
        chord.rebuildScaleIndex(); // a second run gives the same index
        EXPECT_EQ(chord.scaleIDToIndexDict, c.index);
    }
}

TEST(ChordSymbolCollection, RebuildingAddsToTheIndexWithoutClearingIt)
{
    QRVChordSymbolCollection chord(1, QStringLiteral("Cm7"));
    chord.chordScaleSymbols = {symbolOnScale(5), symbolOnScale(7)};
    chord.rebuildScaleIndex();
    chord.chordScaleSymbols = {symbolOnScale(7)};
    chord.rebuildScaleIndex();
    // The first rebuild gives {5: 0, 7: 1}; the second sets 7 to 0 and leaves 5's stale entry in
    // place.
    const std::map<qint64, qint64> expected{{5, 0}, {7, 0}};
    EXPECT_EQ(chord.scaleIDToIndexDict, expected);
}

} // namespace
