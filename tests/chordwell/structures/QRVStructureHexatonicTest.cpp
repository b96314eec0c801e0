/*
 * Tests how a six-note structure built from two triads is named after its best triad pair. SetUp
 * builds a C major triad, a D minor triad and a six-note source flagged hexatonic with one pair,
 * and each test edits hexatonicPairsArray before it calls the naming, listing or scoring methods.
 * Pairs come from pair(), which stores the triads' global indexes and also attaches the triad
 * objects. A pair built without those objects is expected to be skipped by every method except
 * newHexatonicName. TearDown resets the shared structure settings, because listTexts changes one
 * of them.
 */
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Chordwell/structures/QRVHexatonicStructure.h"
#include "Chordwell/structures/QRVStructure.h"
#include "common/QtPrinters.h"
#include "tests/chordwell/structures/StructureTestSupport.h"

#include <gtest/gtest.h>

using namespace structuretest;

namespace {

// Joins the text of every run and drops the attributes, so a list text can be compared as one
// string.
QString plainText(const plat::AttributedText& text)
{
    QString joined;
    for (const plat::AttributedRun& run : text)
        joined += run.text;
    return joined;
}

class HexatonicTest : public testing::Test {
protected:
    void SetUp() override
    {
        major = sourceOf({0, 1, 4});
        minor = sourceOf({0, 1, 9});
        // C D E F G A: C major on node 0 and D minor on node 2.
        hexa = sourceOf({0, 1, 2, 3, 4, 11});
        hexa->isHexatonic = true;
        hexa->hexatonicPairsArray = {pair(major, 0, minor, 2)};
    }
    // listTexts turns on showTensionsInChordSymbols in the shared settings, which would otherwise
    // carry into the tests that run after it.
    void TearDown() override { QRVGlobalStructuresSettings::resetSharedGStructuresS(); }

    // Attaches triadA and triadB as well as the indexes: unresolvedPairsAreLeftOut shows that a
    // pair lacking these objects is left out of the names.
    static std::shared_ptr<QRVHexatonicStructure> pair(const std::shared_ptr<QRVStructure>& a, int shiftA,
                                                       const std::shared_ptr<QRVStructure>& b, int shiftB)
    {
        auto p = std::make_shared<QRVHexatonicStructure>(a->globalIndex, shiftA, b->globalIndex, shiftB);
        p->triadA = a;
        p->triadB = b;
        return p;
    }

    std::shared_ptr<QRVStructure> major, minor, hexa;
};

} // namespace

TEST_F(HexatonicTest, namesAfterItsPair)
{
    hexa->generateNameForHexatonic();
    EXPECT_EQ(hexa->names, std::vector<QString>{"HexaTonic I:IIm"});
    EXPECT_EQ(hexa->newHexatonicListString(), "Hexatonic I:IIm");
    EXPECT_EQ(hexa->newHexatonicName(), "Hexatonic I:IIm");
    EXPECT_EQ(hexa->bestPairIndex, 0);
    EXPECT_EQ(hexa->bestPairHexaValue(), 60 + 62);
    // The triads are left placed as last placed.
    EXPECT_EQ(minor->nodeShift, 2);
}

TEST_F(HexatonicTest, lowerValueWinsAndTheEarlierPairOnATie)
{
    // A minor (node 3) over G major (node 1): 86 + 89 + 20 = 195 beats 100 + 96 + 20 = 216.
    hexa->hexatonicPairsArray.push_back(pair(minor, 3, major, 1));
    // The second pair scores lower, so the returned pointer is that pair object itself and
    // bestPairIndex is recorded as 1.
    EXPECT_EQ(hexa->findBestIndexesForHexatonicNames(), hexa->hexatonicPairsArray[1]);
    EXPECT_EQ(hexa->bestPairIndex, 1);
    // The first pair still names newHexatonicName; the list names both.
    EXPECT_EQ(hexa->newHexatonicName(), "Hexatonic I:IIm");
    EXPECT_EQ(hexa->newHexatonicListString(), "Hexatonic I:IIm VIm:V");
    hexa->generateNameForHexatonic();
    EXPECT_EQ(hexa->names.front(), "HexaTonic V:VIm");

    // Two identical pairs give equal values; the expected index 0 shows that the earlier pair is
    // kept on a tie.
    hexa->hexatonicPairsArray = {pair(major, 0, minor, 2), pair(major, 0, minor, 2)};
    hexa->findBestIndexesForHexatonicNames();
    EXPECT_EQ(hexa->bestPairIndex, 0);
    // These priorities supply the +20 in the sums above: a minor triad ("m") adds 20, "+" adds 30,
    // and both a major ("") and an "o" symbol add 0.
    EXPECT_EQ(hexa->hexatonicChordSymbolPriorityValue(""), 0);
    EXPECT_EQ(hexa->hexatonicChordSymbolPriorityValue("m"), 20);
    EXPECT_EQ(hexa->hexatonicChordSymbolPriorityValue("+"), 30);
    EXPECT_EQ(hexa->hexatonicChordSymbolPriorityValue("o"), 0);
}

TEST_F(HexatonicTest, triadsAtTheSamePitchAreNamedWithTriadBFirst)
{
    // With both shifts at 0 the triads share a root, and the expected name puts triadB, the minor,
    // before triadA.
    hexa->hexatonicPairsArray = {pair(major, 0, minor, 0)};
    hexa->generateNameForHexatonic();
    EXPECT_EQ(hexa->names.front(), "HexaTonic Im:I");
}

TEST_F(HexatonicTest, namedStructureGetsTheNameAsItsSecond)
{
    // When names already holds several entries, the second entry is overwritten: "old" is replaced
    // and the first name is kept.
    hexa->names = {"Major Hexatonic", "old"};
    hexa->generateNameForHexatonic();
    EXPECT_EQ(hexa->names, (std::vector<QString>{"Major Hexatonic", "HexaTonic I:IIm"}));
    // With a single name the name is added instead of writing past the list.
    hexa->names = {"Major Hexatonic"};
    hexa->generateNameForHexatonic();
    EXPECT_EQ(hexa->names, (std::vector<QString>{"Major Hexatonic", "HexaTonic I:IIm"}));
}

TEST_F(HexatonicTest, listTexts)
{
    // The argument widens the text with trailing spaces. With tensions shown, a space follows "I"
    // and the padding grows by one.
    EXPECT_EQ(plainText(hexa->hexatonicFunctionTriadsListText(14)), "I:II.      ");
    EXPECT_EQ(plainText(hexa->hexatonicTriadsListText(14)), "C:D.      ");
    // Changes the shared settings; TearDown puts them back.
    QRVGlobalStructuresSettings::sharedGStructuresS().showTensionsInChordSymbols = true;
    EXPECT_EQ(plainText(hexa->hexatonicFunctionTriadsListText(14)), "I :II.       ");
}

TEST_F(HexatonicTest, structuresWithoutPairs)
{
    // Seven nodes, not flagged and no pairs: both list texts give the fixed message, and the name
    // methods give empty results.
    auto plain = sourceOf({0, 1, 2, 3, 4, 5, 11});
    EXPECT_EQ(plainText(plain->hexatonicTriadsListText(12)), "Not a Bi-Triadic Hexatonic Scale");
    EXPECT_EQ(plainText(plain->hexatonicFunctionTriadsListText(12)), "Not a Bi-Triadic Hexatonic Scale");
    EXPECT_EQ(plain->newHexatonicName(), "");
    EXPECT_EQ(plain->newHexatonicListString(), "");
    plain->generateNameForHexatonic();
    EXPECT_TRUE(plain->names.empty());
    // The flag alone is not enough. With no pairs there is no best pair (nullptr), its value is 0
    // and no name is added.
    plain->isHexatonic = true; // flagged but without pairs
    EXPECT_EQ(plain->findBestIndexesForHexatonicNames(), nullptr);
    EXPECT_EQ(plain->bestPairHexaValue(), 0);
    plain->generateNameForHexatonic();
    EXPECT_TRUE(plain->names.empty());
}

TEST_F(HexatonicTest, unresolvedPairsAreLeftOut)
{
    // Indexes 64 and 65 with no triads attached. The name still comes from the resolved pair at
    // index 1, while newHexatonicName, which reads the first pair, gives an empty string.
    hexa->hexatonicPairsArray.insert(hexa->hexatonicPairsArray.begin(),
                                     std::make_shared<QRVHexatonicStructure>(64, 0, 65, 2));
    hexa->generateNameForHexatonic();
    EXPECT_EQ(hexa->names.front(), "HexaTonic I:IIm");
    EXPECT_EQ(hexa->bestPairIndex, 1);
    EXPECT_EQ(hexa->newHexatonicName(), "");
    EXPECT_EQ(hexa->newHexatonicListString(), "Hexatonic I:IIm");
    EXPECT_EQ(plainText(hexa->hexatonicTriadsListText(14)), "C:D.      ");
}
