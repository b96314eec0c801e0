#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/customMapNameParser.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class CustomMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/edge-map.xml"));
        reader.mapData = map;
    }

    QRVStoredSimpleFunction& stored(size_t index) { return *map->simpleFunctionsArray[index]->storedFunction; }

    std::shared_ptr<QRVMapaDataMaster> map;
    QRVCustomMapPairMaster reader;
};

TEST_F(CustomMap, ThreePairsWithTheSecondDefaultMakeTheSecondDefaultAndCurrent)
{
    ASSERT_TRUE(reader.loadMapFile(testenv::fixturePath("map/three-ccs.xml")));
    const QRVStoredSimpleFunction& f = stored(1);
    ASSERT_EQ(f.pairs.size(), 3u);
    ASSERT_EQ(f.pairFunctionalSymbols.size(), 3u);
    EXPECT_EQ(f.defaultPairIndexInMyPairs, 1);
    EXPECT_EQ(map->simpleFunctionsArray[1]->curPairIndex, 1);
    EXPECT_EQ(f.pairs[0].pair().stGlobalIndex, 1);
    EXPECT_EQ(f.pairs[0].pair().chGlobalIndex, 77);
    EXPECT_TRUE(f.pairs[1].isDefault);
    EXPECT_FALSE(f.pairs[2].isDefault); // "0" after "1"
    EXPECT_FALSE(f.pairs[2].include);
}

TEST_F(CustomMap, APairThatLeavesOutItsFlagsTakesThoseOfThePairBefore)
{
    ASSERT_TRUE(reader.loadMapFile(testenv::fixturePath("map/three-ccs.xml")));
    const QRVStoredSimpleFunction& tonic = stored(0);
    ASSERT_EQ(tonic.pairs.size(), 2u);
    EXPECT_TRUE(tonic.pairs[1].isDefault);
    EXPECT_TRUE(tonic.pairs[1].include);
    // The later default is the one kept.
    EXPECT_EQ(tonic.defaultPairIndexInMyPairs, 1);
}

TEST_F(CustomMap, ASecondEntryForOneFunctionReplacesThePairsOfTheFirst)
{
    ASSERT_TRUE(reader.loadMapFile(testenv::fixturePath("map/duplicate-function.xml")));
    const QRVStoredSimpleFunction& f = stored(1);
    ASSERT_EQ(f.pairs.size(), 1u);
    EXPECT_EQ(f.pairs[0].pair().chGlobalIndex, 69);
    EXPECT_EQ(f.defaultPairIndexInMyPairs, 0);
}

TEST_F(CustomMap, AnIdNotOnTheMapFillsTheFirstFunctionAndBadNumbersReadAsZero)
{
    ASSERT_TRUE(reader.loadMapFile(testenv::fixturePath("map/duplicate-function.xml")));
    ASSERT_EQ(stored(0).pairs.size(), 1u);
    EXPECT_EQ(stored(0).pairs[0].pair().chGlobalIndex, 65);
    // Scale "x" and an empty chord read as 0: the database's first pair stands in.
    ASSERT_EQ(stored(3).pairs.size(), 1u);
}

TEST_F(CustomMap, FunctionsTheFileDoesNotNameKeepTheirPairs)
{
    stored(4).addPair(1, 77, true, true);
    ASSERT_TRUE(reader.loadMapFile(testenv::fixturePath("map/three-ccs.xml")));
    EXPECT_EQ(stored(4).pairs.size(), 1u);
}

TEST(CustomMapNames, TheNameReaderGivesOneEntryPerDescription)
{
    customMapNameParser names({});
    names.readFile(testenv::fixturePath("map/three-ccs.xml"));
    names.readFile(testenv::fixturePath("map/duplicate-function.xml"));
    ASSERT_EQ(names.mapTitles.size(), 2u);
    EXPECT_EQ(names.mapTitles[0].title, "Three pairs");
    EXPECT_EQ(names.mapTitles[1].descripcion, "The same function twice.");
    EXPECT_EQ(customMapNameParser::shared().mapTitles.size(), 10u);
}

} // namespace
