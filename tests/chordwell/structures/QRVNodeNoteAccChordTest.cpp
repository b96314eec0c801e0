#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/structures/QRVStructure.h"
#include "common/QtPrinters.h"
#include "tests/chordwell/structures/StructureTestSupport.h"

#include <gtest/gtest.h>

using namespace structuretest;

// A spelled note judged against a chord structure: the chord's members are
// its chord tones and every other member of the note's structure a tension,
// whatever the fixed rule says without a chord.
TEST(QRVNodeNoteAccChord, chordStructureDecidesChordTonesAndTensions)
{
    struct Case {
        int node;
        std::vector<int> structure;
        std::vector<int> chord;
        const char* withoutChord;
        bool tensionWithoutChord;
        const char* withChord;
        bool tensionWithChord;
    };
    const std::vector<Case> cases{
        // The added ninth: a chord tone by the fixed rule, a tension over the triad.
        {2, {0, 1, 2, 4}, {0, 1, 4}, "2", false, "9", true},
        // The seventh of a maj7 heard over the triad.
        {5, {0, 1, 4, 5}, {0, 1, 4}, "7", false, "7", true},
        // The thirteenth of the Ionian heard over a sixth chord.
        {3, {0, 1, 2, 3, 4, 5, 11}, {0, 1, 3, 4}, "13", true, "6", false},
        // A note outside its structure is neither, with or without a chord.
        {7, {0, 1, 4}, {0, 1, 4}, "b2", false, "b2", false},
    };
    for (const Case& c : cases) {
        const auto structure = sourceOf(c.structure);
        QRVNodeNoteAcc note(c.node, 0, structure->nodeBelongingArray);
        EXPECT_EQ(note.ctTension(false), QString::fromLatin1(c.withoutChord)) << c.node;
        EXPECT_EQ(note.isTension(), c.tensionWithoutChord) << c.node;
        note.chordSt = sourceOf(c.chord);
        EXPECT_EQ(note.ctTension(false), QString::fromLatin1(c.withChord)) << c.node;
        EXPECT_EQ(note.isTension(), c.tensionWithChord) << c.node;
        EXPECT_EQ(note.isChordTone(), note.isInStructure() && !c.tensionWithChord) << c.node;
    }
}

TEST(QRVNodeNoteAccChord, degreeIsSpelledWithTheChordsMembers)
{
    // Node 9 in the Ionian-with-#9 set reads #2 (the major third is a member);
    // judged against a minor triad, which lacks the third, it reads b3.
    const auto structure = sourceOf({0, 1, 4, 9, 10});
    QRVNodeNoteAcc note(9, 0, structure->nodeBelongingArray);
    EXPECT_EQ(note.degree(false), "#2");
    note.chordSt = sourceOf({0, 1, 9});
    EXPECT_EQ(note.degree(false), "b3");
}
