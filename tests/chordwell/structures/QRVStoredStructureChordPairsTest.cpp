/*
 * Tests the lookup helpers of QRVStoredStructureChordPairs on a small database in which two pairs
 * share the same scale and chord indexes. Pairs are looked up by scale and chord global index, by
 * catalogue id, inside plain and map-pair lists, and as the set of pairs that no map pair holds.
 * Each way of looking something up is checked for both a hit and a miss, because the "is included"
 * forms report a miss differently from the index and pair forms. Further tests cover picking the
 * major scale pair and the answers an empty database gives.
 */
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Chordwell/structures/QRVStoredStructureChordPairOnMap.h"

#include <gtest/gtest.h>

namespace {

// Builds a pair from a catalogue id, a scale index and a chord index, with default texts, so that
// most tests only spell out the fields they check.
QRVStoredStructureChordPair makePair(qint64 catMID, qint64 st, qint64 ch,
                                     const QString& name = QStringLiteral("Dorian"),
                                     const QString& symbol = QStringLiteral(".7"),
                                     const QString& normal = QStringLiteral("m7"))
{
    QRVStoredStructureChordPair pair;
    pair.catMID = catMID;
    pair.stGlobalIndex = st;
    pair.chGlobalIndex = ch;
    pair.name = name;
    pair.chordSymbol = symbol;
    pair.chordSymbolNormalText = normal;
    return pair;
}

// A small database: two pairs share scale 2 / chord 69 (catalogue ids 1 and 3).
QRVStoredStructureChordPairs database()
{
    QRVStoredStructureChordPairs db;
    // The list order matters: the ids 1 and 3 both hold (2, 69), so a first-match lookup must
    // answer index 1. Each pair's position equals its catMID, which lets the index and id
    // expectations below share their numbers.
    db.pairs = {makePair(0, 0, 53, QStringLiteral("Ionian"), QString(), QString()), makePair(1, 2, 69),
                makePair(2, 1, 77, QStringLiteral("Mixolydian"), QStringLiteral("7"), QStringLiteral("7")),
                makePair(3, 2, 69, QStringLiteral("Dorian"), QStringLiteral(".7"), QStringLiteral("m7"))};
    return db;
}

// Wraps each pair with the fixed flag arguments (true, false), so that only the pair's indexes and
// id differ between entries.
std::vector<QRVStoredStructureChordPairOnMap> onMap(const std::vector<QRVStoredStructureChordPair>& pairs)
{
    std::vector<QRVStoredStructureChordPairOnMap> result;
    for (const QRVStoredStructureChordPair& p : pairs)
        result.emplace_back(p, true, false);
    return result;
}

// Reduces pairs to their catalogue ids, in order, so that result lists can be compared as plain
// vectors.
std::vector<qint64> ids(const std::vector<QRVStoredStructureChordPair>& pairs)
{
    std::vector<qint64> result;
    for (const QRVStoredStructureChordPair& p : pairs)
        result.push_back(p.catMID);
    return result;
}

} // namespace

TEST(QRVStoredStructureChordPairs, lookupsTakeTheFirstMatchAndSignalMissesTheirOwnWay)
{
    const QRVStoredStructureChordPairs db = database();
    // found and foundIndex are what the "is included" queries should report; index is the expected
    // getPairIndex result; pairID is the catMID that getPair should return.
    struct Case {
        qint64 st, ch;
        bool found;
        qint64 foundIndex, index, pairID;
    };
    // On a miss the forms disagree. The "is included" queries give (false, -1), while getPairIndex
    // gives 0 and getPair gives the first pair (id 0). A miss therefore looks like a hit at index
    // 0 unless isIncluded is checked. (69, 2) misses because the order of the arguments is scale,
    // then chord.
    const std::vector<Case> cases{
        {2, 69, true, 1, 1, 1}, // the earlier of two equal pairs
        {1, 77, true, 2, 2, 2},   {0, 53, true, 0, 0, 0},
        {69, 2, false, -1, 0, 0}, // unknown: (false, -1), index 0, the first pair
        {5, 5, false, -1, 0, 0},
    };
    const auto mapPairs = onMap(db.pairs);
    for (const Case& c : cases) {
        const auto found = db.isPairIncluded(c.st, c.ch);
        EXPECT_EQ(found.isIncluded, c.found);
        EXPECT_EQ(found.index, c.foundIndex);
        EXPECT_EQ(db.getPairIndex(c.st, c.ch), c.index);
        // The overload that takes a list is passed db.pairs itself, so it must agree with the
        // member form on every case.
        EXPECT_EQ(db.getPairIndex(c.st, c.ch, db.pairs), c.index);
        EXPECT_EQ(db.getPair(c.st, c.ch).catMID, c.pairID);
        const auto onMapFound = db.isMapPairIncluded(c.st, c.ch, mapPairs);
        EXPECT_EQ(onMapFound.isIncluded, c.found);
        EXPECT_EQ(onMapFound.index, c.foundIndex);
        EXPECT_EQ(db.getMapPairIndex(c.st, c.ch, mapPairs), c.index);
        // The probe pair has id 99, which no database pair has, so a hit here can only come from
        // matching the scale and chord indexes.
        const auto inList = db.isPairIncluded(makePair(99, c.st, c.ch), db.pairs);
        EXPECT_EQ(inList.isIncluded, c.found);
        EXPECT_EQ(inList.index, c.foundIndex);
    }
}

TEST(QRVStoredStructureChordPairs, listArgumentsAreSearchedNotTheDatabase)
{
    const QRVStoredStructureChordPairs db = database();
    // In this list, (2, 69) is at position 1 and (0, 53) is absent, even though the database holds
    // it at position 0. The answer 0 for (0, 53) is the miss value, not a database hit.
    const std::vector<QRVStoredStructureChordPair> list{makePair(7, 1, 77), makePair(8, 2, 69)};
    EXPECT_EQ(db.getPairIndex(2, 69, list), 1);
    EXPECT_EQ(db.getPairIndex(0, 53, list), 0);
    EXPECT_EQ(db.getMapPairIndex(2, 69, onMap(list)), 1);
    const auto found = db.isPairIncludedByCatMID(8, onMap(list));
    EXPECT_TRUE(found.isIncluded);
    EXPECT_EQ(found.index, 1);
    // Id 0 exists in the database but not in the list, so this miss shows that only the list
    // argument is searched.
    EXPECT_FALSE(db.isPairIncludedByCatMID(0, onMap(list)).isIncluded);
    EXPECT_EQ(db.isPairIncludedByCatMID(0, onMap(list)).index, -1);
}

TEST(QRVStoredStructureChordPairs, catalogueIdLookups)
{
    // The database is not const because the test appends to it.
    QRVStoredStructureChordPairs db = database();
    // The appended pair is at position 4 and repeats id 2, so a lookup by id 2 must return the
    // earlier pair at position 2, whose scale index is 1.
    db.pairs.push_back(makePair(2, 9, 9)); // a second pair with id 2
    EXPECT_EQ(db.getPairByCatMID(3).stGlobalIndex, 2);
    EXPECT_EQ(db.getPairByCatMID(2).stGlobalIndex, 1);
    // An unknown id falls back to the first pair (id 0) and to index 0, the same as a miss by
    // scale and chord.
    EXPECT_EQ(db.getPairByCatMID(42).catMID, 0);
    EXPECT_EQ(db.getPairIndexByCatMID(3), 3);
    EXPECT_EQ(db.getPairIndexByCatMID(42), 0);
}

TEST(QRVStoredStructureChordPairs, missingPairsAreThoseNoMapPairHolds)
{
    const QRVStoredStructureChordPairs db = database();
    // With no map pairs, every database pair is missing, and they come back in database order.
    EXPECT_EQ(ids(db.getMissingPairs({})), (std::vector<qint64>{0, 1, 2, 3}));
    EXPECT_TRUE(db.getMissingPairs(onMap(db.pairs)).empty());
    // The map pairs carry indexes (50, 50), which no database pair has, yet they still remove ids
    // 1 and 2. Id 3 stays even though it shares indexes with id 1. So missing pairs are decided by
    // catalogue id.
    EXPECT_EQ(ids(db.getMissingPairs(onMap({makePair(1, 50, 50), makePair(2, 50, 50)}))), (std::vector<qint64>{0, 3}));
}

TEST(QRVStoredStructureChordPairs, majorScalePairIsTheFirstIonianWithoutChordSymbol)
{
    QRVStoredStructureChordPairs db;
    // On an empty list, loadMajorAndMinorPairs leaves majorScalePair unset.
    db.loadMajorAndMinorPairs();
    EXPECT_FALSE(db.majorScalePair.has_value());

    // Id 0 has a chord symbol, id 1 spells the name in lower case, and id 2 has a trailing space,
    // so the name match is exact. Of ids 3 and 4, which both qualify, the earlier one is chosen.
    // The default normal text "m7" does not stop id 3 from qualifying.
    db.pairs = {makePair(0, 0, 65, QStringLiteral("Ionian"), QStringLiteral("^")),
                makePair(1, 0, 53, QStringLiteral("ionian"), QString()),
                makePair(2, 0, 53, QStringLiteral("Ionian "), QString()),
                makePair(3, 0, 53, QStringLiteral("Ionian"), QString()),
                makePair(4, 0, 53, QStringLiteral("Ionian"), QString())};
    db.loadMajorAndMinorPairs();
    ASSERT_TRUE(db.majorScalePair.has_value());
    EXPECT_EQ(db.majorScalePair->catMID, 3);

    // It is a copy: changing the list later does not change it, and a list
    // without a qualifying pair leaves it as it was.
    db.pairs = {makePair(9, 2, 69)};
    db.loadMajorAndMinorPairs();
    ASSERT_TRUE(db.majorScalePair.has_value());
    EXPECT_EQ(db.majorScalePair->catMID, 3);
}

TEST(QRVStoredStructureChordPairs, emptyDatabaseAnswersWithoutAPair)
{
    const QRVStoredStructureChordPairs db;
    // With no pairs there is no first pair to fall back on, so getPair returns a default pair:
    // catMID -1, no notes, an invalid root, and empty symbol and keyboard results.
    const QRVStoredStructureChordPair byIndexes = db.getPair(0, 53);
    EXPECT_EQ(byIndexes.catMID, -1);
    EXPECT_TRUE(byIndexes.notas.empty());
    EXPECT_FALSE(byIndexes.ctRoot.isValid);
    EXPECT_TRUE(byIndexes.chordSymbolJazz().isEmpty());
    EXPECT_TRUE(byIndexes.keyboardMidiNotesInScale(0, 60).empty());
    EXPECT_EQ(db.getPairByCatMID(0).catMID, -1);
    // getPairIndex still answers 0 with an empty list, so index 0 alone never proves that a pair
    // exists.
    EXPECT_EQ(db.getPairIndex(0, 53), 0);
    EXPECT_FALSE(db.isPairIncluded(0, 53).isIncluded);
    EXPECT_TRUE(db.getMissingPairs({}).empty());
}
