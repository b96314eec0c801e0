/*
 * Tests a map-facing wrapper that holds a copy of a stored structure-chord pair plus two flags
 * passed to its constructor. Name and quality getters forward to the pair. chordSymbol returns the
 * pair's plain normal-text symbol, not its glyph symbol. chordSymbolForAugemntedSixth appends an
 * augmented-sixth label to a few dominant symbols. The public isDefault and include fields are
 * copied with the wrapper.
 */
#include "Chordwell/structures/QRVStoredStructureChordPairOnMap.h"

#include <gtest/gtest.h>

namespace {

QRVStoredStructureChordPair makePair(qint64 catMID, const QString& normal)
{
    QRVStoredStructureChordPair pair;
    pair.catMID = catMID;
    pair.stGlobalIndex = 2;
    pair.chGlobalIndex = 69;
    pair.name = QStringLiteral("Dorian");
    pair.chordSymbol = QStringLiteral(".7");
    pair.chordSymbolNormalText = normal;
    return pair;
}

} // namespace

TEST(QRVStoredStructureChordPairOnMap, showsThePlainSymbolWithItsAugmentedSixth)
{
    // Only the exact texts "7", "7b5", "7no5" and "7b5no5" gain a label; matching is
    // case-sensitive ("7B5"), and the empty symbol stays empty.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"7", "7 (Gr+6)"}, {"7b5", "7b5 (Fr+6)"}, {"7no5", "7no5 (It+6)"}, {"7b5no5", "7b5no5 (It+6)"},
        {"m7", "m7"},      {"7#9", "7#9"},        {"7B5", "7B5"},          {"", ""},
    };
    for (const auto& [symbol, expected] : cases) {
        const QRVStoredStructureChordPairOnMap mapPair(makePair(0, QString::fromUtf8(symbol)), false, false);
        EXPECT_EQ(mapPair.chordSymbolForAugemntedSixth(), QString::fromUtf8(expected)) << symbol;
        EXPECT_EQ(mapPair.chordSymbol(), QString::fromUtf8(symbol));
    }
}

TEST(QRVStoredStructureChordPairOnMap, carriesThePairAndItsFlags)
{
    QRVStoredStructureChordPair pair = makePair(5, QStringLiteral("m7"));
    pair.isMinor = true;
    pair.isMinorButNotDiminished = true;
    pair.isDominant = false;
    pair.isMajor = false;
    QRVStoredStructureChordPairOnMap mapPair(pair, true, false);
    EXPECT_EQ(mapPair.scaleName(), QStringLiteral("Dorian"));
    EXPECT_TRUE(mapPair.isMinor());
    EXPECT_TRUE(mapPair.isMinorButNotDiminished());
    EXPECT_FALSE(mapPair.isMajor());
    EXPECT_FALSE(mapPair.isDominant());
    mapPair.isDefault = true;
    mapPair.include = false;
    // A copy by value: changing the copy's include leaves the original's unchanged, and isDefault
    // and the pair's catMID are carried along.
    QRVStoredStructureChordPairOnMap copy = mapPair;
    copy.include = true;
    EXPECT_FALSE(mapPair.include);
    EXPECT_TRUE(copy.isDefault);
    EXPECT_EQ(copy.pair().catMID, 5);
}
