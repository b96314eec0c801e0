/*
 * Checks how QRVCNode splits a MIDI root into a pitch class and a circle, keeps the node on the
 * 12-step circle of fifths, and reads midi as root plus nodesMidiMod12[node] plus 12 times circle.
 * Further tests check how setMidi, setRoot and setNode re-express a note while keeping that
 * formula.
 */
#include "Chordwell/pitch/QRVCNode.h"
#include <gtest/gtest.h>

struct CNodeInitCase {
    int root;
    int node;
    int circle;
    int rootMod12;
    int expNode;
    int expCircle;
    int midi;
};

TEST(QRVCNode, InitialiserSplitsRootAndReducesNode)
{
    // A root above 11 adds its octave to the circle: root 62, node 1, circle 0 gives root 2,
    // circle 5 and midi 2 + 7 + 60 = 69, and node 13 is reduced to 1.
    const CNodeInitCase cases[] = {
        {60, 0, 0, 0, 0, 5, 60}, {0, 0, 5, 0, 0, 5, 60}, {62, 1, 0, 2, 1, 5, 69},
        {7, 4, 4, 7, 4, 4, 59},  {0, 13, 0, 0, 1, 0, 7}, {11, 6, 2, 11, 6, 2, 41},
    };
    for (const auto& c : cases) {
        QRVCNode n(c.root, c.node, c.circle);
        SCOPED_TRACE(testing::Message() << "root " << c.root << " node " << c.node << " circle " << c.circle);
        EXPECT_EQ(n.root(), c.rootMod12);
        EXPECT_EQ(n.node(), c.expNode);
        EXPECT_EQ(n.circle(), c.expCircle);
        EXPECT_EQ(n.midi(), c.midi);
    }
}

struct CNodeMidiCase {
    int root;
    int written;
    int expNode;
    int expCircle;
    int readBack;
};

TEST(QRVCNode, WritingMidiReexpressesAgainstOwnRoot)
{
    // setMidi keeps the root and finds node and circle from the distance above it: root 9, midi
    // 127 is 118 above, 118 mod 12 = 10 is node 10, and the circle becomes 9.
    const CNodeMidiCase cases[] = {
        {0, 64, 4, 5, 64}, {0, 61, 7, 5, 61},    {11, 5, 6, 0, 17}, // below the root's lowest occurrence: moved up
        {2, 2, 0, 0, 2},   {9, 127, 10, 9, 127},
    };
    for (const auto& c : cases) {
        QRVCNode n(c.root, 3, 7);
        n.setMidi(c.written);
        SCOPED_TRACE(testing::Message() << "root " << c.root << " midi " << c.written);
        EXPECT_EQ(n.root(), c.root);
        EXPECT_EQ(n.node(), c.expNode);
        EXPECT_EQ(n.circle(), c.expCircle);
        EXPECT_EQ(n.midi(), c.readBack);
    }
}

TEST(QRVCNode, EveryMidiAboveTheRootReadsBack)
{
    for (int root = 0; root < 12; ++root) {
        for (int m = root; m < 128; ++m) {
            QRVCNode n(root, 0);
            n.setMidi(m);
            ASSERT_EQ(n.midi(), m) << "root " << root;
            ASSERT_EQ(QRVCNode::nodesMidiMod12[n.node()], (m - root) % 12);
        }
    }
}

TEST(QRVCNode, WritingRootReplacesCircle)
{
    QRVCNode n(0, 4, 7);
    n.setRoot(50);
    EXPECT_EQ(n.root(), 2);
    EXPECT_EQ(n.circle(), 4);
    EXPECT_EQ(n.node(), 4);
}

TEST(QRVCNode, NegativeValuesStayInRange)
{
    // Negative inputs wrap downward: root -1 becomes pitch class 11 with circle -1, and
    // setNode(-5) is read as node 7.
    QRVCNode n(-1, -1);
    EXPECT_EQ(n.root(), 11);
    EXPECT_EQ(n.node(), 11);
    EXPECT_EQ(n.circle(), -1);
    n.setNode(-5); // a raw field write outside the range still reads a valid table entry
    EXPECT_EQ(n.midi(), 11 + QRVCNode::nodesMidiMod12[7] - 12);
}
