// The map and cadence readers given a file that holds its list element twice:
// the second list replaces the first whole, and no look-up reads past a list.
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class CadenceReaderReset : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/cadence-map.xml"));
        ASSERT_EQ(map->mapaFunctionDataArray.size(), 5u);
    }
    std::shared_ptr<QRVMapaDataMaster> map;
};

// Regression: a second "cadences" element emptied the list but the ids went
// on from 2, so the look-up of its one arrow read past the list's end.
TEST_F(CadenceReaderReset, SecondCadencesElementRestartsTheIdsWithTheList)
{
    const auto master = QRVCadencesMaster::makeFromFile(testenv::fixturePath("map/cadences-twice.xml"), map);
    ASSERT_EQ(master->cadenceSpritesArray.size(), 1u);
    const auto& only = master->cadenceSpritesArray[0];
    EXPECT_EQ(only->cadenceID, 0);
    EXPECT_EQ(only->p0, QPointF(double(0.1f), double(0.4f))); // the second list's arrow
    EXPECT_FALSE(only->needsArrow);
    EXPECT_EQ(master->cadence(0, 1), only);
    // The first list's arrows are gone from the index as well.
    EXPECT_EQ(master->cadence(2, 3), nullptr);
    EXPECT_EQ(master->cadence(3, 4), nullptr);
    // The text the editor prints holds the one arrow.
    EXPECT_EQ(master->cadencesXMLText().count(QStringLiteral("<cadence>")), 1);
}

TEST_F(CadenceReaderReset, LookUpOfAnIdBeyondTheListFindsNoArrow)
{
    const auto master = QRVCadencesMaster::makeFromFile(testenv::fixturePath("map/cadences-small.xml"), map);
    ASSERT_EQ(master->cadenceSpritesArray.size(), 3u);
    // An index entry naming an arrow the list does not hold (or a negative
    // one) finds nothing instead of reading outside the list.
    master->previousFunctionsCadences[4].prevFCads.push_back({0, 3});
    master->previousFunctionsCadences[4].prevFCads.push_back({1, -1});
    EXPECT_EQ(master->cadence(0, 4), nullptr);
    EXPECT_EQ(master->cadence(1, 4), nullptr);
    EXPECT_EQ(master->cadence(0, 5), nullptr);
    EXPECT_EQ(master->cadence(0, -1), nullptr);
}

// Regression: a second "mapa" element emptied the entries but not the
// functions, so id 1 then gave the first map's function 0.
TEST(MapReaderReset, SecondMapaElementResetsEntriesAndFunctionsTogether)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/two-mapa.xml"));
    ASSERT_EQ(map->mapaFunctionDataArray.size(), 2u);
    ASSERT_EQ(map->simpleFunctionsArray.size(), 2u);
    const struct {
        qint64 id;
        const char* function;
        qint64 level;
    } cases[] = {{0, "ii", 2}, {1, "V", 4}};
    for (const auto& c : cases) {
        const auto& entry = map->mapaFunctionDataArray[size_t(c.id)];
        EXPECT_EQ(entry.indexInMFCDataArray, c.id);
        EXPECT_EQ(entry.chordFunctionData.indexInMFCDataArray, c.id);
        EXPECT_EQ(entry.mapaFunctionData.f, c.function);
        const auto function = map->simpleFunction(c.id);
        ASSERT_TRUE(function);
        EXPECT_EQ(function->storedFunction->sMFunction.f, c.function) << c.id;
        EXPECT_EQ(function->storedFunction->sMFunction.minLevel, c.level) << c.id;
    }
}

} // namespace
