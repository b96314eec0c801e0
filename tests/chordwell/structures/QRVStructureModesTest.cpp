/*
 * Tests QRVStructureModes, which builds every mode of one interval vector and keeps the modes in
 * two orders: structures, around the circle of fifths from the source, and structuresByModeNumber,
 * by the pitch of the first note. Each mode stores its position in both lists, a pointer to the
 * family's source and a source flag that makeSource can move. The tests check the counts and
 * transpositions for plain and symmetric vectors, stepping that wraps in both orders, the XML
 * export, which names unnamed modes, the demo output and the empty family an empty vector gives.
 */
#include "Chordwell/structures/QRVStructureModes.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Platform/foundation/Console.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Collects each mode's n, so that a whole ordering can be compared as a plain list of numbers.
std::vector<int> firstNodesOf(const std::vector<std::shared_ptr<QRVStructure>>& modes)
{
    std::vector<int> result;
    for (const auto& mode : modes)
        result.push_back(mode->n);
    return result;
}

} // namespace

TEST(QRVStructureModes, majorScaleFamily)
{
    QRVStructureModes family(1, QStringLiteral("1,1,1,1,1,6,1"), 1);
    EXPECT_EQ(family.nodeCount, 7);
    EXPECT_EQ(family.modeCount, 7);
    // Seven nodes with no repeating pattern give seven distinct modes and all 12 transpositions.
    EXPECT_EQ(family.transpositions(), 12);
    ASSERT_EQ(family.structures.size(), 7u);
    ASSERT_TRUE(family.sourceStructure);
    EXPECT_EQ(family.sourceStructure->n, 1);
    int sources = 0;
    for (const auto& mode : family.structures) {
        sources += mode->isSource ? 1 : 0;
        EXPECT_EQ(mode->sourceStructure(), family.sourceStructure);
        EXPECT_EQ(mode->originalId, 1);
        ASSERT_TRUE(mode->startingCNode);
    }
    EXPECT_EQ(sources, 1);
    // Around the circle: Ionian, Mixolydian, Dorian, Aeolian, Phrygian, Locrian, Lydian.
    EXPECT_EQ(firstNodesOf(family.structures), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // By pitch of the first note: C D E F G A B = Ionian, Dorian, Phrygian, Lydian, Mixolydian, Aeolian, Locrian.
    EXPECT_EQ(firstNodesOf(family.structuresByModeNumber), (std::vector<int>{1, 3, 5, 7, 2, 4, 6}));
    // Each mode's nodeModeIndex is its position in structures, and its modeModeIndex is its
    // position in structuresByModeNumber, so the two lists and the indexes must stay in step.
    for (size_t i = 0; i < family.structures.size(); ++i)
        EXPECT_EQ(family.structures[i]->nodeModeIndex, int(i));
    for (size_t i = 0; i < family.structuresByModeNumber.size(); ++i)
        EXPECT_EQ(family.structuresByModeNumber[i]->modeModeIndex, int(i));

    // The modes are analysed against their source.
    EXPECT_EQ(family.structures[2]->ctString, "1 b3 5 b7"); // Dorian
    EXPECT_EQ(family.structures[1]->sourceNodeNumber, 11);  // Mixolydian: C is its fourth
}

TEST(QRVStructureModes, vectorWithTenAndSymmetricFamilies)
{
    // "10" is read as one interval: three entries give nodeCount 3.
    QRVStructureModes withTen(2, QStringLiteral("1,1,10"), 1);
    EXPECT_EQ(withTen.nodeCount, 3);
    QRVStructureModes fifth(6, QStringLiteral("1,11"), 1);
    EXPECT_EQ(fifth.nodeCount, 2);
    EXPECT_EQ(fifth.modeCount, 2);
    EXPECT_EQ(fifth.transpositions(), 12);

    // Equal steps make every rotation the same structure. The family therefore has one mode and
    // only 2 transpositions, and stepping in any of the four directions returns that same mode.
    QRVStructureModes wholeTone(3, QStringLiteral("2,2,2,2,2,2"), 1);
    EXPECT_EQ(wholeTone.modeCount, 1);
    EXPECT_EQ(wholeTone.transpositions(), 2);
    const auto only = wholeTone.structures.front();
    EXPECT_EQ(wholeTone.getNextModeOverCircle(only), only);
    EXPECT_EQ(wholeTone.getPrevModeOverCircle(only), only);
    EXPECT_EQ(wholeTone.getNextModeByNumber(only), only);
    EXPECT_EQ(wholeTone.getPrevModeByNumber(only), only);
    EXPECT_TRUE(only->isSymmetric);

    // Four minor thirds: one mode and 3 transpositions.
    QRVStructureModes diminished(4, QStringLiteral("3,3,3,3"), 1);
    EXPECT_EQ(diminished.modeCount, 1);
    EXPECT_EQ(diminished.transpositions(), 3);
}

TEST(QRVStructureModes, steppingWrapsInBothOrders)
{
    QRVStructureModes family(1, QStringLiteral("1,1,1,1,1,6,1"), 1);
    const auto first = family.structures.front();
    const auto last = family.structures.back();
    // Stepping before the first mode or past the last wraps around, in both orders.
    EXPECT_EQ(family.getPrevModeOverCircle(first), last);
    EXPECT_EQ(family.getNextModeOverCircle(last), first);
    EXPECT_EQ(family.getNextModeOverCircle(first), family.structures[1]);
    const auto lowest = family.structuresByModeNumber.front();
    const auto highest = family.structuresByModeNumber.back();
    EXPECT_EQ(family.getPrevModeByNumber(lowest), highest);
    EXPECT_EQ(family.getNextModeByNumber(highest), lowest);
    // A structure from elsewhere is handed back unchanged.
    auto stranger = QRVStructure::make(QStringLiteral("3,3,3,3"), 1);
    EXPECT_EQ(family.getNextModeOverCircle(stranger), stranger);
    EXPECT_EQ(family.getPrevModeByNumber(stranger), stranger);
}

TEST(QRVStructureModes, makeSourceMovesTheSourceFlag)
{
    QRVStructureModes family(1, QStringLiteral("1,1,1,1,1,6,1"), 1);
    const auto dorian = family.structures[2];
    // makeSource sets sourceN to the new source's n (3), moves isSource so that only that mode has
    // it, repoints every mode's sourceStructure, and reorders structuresByModeNumber so that the
    // new source comes first with modeModeIndex 0.
    family.makeSource(dorian);
    EXPECT_EQ(family.sourceN, 3);
    EXPECT_EQ(family.sourceStructure, dorian);
    for (const auto& mode : family.structures) {
        EXPECT_EQ(mode->isSource, mode->n == 3) << mode->n;
        EXPECT_EQ(mode->sourceStructure(), dorian);
    }
    // Counted from D: D is mode 1 and C (the former source) the last.
    EXPECT_EQ(family.structuresByModeNumber.front()->n, 3);
    EXPECT_EQ(dorian->modeModeIndex, 0);
}

TEST(QRVStructureModes, modeXMLNamesUnnamedModesFirst)
{
    // Three modes, only the first named. createModeXML writes "Unnamed: 1,3,8" into the names of
    // each unnamed mode, so it appears twice, while the named mode keeps its single name.
    QRVStructureModes family(18, QStringLiteral("1,3,8"), 1);
    family.structures[0]->names = {"Major Triad"};
    family.createModeXML();
    const QString xml = family.modeXml.xmlString;
    EXPECT_TRUE(xml.startsWith("<mMode>\n<originalId>18</originalId>\n<vector>1,3,8</vector>\n<sourceN>1</sourceN>\n"
                               "<mStructures>\n<mStructure>\n"));
    EXPECT_TRUE(xml.endsWith("</mStructure>\n</mStructures>\n</mMode>\n"));
    EXPECT_EQ(xml.count("<mStructure>"), 3);
    EXPECT_EQ(xml.count("Unnamed: 1,3,8"), 2);
    EXPECT_EQ(family.structures[0]->names.size(), 1u);
    EXPECT_EQ(family.structures[1]->names, std::vector<QString>{"Unnamed: 1,3,8"});

    // A second export finds the modes already named and adds no further "Unnamed" entries.
    family.createModeXML();
    EXPECT_EQ(family.modeXml.xmlString.count("Unnamed: 1,3,8"), 2);
}

TEST(QRVStructureModes, refusedVectorGivesAnEmptyFamily)
{
    // Console capture begins before the constructor so that anything it prints while refusing the
    // vector is caught.
    plat::ConsoleCapture console;
    // An empty vector leaves every count at 0 and no structures; demo still prints the zero
    // counts.
    QRVStructureModes family(5, QString(), 1);
    EXPECT_EQ(family.nodeCount, 0);
    EXPECT_EQ(family.modeCount, 0);
    EXPECT_EQ(family.transpositions(), 0);
    EXPECT_TRUE(family.structures.empty());
    family.demo();
    EXPECT_TRUE(console.contains("nodeCount = 0 modeCount = 0 transposition = 0"));
}

TEST(QRVStructureModes, demoListsEveryMode)
{
    // demo prints its own header and then one "Structure Demo" block for each of the three modes.
    QRVStructureModes family(2, QStringLiteral("1,3,8"), 1);
    plat::ConsoleCapture console;
    family.demo();
    EXPECT_EQ(console.lines().front(), "MODEStructure Demo");
    EXPECT_TRUE(console.contains("nodeCount = 3 modeCount = 3 transposition = 12"));
    EXPECT_EQ(console.lines().count("Structure Demo"), 3);
}
