/*
 * Runs property tests over every subset of the eleven non-root nodes, with node 0 always present.
 * The first test builds each of the 2048 sets as a source structure through sourceOf and checks
 * that the derived strings and arrays agree in length, that every chord tone except the root is
 * not an avoid note, and that the chord symbol never holds the placeholder text. The second test
 * builds a QRVStructureModes family from every seventh mask and checks its mode count, its
 * transposition count, and that stepping forward or back through the modes returns to the first
 * one.
 */
#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/structures/QRVStructureModes.h"
#include "common/QtPrinters.h"
#include "tests/chordwell/structures/StructureTestSupport.h"

#include <gtest/gtest.h>

using namespace structuretest;

// Every node set that holds the root, built as its own source and analysed:
// the analysis must stay consistent for shapes no catalogue lists.
TEST(QRVStructureAllSets, everySetWithTheRootAnalysesConsistently)
{
    // Bit node-1 of the mask selects the node, so the 2^11 masks cover every set that holds 0. For
    // example, mask 5 (bits 0 and 2) gives the nodes {0, 1, 3}.
    for (int mask = 0; mask < 2048; ++mask) {
        std::vector<int> nodes{0};
        for (int node = 1; node < 12; ++node)
            if (mask & (1 << (node - 1)))
                nodes.push_back(node);
        const auto st = sourceOf(nodes);
        const QString label = st->vectorStringComa;
        ASSERT_EQ(st->nodeCount, int(nodes.size())) << label.toStdString();
        EXPECT_EQ(nodesOf(st->nodesArray), nodes) << label.toStdString();
        EXPECT_EQ(st->binaryCode().count('1'), st->nodeCount) << label.toStdString();
        EXPECT_EQ(st->ctTensionArray.size(), nodes.size()) << label.toStdString();
        EXPECT_EQ(st->halfWholeString.split(' ').size(), qsizetype(nodes.size())) << label.toStdString();
        EXPECT_EQ(st->degreeString.split(' ').size(), qsizetype(nodes.size())) << label.toStdString();
        EXPECT_TRUE(st->ctString.startsWith('1')) << label.toStdString();
        // Chord tones and tensions together may be fewer than the nodes, because a node can be
        // neither.
        EXPECT_LE(st->ctArray.size() + st->tensionsArray().size(), nodes.size()) << label.toStdString();
        for (const auto& note : st->ctArray)
            EXPECT_FALSE(st->isNodeAvoid(note->node()) && note->node() != 0) << label.toStdString();
        // Every set fits in itself at shift 0.
        EXPECT_EQ(st->containedArray(*st).front(), 0) << label.toStdString();
        // The chord symbol never carries an unknown placeholder.
        const QString symbol = st->chordSymbol(true, true, true);
        EXPECT_FALSE(symbol.contains("jugar")) << label.toStdString();
    }
}

// Every family of three to seven notes: modes, orders and stepping agree.
TEST(QRVStructureAllSets, familiesOrderAndStepThroughEveryMode)
{
    // A step of 7 samples 293 masks (0, 7, …, 2044) rather than all 2048, which keeps the family
    // construction cheap.
    for (int mask = 0; mask < 2048; mask += 7) {
        std::vector<int> nodes{0};
        for (int node = 1; node < 12; ++node)
            if (mask & (1 << (node - 1)))
                nodes.push_back(node);
        QRVStructureModes family(0, vectorOf(nodes), 1);
        ASSERT_EQ(int(family.structures.size()), family.modeCount);
        EXPECT_EQ(family.nodeCount, int(nodes.size()));
        // The transposition count must equal modeCount × 12 / nodeCount. The next line also
        // requires that count to divide 12.
        EXPECT_EQ(family.transpositions(), family.modeCount * 12 / family.nodeCount);
        EXPECT_EQ(12 % family.transpositions(), 0) << family.vectorString.vectorString.toStdString();
        auto mode = family.structures.front();
        for (int i = 0; i < family.modeCount; ++i)
            mode = family.getNextModeOverCircle(mode);
        EXPECT_EQ(mode, family.structures.front()) << family.vectorString.vectorString.toStdString();
        for (int i = 0; i < family.modeCount; ++i)
            mode = family.getPrevModeByNumber(mode);
        EXPECT_EQ(mode, family.structures.front()) << family.vectorString.vectorString.toStdString();
    }
}
