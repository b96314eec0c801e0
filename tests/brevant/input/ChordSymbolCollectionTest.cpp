#include "Brevant/input/QRVChordSymbolCollection.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

std::map<qint64, qint64> indexOf(const QRVChordSymbolCollection& chord)
{
    std::map<qint64, qint64> index;
    for (auto it = chord.scaleIDToIndexDict.cbegin(); it != chord.scaleIDToIndexDict.cend(); ++it)
        index[it.key()] = it.value();
    return index;
}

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
        EXPECT_EQ(indexOf(chord), c.index);
        chord.rebuildScaleIndex(); // a second run gives the same index
        EXPECT_EQ(indexOf(chord), c.index);
    }
}

// A scale no longer listed leaves the index: an index kept from an earlier
// list would point past the end of the symbols or at another scale's symbol.
TEST(ChordSymbolCollection, RebuildingDropsScalesNoLongerListed)
{
    QRVChordSymbolCollection chord(1, QStringLiteral("Cm7"));
    chord.chordScaleSymbols = {symbolOnScale(5), symbolOnScale(7)};
    chord.rebuildScaleIndex();
    chord.chordScaleSymbols = {symbolOnScale(7)};
    chord.rebuildScaleIndex();
    const std::map<qint64, qint64> expected{{7, 0}};
    EXPECT_EQ(indexOf(chord), expected);
}

} // namespace
