#include "Chordwell/structures/QRVUpperStructuresMaster.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/structures/KUST.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPair.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Slot {
    int semitones;
    const char* degree;
    bool isTension;
    bool isAvoid;
};

// A pair whose scale notes lie on the given slots; catalogue id = semitones.
QRVStoredStructureChordPair pairOf(const std::vector<Slot>& scale)
{
    QRVStoredStructureChordPair pair;
    pair.notas = std::vector<QRVStoredDegreeNote>(12);
    for (const Slot& s : scale) {
        const int index = KStoredMaster::degreesIndexDict().value(QString::fromLatin1(s.degree), -1);
        EXPECT_GE(index, 0) << s.degree;
        pair.notas[size_t(s.semitones)] = QRVStoredDegreeNote(
            s.semitones, true, index, index, QString::fromLatin1(s.degree), true, !s.isTension, s.isTension, s.isAvoid);
    }
    return pair;
}

// (root, dn2, dn3, kind, tensions) by catalogue id.
std::vector<std::vector<int>> summary(const std::vector<QRVUST>& triads)
{
    std::vector<std::vector<int>> rows;
    for (const QRVUST& t : triads)
        rows.push_back({t.rootDN.catMID, t.dn2.catMID, t.dn3.catMID, int(t.ustID), int(t.tensionAmount)});
    return rows;
}

bool holds(const std::vector<std::vector<int>>& rows, const std::vector<int>& row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

} // namespace

TEST(QRVUpperStructuresMaster, lydianScaleOverMajorSeventh)
{
    // Scale notes at 0, 2, 4, 6, 7, 9, 11; tensions at 2, 6 and 9.
    const QRVStoredStructureChordPair pair = pairOf({{0, "1", false, false},
                                                     {2, "2", true, false},
                                                     {4, "3", false, false},
                                                     {6, "#4", true, false},
                                                     {7, "5", false, false},
                                                     {9, "6", true, false},
                                                     {11, "7", false, false}});
    const auto rows = summary(QRVUpperStructuresMaster::shared().calculateUSTs(pair));
    // D major (2, 6, 9): every note a tension.
    EXPECT_TRUE(holds(rows, {2, 6, 9, KUST::majorTriadID, 3}));
    // G major as (2, 7, 11): root the middle note.
    EXPECT_TRUE(holds(rows, {7, 2, 11, KUST::majorTriadID, 1}));
    // C major holds no tension.
    for (const auto& row : rows) {
        EXPECT_GE(row[4], 1);
        EXPECT_FALSE(row[0] == 0 && row[1] == 4 && row[2] == 7);
    }
    // E minor (4, 7, 11) holds no tension either; B minor (11, 2, 6) does.
    EXPECT_FALSE(holds(rows, {4, 7, 11, KUST::minorTriadID, 0}));
    EXPECT_TRUE(holds(rows, {11, 2, 6, KUST::minorTriadID, 2}));
    // A minor as (0, 4, 9): rooted on its highest note, the others C then E.
    EXPECT_TRUE(holds(rows, {9, 0, 4, KUST::minorTriadID, 1}));
    // Triples come in visiting order: the first triad found uses the root slot.
    ASSERT_FALSE(rows.empty());
    const std::vector<int>& first = rows.front();
    EXPECT_TRUE(first[0] == 0 || first[1] == 0 || first[2] == 0);
}

TEST(QRVUpperStructuresMaster, augmentedTriadIsRootedOnItsLowestNote)
{
    const QRVStoredStructureChordPair pair = pairOf({{0, "1", false, false},
                                                     {2, "2", true, false},
                                                     {4, "3", false, false},
                                                     {6, "#4", true, false},
                                                     {10, "b7", false, false}});
    const auto rows = summary(QRVUpperStructuresMaster::shared().calculateUSTs(pair));
    EXPECT_TRUE(holds(rows, {2, 6, 10, KUST::augmentedTriadID, 2}));
    int augmented = 0;
    for (const auto& row : rows)
        augmented += row[3] == KUST::augmentedTriadID;
    EXPECT_EQ(augmented, 1);
}

TEST(QRVUpperStructuresMaster, pairsWithoutTensionsOrNotesGiveNoTriads)
{
    const QRVStoredStructureChordPair triadOnly =
        pairOf({{0, "1", false, false}, {4, "3", false, false}, {7, "5", false, false}});
    EXPECT_TRUE(QRVUpperStructuresMaster::shared().calculateUSTs(triadOnly).empty());

    // Fewer than three non-avoid notes: nothing, instead of an out-of-range walk.
    const QRVStoredStructureChordPair sparse =
        pairOf({{0, "1", false, false}, {2, "2", true, false}, {5, "4", true, true}});
    EXPECT_TRUE(QRVUpperStructuresMaster::shared().calculateUSTs(sparse).empty());
    EXPECT_TRUE(QRVUpperStructuresMaster::shared().calculateUSTs(QRVStoredStructureChordPair()).empty());
}

TEST(QRVUpperStructuresMaster, avoidNotesNeverFormTriads)
{
    // Ionian over maj7: the eleventh (5) is an avoid note, so F major (5, 9, 0) is not offered.
    const QRVStoredStructureChordPair pair = pairOf({{0, "1", false, false},
                                                     {2, "2", true, false},
                                                     {4, "3", false, false},
                                                     {5, "4", true, true},
                                                     {7, "5", false, false},
                                                     {9, "6", true, false},
                                                     {11, "7", false, false}});
    const auto rows = summary(QRVUpperStructuresMaster::shared().calculateUSTs(pair));
    for (const auto& row : rows)
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(row[size_t(i)], 5);
    EXPECT_TRUE(holds(rows, {7, 2, 11, KUST::majorTriadID, 1})); // G major
    // A D G as (2, 7, 9): a stack of fourths rooted on its highest note.
    EXPECT_TRUE(holds(rows, {9, 2, 7, KUST::perfectQuartalID, 2}));
}

TEST(QRVUpperStructuresMaster, agreesWithTheTriadsStoredInTheCatalogue)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
    ASSERT_FALSE(pairs.empty());
    for (const QRVStoredStructureChordPair& pair : pairs)
        EXPECT_EQ(summary(QRVUpperStructuresMaster::shared().calculateUSTs(pair)), summary(pair.usts))
            << pair.name.toStdString() << " " << pair.chordSymbol.toStdString();
}
