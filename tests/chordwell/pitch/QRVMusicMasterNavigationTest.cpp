/*
 * Tests how the shared music service moves through node lists: members sorted by pitch, stepping
 * by members across octaves, and walking a scale up and down. It also covers its guitar table,
 * from MIDI number to string and fret positions and back, the hand distance between two positions,
 * and name abbreviation. In the lists, nodes are steps round the circle of fifths from a root, as
 * the expected orders show. The fixture resets the shared settings and service before each test,
 * so every test starts from a fresh `sharedMusicMaster()`.
 */
#include "Chordwell/pitch/QRVCNode.h"
#include "Chordwell/pitch/QRVGuitarTabNote.h"
#include "Chordwell/pitch/QRVGuitarTabNotesArray.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using List = std::vector<bool>;

// The tests index these lists by node, so position n holds whether node n belongs to the
// structure.
List nodes(std::initializer_list<int> members)
{
    return testenv::nodeList(members);
}

// Node n lies 7·n mod 12 semitones above the root: node 1 is the fifth (7), node 4 the third (4),
// node 11 the fourth (5). So this list is C D E F G A B over C, and the triad below is root, fifth
// and third.
const List kMajorScale = nodes({0, 1, 2, 3, 4, 5, 11});
const List kMajorTriad = nodes({0, 1, 4});

// Keeps only the node of each member, so whole orderings can be compared in one expectation.
std::vector<int> nodesOf(const std::vector<QRVCNode>& list)
{
    std::vector<int> out;
    for (const QRVCNode& c : list)
        out.push_back(c.node());
    return out;
}

using Positions = std::vector<std::pair<int, int>>; // (string, fret)

// Reduces tab notes to (string, fret) pairs, so a lookup result can be compared with a literal
// list.
Positions positionsOf(const std::vector<std::shared_ptr<QRVGuitarTabNote>>& list)
{
    Positions out;
    for (const auto& t : list)
        out.emplace_back(t->string, t->fret);
    return out;
}

class MusicMasterNavigationTest : public testing::Test {
protected:
    // The reset comes before the fetch, so `mm` is a new instance and not one left over, with
    // changes, from an earlier test.
    void SetUp() override
    {
        QRVGlobalMMSettings::resetShared();
        QRVMusicMaster::resetShared();
        mm = QRVMusicMaster::sharedMusicMaster();
    }
    // The next test (or the next use after this one) makes the shared
    // spelling settings and service anew, not with this test's key.
    void TearDown() override
    {
        QRVGlobalMMSettings::resetShared();
        QRVMusicMaster::resetShared();
    }

    std::shared_ptr<QRVMusicMaster> mm;
};

} // namespace

// ---------------------------------------------------------------------------
// Structure navigation

TEST_F(MusicMasterNavigationTest, MembersComeInPitchOrderAtRootZero)
{
    struct Case {
        List list;
        std::vector<int> expected;
    };
    // Members come back in rising pitch, so for all twelve nodes the order follows 7·n mod 12.
    // Node 7 sits at 49 mod 12 = 1 semitone and comes right after node 0; node 5 sits at 11 and
    // comes last. An empty list gives no members.
    const Case cases[] = {
        {kMajorScale, {0, 2, 4, 11, 1, 3, 5}}, // C D E F G A B
        {kMajorTriad, {0, 4, 1}},              // root, third, fifth
        {nodes({0, 6, 10}), {0, 6, 10}},       // node 6 is 6 semitones up, node 10 is 10
        {nodes({0, 3, 7}), {0, 7, 3}},         // C, Db, A
        {List(12, true), {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5}},
        {List(12, false), {}},
    };
    for (const Case& c : cases) {
        const std::vector<QRVCNode> members = mm->cNodesSortedByMidiArray(c.list);
        EXPECT_EQ(nodesOf(members), c.expected);
        // Starting below any MIDI value lets the first member pass; after that each member must
        // lie strictly above the one before.
        int lastMidi = -1;
        for (const QRVCNode& m : members) {
            EXPECT_EQ(m.root(), 0);
            EXPECT_EQ(m.circle(), 0);
            EXPECT_GT(m.midi(), lastMidi);
            lastMidi = m.midi();
        }
    }
}

TEST_F(MusicMasterNavigationTest, NodeNoteAccMembersCarryTheList)
{
    const std::vector<QRVNodeNoteAcc> notes = mm->getNodeNoteAccArraySortedByMidi(kMajorScale);
    ASSERT_EQ(notes.size(), 7u);
    const int expected[] = {0, 2, 4, 11, 1, 3, 5};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].node(), expected[i]);
        EXPECT_EQ(notes[i].root(), 0);
        EXPECT_EQ(notes[i].circle(), 0);
        // Each note keeps a copy of the whole list it was taken from, and later spelling and
        // stepping use that copy.
        EXPECT_EQ(notes[i].nodeBelongingArray, kMajorScale);
    }
    // The notes are spelled against the list they came from.
    EXPECT_EQ(notes[3].letterAndLAcc(), LetterAndLAcc("F", "natural"));
}

TEST_F(MusicMasterNavigationTest, NodeIndexInSortedList)
{
    const std::vector<QRVCNode> scale = mm->cNodesSortedByMidiArray(kMajorScale);
    // A non-member and an empty list both give 0, the same as the root's index. So a result of 0
    // alone does not show that the node is a member.
    EXPECT_EQ(mm->getNodeIndexInMidiSortedArray(0, scale), 0);
    EXPECT_EQ(mm->getNodeIndexInMidiSortedArray(11, scale), 3);
    EXPECT_EQ(mm->getNodeIndexInMidiSortedArray(5, scale), 6);
    EXPECT_EQ(mm->getNodeIndexInMidiSortedArray(7, scale), 0); // not a member
    EXPECT_EQ(mm->getNodeIndexInMidiSortedArray(3, {}), 0);
    // The first match wins.
    const std::vector<QRVCNode> twice{QRVCNode(0, 4), QRVCNode(0, 1), QRVCNode(0, 1)};
    // Node 1 appears at indexes 1 and 2, and the search stops at the first.
    EXPECT_EQ(mm->getNodeIndexInMidiSortedArray(1, twice), 1);
}

TEST_F(MusicMasterNavigationTest, StepSkipCrossesOctaves)
{
    struct Case {
        const char* what;
        int root;
        int node;
        int circle;
        int step;
        List list;
        int node2;
        int circle2;
        int midi2;
        int root2;
    };
    // The cases fit MIDI = root + semitones of the node + 12·circle. For the third above D this is
    // 2 + 4 + 60 = 66. The A-triad case starts on C# at 9 + 4 + 48 = 61 and lands on A at 9 + 0 +
    // 60 = 69. Stepping down from root 5 at circle 0 gives B at 5 + 11 = 16, with the circle held
    // at 0. A non-member start or an empty list gives the all-zero node.
    const Case cases[] = {
        {"fifth up one to the root", 0, 1, 5, 1, kMajorTriad, 0, 6, 72, 0},
        {"fifth down four to the third", 0, 1, 5, -4, kMajorTriad, 4, 4, 52, 0},
        {"B up one to C", 0, 5, 5, 1, kMajorScale, 0, 6, 72, 0},
        {"C down one to B", 0, 0, 5, -1, kMajorScale, 5, 4, 59, 0},
        {"a full octave up", 0, 0, 5, 7, kMajorScale, 0, 6, 72, 0},
        {"eight steps down", 0, 0, 5, -8, kMajorScale, 5, 3, 47, 0},
        {"zero steps", 0, 4, 5, 0, kMajorScale, 4, 5, 64, 0},
        {"third above D", 2, 0, 5, 2, kMajorScale, 4, 5, 66, 2},
        {"skip of a third in A triad", 9, 4, 4, 2, kMajorTriad, 0, 5, 69, 9},
        {"below the lowest root stays at circle 0", 5, 0, 0, -1, kMajorScale, 5, 0, 16, 5},
        {"non-member gives the bare root", 7, 6, 5, 1, kMajorScale, 0, 0, 0, 0},
        {"empty list gives the bare root", 3, 0, 5, 1, List(12, false), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRVCNode r = mm->getCNodeByStepSkipFromNode(QRVCNode(c.root, c.node, c.circle), c.step, c.list);
        EXPECT_EQ(r.node(), c.node2);
        EXPECT_EQ(r.circle(), c.circle2);
        EXPECT_EQ(r.midi(), c.midi2);
        EXPECT_EQ(r.root(), c.root2);
    }
}

TEST_F(MusicMasterNavigationTest, WalkingAScaleUpAndDownVisitsEveryMember)
{
    // Up through two octaves of D major, then back down to the start.
    const int expectedUp[] = {62, 64, 66, 67, 69, 71, 73, 74, 76, 78, 79, 81, 83, 85, 86};
    // D at circle 5: 2 + 0 + 60 = 62.
    QRVCNode n(2, 0, 5);
    // The step comes after each check, so once the fifteenth pitch is checked `n` has moved
    // fifteen times. Fifteen previous steps then lead back to the start.
    for (int midi : expectedUp) {
        EXPECT_EQ(n.midi(), midi);
        n = mm->getNextCNodeInStructure(n, kMajorScale);
    }
    for (int i = 0; i < 15; ++i)
        n = mm->getPreviousCNodeInStructure(n, kMajorScale);
    EXPECT_EQ(n.midi(), 62);
    EXPECT_EQ(n.node(), 0);
    EXPECT_EQ(n.circle(), 5);
}

TEST_F(MusicMasterNavigationTest, StructureListShorterThanTwelveDoesNotFail)
{
    const List shortList{true, true}; // nodes 0 and 1 only
    // Nodes past the end of a short list count as absent. From G (node 1) the next member is C an
    // octave up, at 72.
    const QRVCNode r = mm->getNextCNodeInStructure(QRVCNode(0, 1, 5), shortList);
    EXPECT_EQ(r.node(), 0);
    EXPECT_EQ(r.midi(), 72);
    // A start node outside the list gives the all-zero node, so its MIDI is 0.
    EXPECT_EQ(mm->getNextCNodeInStructure(QRVCNode(0, 4, 5), shortList).midi(), 0); // node 4 absent
}

TEST_F(MusicMasterNavigationTest, NodeNoteAccStepKeepsOctaveButNextPreviousDoNot)
{
    const QRVNodeNoteAcc fifth(1, 60, kMajorTriad); // G at circle 5, MIDI 67
    ASSERT_EQ(fifth.midi(), 67);

    // Stepping keeps the octave. One member up from G 67 in the triad is C 72 at circle 6. Four
    // members down passes E 64, C 60 and G 55 and lands on E 52.
    const QRVNodeNoteAcc stepped = mm->getNodeNoteAccByStepSkipFromNode(fifth, 1);
    EXPECT_EQ(stepped.node(), 0);
    EXPECT_EQ(stepped.midi(), 72);
    EXPECT_EQ(stepped.circle(), 6);
    EXPECT_EQ(stepped.nodeBelongingArray, kMajorTriad);

    const QRVNodeNoteAcc down = mm->getNodeNoteAccByStepSkipFromNode(fifth, -4);
    EXPECT_EQ(down.node(), 4);
    EXPECT_EQ(down.midi(), 52);

    // Next and previous find the neighbouring member but return it at circle 0. So C comes back as
    // MIDI 0 and E as MIDI 4, while the list copy is kept.
    const QRVNodeNoteAcc next = mm->getNextNodeNoteAccInStructure(fifth);
    EXPECT_EQ(next.node(), 0);
    EXPECT_EQ(next.circle(), 0);
    EXPECT_EQ(next.midi(), 0);
    EXPECT_EQ(next.nodeBelongingArray, kMajorTriad);

    const QRVNodeNoteAcc previous = mm->getPreviousNodeNoteAccInStructure(fifth);
    EXPECT_EQ(previous.node(), 4);
    EXPECT_EQ(previous.circle(), 0);
    EXPECT_EQ(previous.midi(), 4);

    // On another root the root is kept and spelling follows it.
    const QRVNodeNoteAcc onD(0, 62, kMajorScale);
    // Built from MIDI 62, the note has root 2. Two members up the D scale is the third, 2 + 4 + 60
    // = 66, spelled against that root.
    const QRVNodeNoteAcc third = mm->getNodeNoteAccByStepSkipFromNode(onD, 2);
    EXPECT_EQ(third.root(), 2);
    EXPECT_EQ(third.midi(), 66);
    EXPECT_EQ(third.letterAndLAcc(), LetterAndLAcc("F", "sostenido"));
}

// ---------------------------------------------------------------------------
// Guitar positions

TEST_F(MusicMasterNavigationTest, GuitarTableListsEveryPositionOnce)
{
    // One entry for each MIDI number from 52 to 97, so entry i holds pitch 52 + i.
    ASSERT_EQ(mm->midiNotesGuitarArray.size(), 46u);
    std::set<std::pair<int, int>> seen;
    for (size_t i = 0; i < mm->midiNotesGuitarArray.size(); ++i) {
        const auto& entry = mm->midiNotesGuitarArray[i];
        EXPECT_EQ(entry->midi, 52 + int(i));
        // Within an entry, positions are listed from string 1 to string 6. Starting at 0 lets
        // string 1 pass the strictly-greater check.
        int lastString = 0;
        for (const auto& t : entry->tabNotesArray) {
            EXPECT_EQ(t->midi(), entry->midi);
            EXPECT_GT(t->string, lastString); // strings 1 to 6 in order
            lastString = t->string;
            // `insert` returns false in `.second` when a (string, fret) pair has already been
            // seen, so a position listed twice fails here.
            EXPECT_TRUE(seen.insert({t->string, t->fret}).second);
        }
    }
    // Six strings times 22 frets (0 to 21) gives 132 positions, each found exactly once across the
    // 46 entries.
    EXPECT_EQ(seen.size(), 6u * 22u);
}

TEST_F(MusicMasterNavigationTest, GuitarPositionsOfWrittenPitches)
{
    struct Case {
        int midi;
        Positions expected;
    };
    // The positions imply open strings 76, 71, 67, 62, 57 and 52 for strings 1 to 6. E 76 reaches
    // string 4 at fret 14 and string 5 at fret 19, but string 6 would need fret 24, past the
    // table.
    const Case cases[] = {
        {76, {{1, 0}, {2, 5}, {3, 9}, {4, 14}, {5, 19}}},
        {64, {{4, 2}, {5, 7}, {6, 12}}},
        {52, {{6, 0}}},
        {84, {{1, 8}, {2, 13}, {3, 17}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.midi);
        EXPECT_EQ(positionsOf(mm->guitarMidiNotesArrayForMidi(c.midi)), c.expected);
    }
    // The highest entry exists in the table but the lookup never reaches it.
    EXPECT_EQ(positionsOf(mm->midiNotesGuitarArray[97 - 52]->tabNotesArray), Positions({{1, 21}}));
}

TEST_F(MusicMasterNavigationTest, GuitarLookupFoldsIntoTheNeck)
{
    struct Case {
        int midi;
        int foldedTo;
    };
    // A lookup below 52 is raised by octaves and one above 84 is lowered by octaves until it lies
    // in 52..84. For example, 0 becomes 60 after five octaves, 110 becomes 74 after three, and 97
    // becomes 73. The values 52 and 84 are kept as they are.
    const Case cases[] = {
        {40, 52}, {51, 63}, {45, 57}, {0, 60},  {-1, 59}, {52, 52},  {63, 63},
        {84, 84}, {85, 73}, {90, 78}, {97, 73}, {96, 84}, {110, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.midi);
        const auto found = mm->guitarMidiNotesArrayForMidi(c.midi);
        const auto& entry = mm->midiNotesGuitarArray[size_t(c.foldedTo - 52)]->tabNotesArray;
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found, entry);
        // In C++, `%` keeps the sign of the dividend, so -1 % 12 is -1. Adding 12 and reducing
        // again gives 11, the pitch class of the folded 59.
        EXPECT_EQ(found.front()->midi().value() % 12, ((c.midi % 12) + 12) % 12);
    }
}

TEST_F(MusicMasterNavigationTest, GuitarLookupInReplacedTableFindsNothingOutsideIt)
{
    // After `resize(3)` only the entries for 52, 53 and 54 are left. 54 is string 6, fret 2, and
    // 76 has no entry. After `clear()`, 40 folds to 52, which is gone too.
    mm->midiNotesGuitarArray.resize(3); // callers may replace the table
    EXPECT_EQ(positionsOf(mm->guitarMidiNotesArrayForMidi(54)), Positions({{6, 2}}));
    EXPECT_TRUE(mm->guitarMidiNotesArrayForMidi(76).empty());
    mm->midiNotesGuitarArray.clear();
    EXPECT_TRUE(mm->guitarMidiNotesArrayForMidi(40).empty());
}

TEST_F(MusicMasterNavigationTest, MidiOfStringAndFret)
{
    struct Case {
        int string;
        int fret;
        int midi;
    };
    // MIDI is the open-string pitch plus the fret, e.g. string 6 fret 5 is 52 + 5 = 57. Strings 0
    // and -1 are read as string 1 and string 7 as string 6, so -1/3 gives 76 + 3 = 79.
    const Case cases[] = {
        {6, 5, 57}, {0, 0, 76},  {1, 0, 76}, {2, 0, 71},  {3, 2, 69},
        {4, 0, 62}, {5, 12, 69}, {7, 0, 52}, {-1, 3, 79}, // outside the six strings: nearest real string
    };
    for (const Case& c : cases)
        EXPECT_EQ(mm->getMidiGuitarNoteByString(c.string, c.fret), c.midi) << c.string << "/" << c.fret;
}

TEST_F(MusicMasterNavigationTest, HandDistanceBetweenPositions)
{
    struct Case {
        int s1, f1, s2, f2, distance;
    };
    // The cases fit fret difference plus string difference, where neighbouring strings add
    // nothing. So 5/9 to 4/1 costs 8, and 6/12 to 3/10 costs 3 + 2 = 5. Each case is checked in
    // both orders.
    const Case cases[] = {
        {2, 5, 3, 7, 2}, // neighbouring strings cost nothing
        {1, 5, 3, 5, 2}, {4, 4, 4, 4, 0}, {1, 0, 6, 0, 5}, {5, 9, 4, 1, 8}, {6, 12, 3, 10, 5},
    };
    for (const Case& c : cases) {
        const QRVGuitarTabNote a(c.s1, c.f1), b(c.s2, c.f2);
        EXPECT_EQ(mm->distanceBetweenGuitarTabNote(a, b), c.distance);
        EXPECT_EQ(mm->distanceBetweenGuitarTabNote(b, a), c.distance);
    }
}

// ---------------------------------------------------------------------------
// Names

TEST_F(MusicMasterNavigationTest, AbbreviatedNames)
{
    struct Case {
        QString name;
        QString shortName;
        QString ultraName;
    };
    // The second argument chooses the shorter of the two forms. Trailing spaces in the results are
    // kept. A lower-case name that matches no case-sensitive pattern comes back unchanged, and an
    // empty name gives an empty result.
    const Case cases[] = {
        {"Altered Dominant Scale", "Alt. Dom. ", "Alt Dom "},
        {"Major Blues Scale", "Maj.Blues ", "MBlues "},
        {"Major Scale", "Maj ", "Maj "},
        {"Altered Dominant dim7", "AltDomo7", "ADo7"},
        {"Mixolydian b9 b13", "Mixo.b9b13", "Mixb9b13"},
        {"Locrian n9 Scale", "Loc.n9 ", "Loc9 "},
        {"Locrian n13", "Loc.n13", "Loc13"},
        {"Harmonic Minor Scale", "Har. min ", "Har min "},
        {"Melodic Minor", "Mel. min", "Mel min"},
        {"Whole Tone Scale", "W.T.", "WT"},
        {"HexaTonic  Augmented", "Hex.Aug", "HexAug"},
        {"HexaTonic B", "Hex.B", "HexB"},
        {"Hexatonic", "Hex.", "Hex"},
        {"Lydian b7", "Lydianb7", "Lydb7"},
        {"Dorian b2", "Dor.b2", "Dorb2"},
        {"Phrygian Dominant", "Phrygian Dom.", "Phr Dom"},
        {"Aeolian Ionian Diminished", "Aeolian Ionian Dim.", "Aeo Ion Dim"},
        {"major scale", "major scale", "major scale"}, // case-sensitive
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mm->abbreviateName(c.name, false), c.shortName);
        EXPECT_EQ(mm->abbreviateName(c.name, true), c.ultraName);
    }
}
