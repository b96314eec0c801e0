/*
 * Checks the plain catalogue records: a collection totals its sections and finds one by count, a
 * default structure info starts blank, and a hexatonic pair keeps its constructor arguments with
 * its triad pointers left null.
 */
#include "Chordwell/structures/QRVHexatonicStructure.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/structures/QRVStructureInfo.h"
#include "Chordwell/structures/QRVStructuresCollection.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Fills a section with the given number of copies of one structure, so the first argument alone
// sets the section's size; the last two are the counts that the lookups match on.
QRVStructuresSection section(int structures, const QString& title, int nodeCount, int modeCount)
{
    QRVStructuresSection s;
    for (int i = 0; i < structures; ++i)
        s.structures.push_back(QRVStructure::make(QStringLiteral("3,3,3,3"), 1));
    s.title = title;
    s.nodeCountWhenSortedByNoteCount = nodeCount;
    s.modeCountWhenSortedBymodeCount = modeCount;
    return s;
}

} // namespace

TEST(QRVStructuresCollection, sectionsByCountAndTotal)
{
    QRVStructuresCollection collection;
    EXPECT_EQ(collection.totalCount(), 0);
    // Mode count 1 is in both b and c, and note count 7 is in both a and c, so the lookups below
    // show that the first match wins; the total is 3 + 0 + 5 = 8.
    collection.sections = {section(3, "a", 7, 7), section(0, "b", 6, 1), section(5, "c", 7, 1)};
    EXPECT_EQ(collection.totalCount(), 8);
    EXPECT_EQ(collection.sectionByModeCount(1).title, "b");
    EXPECT_EQ(collection.sectionByNoteCount(7).title, "a");
    // A count that no section has yields a default-constructed section.
    const QRVStructuresSection missing = collection.sectionByModeCount(4);
    EXPECT_TRUE(missing.structures.empty());
    EXPECT_TRUE(missing.title.isEmpty());
    EXPECT_EQ(missing.nodeCountWhenSortedByNoteCount, 0);
    EXPECT_EQ(missing.modeCountWhenSortedBymodeCount, 0);
    EXPECT_TRUE(collection.sectionByNoteCount(3).title.isEmpty());
}

TEST(QRVStructureInfo, newRecordHasFourEmptyNameSlots)
{
    const QRVStructureInfo info;
    ASSERT_EQ(info.namesArray.size(), 4u);
    for (const QString& name : info.namesArray)
        EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(info.n, 0);
    EXPECT_FALSE(info.isFavorite);
    EXPECT_FALSE(info.isHexatonic);
    EXPECT_TRUE(info.hexatonicPairsInfoArray.empty());
}

TEST(QRVHexatonicStructure, initialiserStoresIndexesAndShifts)
{
    const QRVHexatonicStructure pair(64, 2, 65, 11);
    EXPECT_EQ(pair.triadAGlobalIndex, 64);
    EXPECT_EQ(pair.triadANodeShift, 2);
    EXPECT_EQ(pair.triadBGlobalIndex, 65);
    EXPECT_EQ(pair.triadBNodeShift, 11);
    EXPECT_EQ(pair.triadA, nullptr);
    EXPECT_EQ(pair.triadB, nullptr);
}
