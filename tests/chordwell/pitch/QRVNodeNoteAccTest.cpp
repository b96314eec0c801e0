/*
 * Tests QRVNodeNoteAcc, a note given by a node index, a root pitch and a node-belonging list. It
 * checks how the note spells its letter and accidental from the key in the settings, from the
 * secondary-function fields and from the approach direction. It also checks its chord-tone and
 * tension role predicates, staff-line positions, factory functions, copying and demo output. The
 * SpellingKeyTest fixture supplies `settings` and `setKey`. Spelling is read from the settings at
 * call time, so a test that changes a setting between two calls on the same note expects different
 * answers.
 */
#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/foundation/Console.h"

#include "common/QtPrinters.h"
#include "tests/chordwell/SpellingKeyTest.h"

#include <gtest/gtest.h>

namespace {

using List = std::vector<bool>;

// Turns a list of node indices into the vector<bool> belonging list that notes and settings hold,
// so each case can name its chord by index.
List nodes(std::initializer_list<int> members)
{
    return testenv::nodeList(members);
}

using NodeNoteAccTest = SpellingKeyTest;

} // namespace

// Node 4 over root 60 in the triad list {0, 1, 4} is E at midi 64. On the staff, E sits 2 lines
// above middle C (C=0, D=1, E=2) and 37 above the lowest C.
TEST_F(NodeNoteAccTest, ThirdOfCMajorTriad)
{
    QRVNodeNoteAcc n(4, 60, nodes({0, 1, 4}));
    EXPECT_EQ(n.root(), 0);
    EXPECT_EQ(n.circle(), 5);
    EXPECT_EQ(n.midi(), 64);
    EXPECT_EQ(n.rootLetterAndAcc(), LetterAndLAcc("C", "natural"));
    EXPECT_EQ(n.letterAndLAcc(), LetterAndLAcc("E", "natural"));
    EXPECT_EQ(n.degree(false), "3");
    EXPECT_EQ(n.ctTension(false), "3");
    EXPECT_TRUE(n.isCtThird());
    EXPECT_TRUE(n.isGuideTone());
    EXPECT_TRUE(n.isChordTone());
    EXPECT_FALSE(n.isTension());
    EXPECT_EQ(n.noteLineRelativeToLowestC(), 37);
    EXPECT_EQ(n.noteLineRelativeToMiddleC(), 2);
    EXPECT_EQ(n.letterSAcc(), "E");
    // With the default settings no natural sign is shown; switching showNaturals on makes the same
    // call on the same note return the natural glyph.
    EXPECT_EQ(n.sAccOpus(), "");
    settings->showNaturals = true;
    EXPECT_EQ(n.sAccOpus(), QString(QChar(0xF0AE)));
    EXPECT_EQ(n.sAccOpusUseGMSNaturals(), QString(QChar(0xF0AE)));
    EXPECT_EQ(n.sAcc(), "");
    EXPECT_EQ(n.degreeIndex(), 6);
    EXPECT_EQ(n.ctTensionIndex(), 5);
}

// One functional context for a chord root. keyRoot and keyAcc go to setKey, and the remaining
// fields are copied onto the note before it is spelled. `root` is a bare pitch class with no
// octave.
struct RootCase {
    const char* name;
    int keyRoot, keyAcc;
    bool secondary;
    QString f2Interval, fInterval;
    int f2Root;
    int root; // the chord root's pitch class
    LetterAndLAcc expectedRoot;
    LetterAndLAcc expectedThird; // node 4 of a major triad
};

// Each case spells a root pitch class and its major third in a key and harmonic function. For
// example, "bIII in C" gives pitch class 3 the letter E flat, and its third becomes G; the E# and
// F## cases expect the simplified letter because simplification is on by default.
TEST_F(NodeNoteAccTest, ChordRootFollowsFunctionalContext)
{
    const RootCase cases[] = {
        {"I in C", 0, 0, false, "1", "1", 0, 0, {"C", "natural"}, {"E", "natural"}},
        {"bIII in C", 0, 0, false, "1", "b3", 0, 3, {"E", "bemol"}, {"G", "natural"}},
        {"bVI in C", 0, 0, false, "1", "b6", 0, 8, {"A", "bemol"}, {"C", "natural"}},
        {"V in Gb", 6, -1, false, "1", "5", 0, 1, {"D", "bemol"}, {"F", "natural"}},
        {"V in F#", 6, 1, false, "1", "5", 0, 1, {"C", "sostenido"}, {"F", "natural"}}, // E# simplified
        {"V/V in C", 0, 0, true, "5", "5", 7, 2, {"D", "natural"}, {"F", "sostenido"}},
        {"V/vi in D", 2, 0, true, "6", "5", 11, 6, {"F", "sostenido"}, {"A", "sostenido"}},
        {"V/iii in E", 4, 0, true, "3", "5", 8, 3, {"D", "sostenido"}, {"G", "natural"}}, // F## simplified
        {"V/bVI in C", 0, 0, true, "b6", "5", 8, 3, {"E", "bemol"}, {"G", "natural"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setKey(c.keyRoot, c.keyAcc);
        QRVNodeNoteAcc third(4, c.root, nodes({0, 1, 4}));
        // The context fields are plain members set after construction; the spelling calls below
        // read them when they run.
        third.isRootSecondary = c.secondary;
        third.f2IntervalToMapRoot = c.f2Interval;
        third.fIntervalToTarget = c.fInterval;
        third.f2Root = c.f2Root;
        EXPECT_EQ(third.rootLetterAndAcc(), c.expectedRoot);
        EXPECT_EQ(third.letterAndLAcc(), c.expectedThird);
    }
}

// Turns off both simplification switches so the double sharp on the secondary's third survives.
// Per the copy test below, the fifth and sixth factory arguments are fIntervalToTarget and
// f2IntervalToMapRoot, and the seventh is f2Root.
TEST_F(NodeNoteAccTest, SecondaryTargetSideAndUnsimplifiedSpelling)
{
    setKey(4, 0); // E major
    settings->simpleAccidentals = false;
    settings->simpleESharp = false;
    QRVNodeNoteAcc third =
        QRVNodeNoteAcc::makeMidiStRoot(67, 3, nodes({0, 1, 4, 10}), true, "5", "3", 8, nullptr, false);
    EXPECT_TRUE(third.f2IsSharp()); // the target G sharp is spelled with a sharp
    EXPECT_EQ(third.rootLetterAndAcc(), LetterAndLAcc("D", "sostenido"));
    EXPECT_EQ(third.letterAndLAcc(), LetterAndLAcc("F", "doblesostenido"));
    EXPECT_EQ(third.letterSAcc(), "Fx");
    EXPECT_EQ(third.letterSAccOpus(), QString("F") + QChar(0xF0C0));
    EXPECT_TRUE(third.isSharp());
    // 67 is pitch class 7, four semitones above root 3 (D sharp), and the note reports node 4 with
    // its midi unchanged.
    EXPECT_EQ(third.midi(), 67);
    EXPECT_EQ(third.node(), 4);
    // Without the secondary flag the side is the key's.
    third.isRootSecondary = false;
    // Once the secondary flag is cleared, f2IsSharp gives the same answer as the key's side.
    EXPECT_EQ(third.f2IsSharp(), settings->isSharps());
}

// Node 2 is outside the list {0, 1, 4}, so its pitch (root 1 plus two semitones) has no chord
// spelling. The sign of approachNum picks the spelling instead: -1 gives D sharp and +1 gives E
// flat.
TEST_F(NodeNoteAccTest, NonMembersFollowApproachDirection)
{
    QRVNodeNoteAcc n(2, 1, nodes({0, 1, 4}));
    ASSERT_FALSE(n.isInStructure());
    n.approachNum = -1;
    EXPECT_EQ(n.letterAndLAcc(), LetterAndLAcc("D", "sostenido"));
    n.approachNum = 1;
    EXPECT_EQ(n.letterAndLAcc(), LetterAndLAcc("E", "bemol"));
    EXPECT_FALSE(n.isTension());
    EXPECT_FALSE(n.isChordTone());
    EXPECT_FALSE(n.isCtThird());
}

TEST_F(NodeNoteAccTest, ConvenienceInitialisers)
{
    // The two flags of makeAsRest select the resting pitch (72 or 50 here) and the belonging list.
    EXPECT_EQ(QRVNodeNoteAcc::makeAsRest(true, true).midi(), 72);
    EXPECT_EQ(QRVNodeNoteAcc::makeAsRest(true, false).midi(), 50);
    EXPECT_EQ(QRVNodeNoteAcc::makeAsRest(false, true).nodeBelongingArray, nodes({0, 1, 2, 3, 4, 5, 11}));

    // A root of -1 makes the midi's own pitch class (4) the root, so the note is node 0. With root
    // 0, midi 56 (pitch class 8) lands on node 8 and keeps its midi.
    const QRVNodeNoteAcc e = QRVNodeNoteAcc::makeMidiRootMod12(64, -1);
    EXPECT_EQ(e.root(), 4);
    EXPECT_EQ(e.node(), 0);
    EXPECT_EQ(e.circle(), 5);
    const QRVNodeNoteAcc ab = QRVNodeNoteAcc::makeMidiRootMod12(56, 0);
    EXPECT_EQ(ab.node(), 8);
    EXPECT_EQ(ab.midi(), 56);

    setKey(3, -1); // E flat major
    // makeNode takes its root and belonging list from the key settings: in E flat major, root 3
    // and node 4 spell G over an E flat root.
    const QRVNodeNoteAcc g = QRVNodeNoteAcc::makeNode(4);
    EXPECT_EQ(g.root(), 3);
    EXPECT_EQ(g.nodeBelongingArray, settings->nodeBelongingArray);
    EXPECT_EQ(g.letterAndLAcc(), LetterAndLAcc("G", "natural"));
    EXPECT_EQ(g.rootLetterAndAcc(), LetterAndLAcc("E", "bemol"));

    // Without a list the note takes the settings' default one.
    settings->nodeBelongingArray = nodes({0, 1, 4});
    // The list is read from the settings when the note is built, so the settings are changed
    // first.
    EXPECT_EQ(QRVNodeNoteAcc(1, 0, std::nullopt).nodeBelongingArray, nodes({0, 1, 4}));

    // From a circle note: its circle is not taken.
    const QRVNodeNoteAcc fromC(QRVCNode(2, 9, 5), nodes({0, 9, 1}));
    EXPECT_EQ(fromC.root(), 2);
    EXPECT_EQ(fromC.node(), 9);
    EXPECT_EQ(fromC.circle(), 0);

    // A copy keeps every field and the pitch.
    QRVNodeNoteAcc orig = QRVNodeNoteAcc::makeMidiStRoot(78, 62, nodes({0, 1, 4}), true, "6", "5", 11, nullptr, true);
    orig.approachNum = -2;
    orig.isFirstInPattern = true;
    orig.isInversion = true;
    orig.inversionRootNode = 8;
    const QRVNodeNoteAcc copy(orig);
    EXPECT_EQ(copy.midi(), 78);
    EXPECT_EQ(copy.node(), 4);
    EXPECT_EQ(copy.approachNum, -2);
    EXPECT_TRUE(copy.isFirstInPattern);
    EXPECT_TRUE(copy.isInversion);
    EXPECT_EQ(copy.inversionRootNode, 8);
    EXPECT_TRUE(copy.isRootSecondary);
    EXPECT_EQ(copy.f2IntervalToMapRoot, "5");
    EXPECT_EQ(copy.fIntervalToTarget, "6");
    EXPECT_EQ(copy.f2Root, 11);
    EXPECT_TRUE(copy.chordIsAug6);
}

TEST_F(NodeNoteAccTest, RolesOfStructureNotes)
{
    // One chord list and node per case, with the expected chord-tone or tension name and the
    // expected flag for each role predicate.
    struct RoleCase {
        const char* name;
        List list;
        int node;
        const char* ct;
        bool third, seventh, fifth, sixth, sus4, add9, ninth, eleventh, thirteenth;
    };
    const RoleCase cases[] = {
        {"dom7 root", nodes({0, 1, 4, 10, 9}), 0, "1", false, false, false, false, false, false, false, false, false},
        {"dom7 fifth", nodes({0, 1, 4, 10, 9}), 1, "5", false, false, true, false, false, false, false, false, false},
        {"dom7 seventh", nodes({0, 1, 4, 10, 9}), 10, "b7", false, true, false, false, false, false, false, false,
         false},
        {"#9", nodes({0, 1, 4, 10, 9}), 9, "#9", false, false, false, false, false, false, true, false, false},
        {"sus4", nodes({0, 1, 11}), 11, "4", false, false, false, false, true, false, false, false, false},
        {"add9", nodes({0, 1, 2, 4}), 2, "2", false, false, false, false, false, true, false, false, false},
        {"13", nodes({0, 1, 4, 10, 3}), 3, "13", false, false, false, false, false, false, false, false, true},
        {"6", nodes({0, 1, 4, 3}), 3, "6", false, false, false, true, false, false, false, false, false},
        {"#11", nodes({0, 1, 4, 10, 6}), 6, "#11", false, false, false, false, false, false, false, true, false},
        {"minor third", nodes({0, 1, 9}), 9, "b3", true, false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRVNodeNoteAcc n(c.node, 0, c.list);
        EXPECT_EQ(n.ctTension(false), c.ct);
        EXPECT_EQ(n.isRoot(), c.node == 0);
        EXPECT_EQ(n.isCtThird(), c.third);
        EXPECT_EQ(n.isCtSeventh(), c.seventh);
        EXPECT_EQ(n.isCtFifth(), c.fifth);
        EXPECT_EQ(n.isCtSixth(), c.sixth);
        EXPECT_EQ(n.isCtSus4(), c.sus4);
        EXPECT_EQ(n.isCtAdd9(), c.add9);
        // Sus2 and add9 are expected to agree in every case, whatever the chord.
        EXPECT_EQ(n.isCtSus2(), n.isCtAdd9());
        EXPECT_EQ(n.isTensionNinth(), c.ninth);
        EXPECT_EQ(n.isTensionEleventh(), c.eleventh);
        EXPECT_EQ(n.isTensionThirteenth(), c.thirteenth);
        EXPECT_EQ(n.isGuideTone(), c.third || c.seventh);
        // The tension index must match the shared music master's lookup of the same name.
        EXPECT_EQ(n.ctTensionIndex(), QRVMusicMaster::sharedMusicMaster()->chordToneTensionIndex(c.ct));
    }
}

TEST_F(NodeNoteAccTest, SimplifiedNameFollowsKeySide)
{
    // Midi 66 over root 0 is pitch class 6. The same note object is asked again after each setKey,
    // so its name follows the current key side: Gb in F major, F# in G major.
    QRVNodeNoteAcc n = QRVNodeNoteAcc::makeMidiRootMod12(66, 0);
    setKey(5, 0); // F major: flats
    EXPECT_EQ(n.simplifiedLetterSAcc(), "Gb");
    setKey(7, 0); // G major: sharps
    EXPECT_EQ(n.simplifiedLetterSAcc(), "F#");
}

TEST_F(NodeNoteAccTest, StaffLines)
{
    // A root below the note's letter: the note lies in the next octave.
    setKey(9, 0);
    QRVNodeNoteAcc cSharp(4, 9 + 60, nodes({0, 1, 4}));
    ASSERT_EQ(cSharp.letterAndLAcc(), LetterAndLAcc("C", "sostenido"));
    EXPECT_EQ(cSharp.midi(), 73);
    EXPECT_EQ(cSharp.noteLineRelativeToLowestC(), 42);

    // Same letter with a lower accidental than the root: next octave too.
    setKey(1, 1);
    QRVNodeNoteAcc cNat(5, 1 + 60, nodes({0, 1, 4}));
    cNat.approachNum = 1;
    ASSERT_EQ(cNat.letterAndLAcc(), LetterAndLAcc("C", "natural"));
    EXPECT_EQ(cNat.midi(), 72);
    EXPECT_EQ(cNat.noteLineRelativeToMiddleC(), 7);

    // A C flat root sounds below its written C: the line is lifted an octave.
    setKey(6, -1);
    settings->simpleAccidentals = false;
    settings->simpleESharp = false;
    QRVNodeNoteAcc cFlat(0, 11 + 48, nodes({0, 1, 4}));
    cFlat.fIntervalToTarget = "4";
    ASSERT_EQ(cFlat.rootLetterAndAcc(), LetterAndLAcc("C", "bemol"));
    EXPECT_EQ(cFlat.midi(), 59);
    EXPECT_EQ(cFlat.noteLineRelativeToLowestC(), 35);
    EXPECT_EQ(cFlat.noteLineRelativeToMiddleC(), 0);
    // With the E-sharp switch on, the root is respelled B and no lift applies.
    settings->simpleESharp = true;
    EXPECT_EQ(cFlat.rootLetterAndAcc(), LetterAndLAcc("B", "natural"));
    EXPECT_EQ(cFlat.noteLineRelativeToMiddleC(), -1);
}

TEST_F(NodeNoteAccTest, FirstMidiAbove)
{
    // firstMidiAbove returns the lowest midi at or above its argument with the note's pitch class
    // 4. From 70 that is 76, from 64 it is 64 itself, and from 0 it is 4.
    const QRVNodeNoteAcc e(4, 60, nodes({0, 1, 4}));
    EXPECT_EQ(e.firstMidiAbove(70), 76);
    EXPECT_EQ(e.firstMidiAbove(64), 64);
    EXPECT_EQ(e.firstMidiAbove(0), 4);
}

TEST_F(NodeNoteAccTest, DemoPrintsDiagnosis)
{
    // Captures console output so the five demo lines can be checked; only the first, third and
    // fifth lines are compared.
    plat::ConsoleCapture capture;
    QRVNodeNoteAcc(4, 60, nodes({0, 1, 4})).demoNodeNoteAcc();
    ASSERT_EQ(capture.lines().size(), 5);
    EXPECT_EQ(capture.lines()[0], "notaAcc->node:4 root:0");
    EXPECT_TRUE(capture.lines()[2].startsWith("notaAcc-> midi:64 letterAndLacc:E natural"));
    EXPECT_EQ(capture.lines()[4], "notaAcc->isInStructure:true isRoot:false isTension:false isChordTone:true");
}
