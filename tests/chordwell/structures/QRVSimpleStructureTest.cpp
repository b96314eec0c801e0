/*
 * Checks that comma-separated step vectors parse into QRVSimpleStructure's node count, compact
 * text and twelve-entry member mask, and into QRVVectorString's distinct rotations, starting nodes
 * and rotated text. Two local helpers turn a bool mask and the stored starting-node objects into
 * int lists so expectations read as plain numbers. Malformed text must be refused with empty state
 * and a console message.
 */
#include "Chordwell/structures/QRVSimpleStructure.h"
#include "Chordwell/structures/QRVVectorString.h"
#include "Platform/foundation/Console.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Collects the indices that are true, e.g. a mask true at 0, 3, 6 and 9 gives {0, 3, 6, 9}.
std::vector<int> members(const std::vector<bool>& list)
{
    std::vector<int> nodes;
    for (int i = 0; i < int(list.size()); ++i)
        if (list[size_t(i)])
            nodes.push_back(i);
    return nodes;
}

// Reads node() of each stored starting object, in stored order.
std::vector<int> startingNodes(const QRVVectorString& vs)
{
    std::vector<int> nodes;
    for (const auto& cNode : vs.startingNodesArray)
        nodes.push_back(cNode->node());
    return nodes;
}

} // namespace

TEST(QRVSimpleStructure, parsesVectorsIntoStepsCompactFormAndMembers)
{
    struct Case {
        const char* vector;
        int nodeCount;
        const char* compact;
        int firstElement;
        std::vector<int> members;
    };
    // The compact text writes the step 10 as "A", as in "11A". For "1,1,1,1,1,6,1" the members
    // from element 2 differ from those from element 1, while element 0 gives the same set as
    // element 1.
    const std::vector<Case> cases{
        {"1,1,1,1,1,6,1", 7, "1111161", 1, {0, 1, 2, 3, 4, 5, 11}},
        {"1,1,1,1,1,6,1", 7, "1111161", 2, {0, 1, 2, 3, 4, 10, 11}},
        {"1,1,1,1,1,6,1", 7, "1111161", 0, {0, 1, 2, 3, 4, 5, 11}},
        {"3,3,3,3", 4, "3333", 1, {0, 3, 6, 9}},
        {"3,3,3,3", 4, "3333", 3, {0, 3, 6, 9}},
        {"1,1,10", 3, "11A", 1, {0, 1, 2}},
        {"1,3,8", 3, "138", 1, {0, 1, 4}},
    };
    for (const Case& c : cases) {
        const QRVSimpleStructure st{QString::fromLatin1(c.vector)};
        EXPECT_TRUE(st.isValid()) << c.vector;
        EXPECT_EQ(st.vectorStringComa, QString::fromLatin1(c.vector));
        EXPECT_EQ(st.nodeCount, c.nodeCount) << c.vector;
        EXPECT_EQ(st.vectorStringJustNumbers, QString::fromLatin1(c.compact)) << c.vector;
        EXPECT_EQ(members(st.getNodeBelongingArray(c.firstElement)), c.members)
            << c.vector << " from " << c.firstElement;
    }
}

TEST(QRVSimpleStructure, emptyOrNonNumericVectorIsRefusedInsteadOfDividingByZero)
{
    // Each text breaks the format differently: empty, an empty field, a letter, another separator,
    // a space, a lone comma.
    for (const char* bad : {"", "1,,11", "1,a,10", "1;1;10", "1, 1,10", ","}) {
        // Captures console output so the test can require that a message was written for each
        // refusal.
        plat::ConsoleCapture console;
        const QRVSimpleStructure st{QString::fromLatin1(bad)};
        EXPECT_FALSE(st.isValid()) << bad;
        EXPECT_EQ(st.nodeCount, 0) << bad;
        EXPECT_TRUE(st.vector.empty()) << bad;
        // A refused structure still answers with a mask of twelve false entries.
        EXPECT_EQ(st.getNodeBelongingArray(1), std::vector<bool>(12, false)) << bad;
        EXPECT_FALSE(console.lines().isEmpty()) << bad;
    }
}

TEST(QRVVectorString, findsDistinctRotationsAndStartingNodes)
{
    struct Case {
        const char* vector;
        int sourceN;
        std::vector<int> positions;
        std::vector<int> starting;
    };
    // "3,3,3,3" and "2,2,2,2,2,2" have one distinct rotation, the alternating vector two; for that
    // vector sourceN 2 moves the second starting node from 1 to 2.
    const std::vector<Case> cases{
        {"1,1,1,1,1,6,1", 1, {1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 11}},
        {"3,3,3,3", 1, {1}, {0}},
        {"2,2,2,2,2,2", 4, {1}, {0}},
        {"1,2,1,2,1,2,1,2", 1, {1, 2}, {0, 1}},
        {"1,2,1,2,1,2,1,2", 2, {1, 2}, {0, 2}},
    };
    for (const Case& c : cases) {
        const QRVVectorString vs(QString::fromLatin1(c.vector), c.sourceN);
        // Positions, possibleNs and modeCount are all expected to describe the same list.
        EXPECT_EQ(vs.possibleVectorsFirstNodes(), c.positions) << c.vector;
        EXPECT_EQ(vs.possibleNs(), c.positions) << c.vector;
        EXPECT_EQ(vs.modeCount(), int(c.positions.size())) << c.vector;
        EXPECT_EQ(startingNodes(vs), c.starting) << c.vector << " source " << c.sourceN;
    }
}

TEST(QRVVectorString, rotationTextsAndRelativeStartingNode)
{
    const QRVVectorString major(QStringLiteral("1,1,1,1,1,6,1"), 1);
    EXPECT_EQ(major.vectorStringJustNumbers(), "1111161");
    EXPECT_EQ(major.nodeCount(), 7);
    EXPECT_EQ(major.vectorArray(), (std::vector<int>{1, 1, 1, 1, 1, 6, 1}));
    // Positions count from 1: shiftString(3) starts the text at the third step, turning "1111161"
    // into "1116111", and shiftString(7) puts the seventh step first.
    EXPECT_EQ(major.shiftString(3), "1116111");
    EXPECT_EQ(major.shiftString(7), "1111116");
    EXPECT_EQ(major.shiftString(7).front(), QChar('1'));
    EXPECT_EQ(major.shiftString(1), "1111161");
    // The mode from position 4 starts three fifths above the source.
    EXPECT_EQ(major.startingRelativeCNode(4, 1)->node(), 3);
    // The stored object itself is handed out.
    EXPECT_EQ(major.startingRelativeCNode(4, 1).get(), major.startingNodesArray[3].get());
    // A mode asked relative to itself is expected to start at node 0 for each of the seven
    // positions.
    for (int s = 1; s <= 7; ++s)
        EXPECT_EQ(major.startingRelativeCNode(s, s)->node(), 0) << s;

    const QRVVectorString withTen(QStringLiteral("1,1,10"), 1);
    EXPECT_EQ(withTen.vectorStringJustNumbers(), "11A");
    EXPECT_EQ(withTen.nodeCount(), 3);
}

TEST(QRVVectorString, refusedVectorHasNoModes)
{
    plat::ConsoleCapture console;
    // "1,x" is refused, so there are no modes, a null starting node and an empty rotated text.
    QRVVectorString bad(QStringLiteral("1,x"), 1);
    EXPECT_EQ(bad.modeCount(), 0);
    EXPECT_EQ(bad.nodeCount(), 0);
    EXPECT_TRUE(bad.startingNodesArray.empty());
    EXPECT_EQ(bad.startingRelativeCNode(1, 1), nullptr);
    EXPECT_EQ(bad.shiftString(1), QString());
}

TEST(QRVVectorString, stepsOfElevenOrTwelveCountOnceSoDyadsKeepTheirTwoModes)
{
    // The fifth C G read from G is G C, another set: two modes, though the
    // compact text of both rotations is "111".
    const QRVVectorString fifth(QStringLiteral("1,11"), 1);
    // Steps 1 and 11 compact to "111", the same text as three steps of 1, so the mode count here
    // cannot come from the text alone.
    EXPECT_EQ(fifth.vectorStringJustNumbers(), "111");
    EXPECT_EQ(fifth.nodeCount(), 2);
    EXPECT_EQ(fifth.possibleVectorsFirstNodes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(startingNodes(fifth), (std::vector<int>{0, 1}));
    EXPECT_EQ(fifth.shiftString(2), "111");

    // A single step of 12 is expected to give one node and one mode.
    const QRVVectorString single(QStringLiteral("12"), 1);
    EXPECT_EQ(single.nodeCount(), 1);
    EXPECT_EQ(single.modeCount(), 1);
    EXPECT_EQ(startingNodes(single), (std::vector<int>{0}));
}
