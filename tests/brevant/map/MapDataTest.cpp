/*
 * Tests what QRVMapaDataMaster::makeFromFile reads from map fixtures. Each file entry fills a
 * function half and a label half of an entry in mapaFunctionDataArray. The tests cover elements
 * carried over from the previous entry, text that is not a number, the id look-up simpleFunction
 * with its fallbacks, and the placeholder given when a map has no functions. The fixture reads
 * edge-map.xml, and the helpers reach an entry's two halves by array position.
 */
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class MapData : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/edge-map.xml"));
        // If the fixture's shape changes, these assertions stop the test before the helpers index
        // past five entries.
        ASSERT_EQ(map->mapaFunctionDataArray.size(), 5u);
        ASSERT_EQ(map->simpleFunctionsArray.size(), 5u);
    }

    const QRVFunctionInMapData& function(size_t index) const
    {
        return map->mapaFunctionDataArray[index].mapaFunctionData;
    }
    const QRVChordMapData& label(size_t index) const { return map->mapaFunctionDataArray[index].chordFunctionData; }

    std::shared_ptr<QRVMapaDataMaster> map;
};

TEST_F(MapData, AnEntryReadsEveryElementIntoItsFunctionAndLabel)
{
    EXPECT_EQ(function(1).f, "V");
    EXPECT_EQ(function(1).f2, "V");
    EXPECT_EQ(function(1).inversionPermited, 1);
    EXPECT_EQ(function(1).f1IntervalString, "5");
    EXPECT_EQ(function(1).f2IntervalString, "5");
    EXPECT_EQ(function(1).minLevel, 4);
    EXPECT_EQ(function(1).indexInMFCDataArray, 1);
    // The expected value is 0.6 as a float, widened to double. A plain double 0.6 would not
    // compare equal to the stored value.
    EXPECT_DOUBLE_EQ(label(1).relX, double(0.6f));
    EXPECT_DOUBLE_EQ(label(1).relY, double(0.3f));
    EXPECT_EQ(label(1).fSizeID, 2);
    EXPECT_EQ(label(1).textAlignID, 1);
    EXPECT_EQ(label(1).colorGroup, 1);
    // fontSizeFactor is compared with a plain double literal, so it is expected at double
    // precision, unlike relX and relY.
    EXPECT_DOUBLE_EQ(label(1).fontSizeFactor, 0.021);
    EXPECT_EQ(label(1).minLevel, 4);
}

TEST_F(MapData, ElementsAnEntryLeavesOutKeepThePreviousEntrysValues)
{
    // Entry 2 has no "f2", "x", "level": it keeps those of entry 1.
    EXPECT_EQ(function(2).f2, "V");
    EXPECT_EQ(function(2).f2IntervalString, "5");
    EXPECT_DOUBLE_EQ(label(2).relX, double(0.6f));
    EXPECT_EQ(function(2).minLevel, 4);
    // An empty "inversionPermited" is -1, the one element with a value for empty text.
    EXPECT_EQ(function(2).inversionPermited, -1);
}

TEST_F(MapData, OnlyColorOneIsAnInverseLabel)
{
    EXPECT_TRUE(label(0).isInverseColor);  // "1"
    EXPECT_FALSE(label(1).isInverseColor); // "0"
    EXPECT_FALSE(label(2).isInverseColor); // "true"
    EXPECT_FALSE(label(3).isInverseColor); // ""
}

TEST_F(MapData, AnEmptySecondaryKeyHasNoInterval)
{
    // The test expects -100 in f2IntervalID whenever the secondary key is empty, together with an
    // empty interval string, here on entries 0 and 3.
    EXPECT_EQ(function(0).f2IntervalID, -100);
    EXPECT_TRUE(function(0).f2IntervalString.isEmpty());
    EXPECT_EQ(function(3).f2IntervalID, -100);
}

TEST_F(MapData, NumbersThatAreNotNumbersKeepTheValuesReadBefore)
{
    // "abc", "high", "-", "x": no crash, the holder's values stay.
    EXPECT_DOUBLE_EQ(label(4).relX, double(0.6f));
    EXPECT_EQ(function(4).minLevel, 2);
    EXPECT_EQ(label(4).fSizeID, 2);
    EXPECT_EQ(function(4).inversionPermited, -1);
    EXPECT_EQ(function(4).f, "+6");
}

TEST_F(MapData, TheLaterOfTwoEntriesWithOneIdWinsAndAnUnknownIdGivesTheFirstFunction)
{
    // Two entries carry id 2, and the look-up returns array element 3, the later entry, whose
    // function is "IV".
    EXPECT_EQ(map->simpleFunction(2).get(), map->simpleFunctionsArray[3].get());
    EXPECT_EQ(map->simpleFunction(2)->storedFunction->sMFunction.f, "IV");
    // Id 7 is found even though the map has only five entries, so ids are matched by originalID,
    // not by array position.
    EXPECT_EQ(map->simpleFunction(7)->storedFunction->sMFunction.originalID, 7);
    // Both a too-large id and a negative id fall back to array element 0.
    EXPECT_EQ(map->simpleFunction(42).get(), map->simpleFunctionsArray[0].get());
    EXPECT_EQ(map->simpleFunction(-1).get(), map->simpleFunctionsArray[0].get());
}

TEST_F(MapData, EveryFunctionStartsWithoutPairsOnItsFirstPairIndex)
{
    for (const auto& f : map->simpleFunctionsArray) {
        EXPECT_TRUE(f->storedFunction->pairs.empty());
        EXPECT_EQ(f->curPairIndex, 0);
        EXPECT_EQ(f->storedFunction->defaultPairIndexInMyPairs, 0);
    }
}

TEST(MapDataFiles, AFileThatBreaksOffKeepsTheFunctionsCompletedBeforeTheBreak)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    // The broken file keeps two functions, and id 1 still resolves to the "V" read before the
    // break.
    const auto map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/broken-map.xml"));
    ASSERT_EQ(map->simpleFunctionsArray.size(), 2u);
    EXPECT_EQ(map->simpleFunction(1)->storedFunction->sMFunction.f, "V");
}

TEST(MapDataFiles, AFunctionWithoutPairsGivesTheDatabasesFirstPairNotAReadPastItsList)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    // This fixture gives a map with no functions. The look-up must still return a non-null
    // function, built fresh on each call with symbol "I" and inversionPermited 0.
    const auto map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/missing.xml"));
    EXPECT_TRUE(map->simpleFunctionsArray.empty());
    const auto placeholder = map->simpleFunction(12);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->storedFunction->sMFunction.f, "I");
    EXPECT_EQ(placeholder->storedFunction->sMFunction.inversionPermited, 0);
    EXPECT_TRUE(placeholder->storedFunction->pairs.empty());
    // Not stored: each look-up makes a new one.
    EXPECT_NE(placeholder.get(), map->simpleFunction(12).get());
    // Regression: a function without pairs read past its pair list.
    const auto& database = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
    ASSERT_FALSE(database.pairs.empty());
    // Even with no pairs of its own, currentPair returns the shared pair database's first pair,
    // and a chord symbol can be made from it.
    EXPECT_EQ(placeholder->currentPair().catMID, database.pairs.front().catMID);
    EXPECT_FALSE(placeholder->chordSymbol(0, 0, false, false, 0, 0, 0, true, false).isEmpty());
}

} // namespace
