/*
 * Tests how the shared music service spells and names pitches. It covers letters and the five
 * accidental words in their long, plain and notation-font forms, mapping between nodes and MIDI,
 * placing a root near a pitch, and interval and tension strings. It also covers the tension and
 * lower-spelling rules inside a node list, inversions, and interval weights. The fixture resets
 * the shared settings and service and sets a C major key. `setKey` and some tests then change the
 * settings object `mm` holds, and TearDown's reset keeps those changes out of the next test.
 */
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using List = std::vector<bool>;

// The result is indexed by node; node n lies 7·n mod 12 semitones above the root.
List nodes(std::initializer_list<int> members)
{
    return testenv::nodeList(members);
}

// The five accidental words, from double flat to double sharp. `AccidentalFormsConvertBothWays`
// shows they match indexes -2 to 2.
const QString kDF = "doblebemol", kF = "bemol", kN = "natural", kS = "sostenido", kDS = "doblesostenido";

class MusicMasterTest : public testing::Test {
protected:
    void SetUp() override
    {
        QRVGlobalMMSettings::resetShared();
        QRVMusicMaster::resetShared();
        mm = QRVMusicMaster::sharedMusicMaster();
        setKey(0, 0, false); // C major: flats
    }
    // The next test (or the next use after this one) makes the shared
    // spelling settings and service anew, not with this test's key.
    void TearDown() override
    {
        QRVGlobalMMSettings::resetShared();
        QRVMusicMaster::resetShared();
    }
    // Writes the key straight into the settings `mm` holds, so it affects every later call in the
    // same test.
    void setKey(int root, int acc, bool minor) { mm->gMMs->curKeySM = QRVMapKeySharpsMinor(root, acc, minor); }

    std::shared_ptr<QRVMusicMaster> mm;
};

} // namespace

TEST_F(MusicMasterTest, SharedInstanceTakesSharedSettings)
{
    // Each call returns the same instance until a reset, and that instance holds the shared
    // settings object itself, not a separate one.
    EXPECT_EQ(mm, QRVMusicMaster::sharedMusicMaster());
    EXPECT_EQ(mm->gMMs, QRVGlobalMMSettings::sharedGlobalMMSettings());
    EXPECT_EQ(mm->halfWholeArray[1], "H");
    EXPECT_EQ(mm->halfWholeArray[2], "W");
}

// An empty `rootPair` gives no spelling for the root. A given one can change the letter, as the
// cases show.
struct SpellCase {
    int node;
    int root;
    bool sharps;
    bool lower;
    LetterAndLAcc rootPair;
    LetterAndLAcc expected;
};

TEST_F(MusicMasterTest, NodeToLetterAndLAccFollowsIntervalAndPitch)
{
    // Over root 1, node 0 is C# on the sharp, lower side and Db otherwise. Node 3 over C is A
    // natural when lower and Bbb when not. The MIDI root 61 is read as 1, so node 6 (six semitones
    // up) over C# is F##.
    const SpellCase cases[] = {
        {0, 1, true, true, {}, {"C", kS}},
        {0, 1, false, false, {}, {"D", kF}},
        {3, 0, false, true, {}, {"A", kN}},
        {3, 0, false, false, {}, {"B", kDF}},
        {4, 1, true, true, {"D", kF}, {"F", kN}},
        {4, 1, true, true, {"D", kDF}, {"E", kS}}, // a double accidental root takes the table letter
        {1, 11, false, true, {}, {"F", kS}},
        {1, 11, false, true, {"C", kN}, {"G", kF}},
        {9, 2, true, true, {}, {"E", kS}},
        {9, 2, true, false, {}, {"F", kN}},
        {6, 61, true, true, {}, {"F", kDS}}, // MIDI root reduced; F## over C#
        {7, 0, false, false, {}, {"D", kF}},
        {4, 0, true, true, {"Q", kN}, {"E", kN}}, // unknown root letter counts as C
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "node " << c.node << " root " << c.root << " sharps " << c.sharps
                                        << " lower " << c.lower << " rootLetter " << c.rootPair.first.toStdString());
        EXPECT_EQ(mm->nodeToLetterAndLAcc(c.node, c.root, c.sharps, c.lower, c.rootPair), c.expected);
    }
}

TEST_F(MusicMasterTest, LetterAndMidiToLAccWalksPastDoubleAccidentals)
{
    // If the letter would need more than a double accidental, the letter moves step by step. From
    // C, reaching 6 would take D four sharps, so E## is used. "Z" counts as C, and 4 then becomes
    // D##. 62 is read mod 12 as 2.
    const struct {
        QString letter;
        int midi;
        LetterAndLAcc expected;
    } cases[] = {
        {"B", 0, {"B", kS}},   {"C", 11, {"C", kF}}, {"C", 6, {"E", kDS}},
        {"C", 62, {"C", kDS}}, {"F", 1, {"D", kF}}, // F to C# is -4: walk down past E (-3) to D
        {"Z", 4, {"D", kDS}},                       // not a letter: counts as C
        {"G", 7, {"G", kN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter.toStdString() + " " + std::to_string(c.midi));
        EXPECT_EQ(mm->letterAndMidiToLAcc(c.letter, c.midi), c.expected);
    }
}

TEST_F(MusicMasterTest, SimplifyAccidentals)
{
    // The third flag turns B#, E#, Cb and Fb into the neighbouring naturals. The fourth reduces
    // doubles: E## becomes F#, Cbb becomes Bb, and D double flat becomes C. With both flags off,
    // E## stays. An unknown letter and accidental give C natural.
    const struct {
        QString letter;
        QString acc;
        bool eSharp;
        bool naturals;
        LetterAndLAcc expected;
    } cases[] = {
        {"E", kDS, false, true, {"F", kS}}, {"E", kDS, false, false, {"E", kDS}}, {"B", kS, true, false, {"C", kN}},
        {"E", kS, true, false, {"F", kN}},  {"B", kS, false, true, {"B", kS}},    {"C", kF, true, false, {"B", kN}},
        {"F", kF, true, false, {"E", kN}},  {"C", kDS, false, true, {"D", kN}},   {"B", kDS, false, true, {"C", kS}},
        {"D", kDF, false, true, {"C", kN}}, {"C", kDF, false, true, {"B", kF}},   {"F", kDF, false, true, {"E", kF}},
        {"G", kF, true, true, {"G", kF}},   {"?", "odd", true, true, {"C", kN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.letter + " " + c.acc).toStdString());
        EXPECT_EQ(mm->simplifyAccForLetterAndLAcc(c.letter, c.acc, c.eSharp, c.naturals), c.expected);
    }
    // The string form applies the same reductions to a letter written with its accidental.
    EXPECT_EQ(mm->simplifyAccForNoteLetterSAcc("Ex", false, true, false), "F#");
    EXPECT_EQ(mm->simplifyAccForNoteLetterSAcc("Cbb", false, true, false), "Bb");
    EXPECT_EQ(mm->simplifyAccForNoteLetterSAcc(QString("B") + QChar(0xF023), true, false, true), "C");
    EXPECT_EQ(mm->simplifyAccForNoteLetterSAcc(QString("F") + QChar(0xF0BA), false, true, true),
              QString("E") + QChar(0xF062));
}

TEST_F(MusicMasterTest, AccidentalFormsConvertBothWays)
{
    // The arrays run in parallel: entry i is the accidental with index i - 2, in long, plain and
    // notation-font form. The natural is empty in both short forms.
    const QString longs[] = {kDF, kF, kN, kS, kDS};
    const QString plain[] = {"bb", "b", "", "#", "x"};
    const QString opus[] = {QString(QChar(0xF0BA)), QString(QChar(0xF062)), "", QString(QChar(0xF023)),
                            QString(QChar(0xF0C0))};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(mm->indexToLAcc(i - 2), longs[i]);
        EXPECT_EQ(mm->lAccToIndex(longs[i]), i - 2);
        EXPECT_EQ(mm->accLToS(longs[i], false, false), plain[i]);
        EXPECT_EQ(mm->accLToS(longs[i], true, false), opus[i]);
        EXPECT_EQ(mm->accSToL(plain[i], false), longs[i]);
        EXPECT_EQ(mm->accSToL(opus[i], true), longs[i]);
    }
    // An index outside -2..2, or an unknown word or sign, falls back to natural, which is index 0.
    EXPECT_EQ(mm->indexToLAcc(3), kN);
    EXPECT_EQ(mm->lAccToIndex("sharp"), 0);
    EXPECT_EQ(mm->accSToL("?", false), kN);
    // Naturals: the chord font's sign in plain form, U+F0AE in the notation font.
    EXPECT_EQ(mm->accLToS(kN, false, true), QString(QChar(0x00AA)));
    // The last flag gives the natural a written sign. Without it, the natural stays empty even in
    // the notation-font form.
    EXPECT_EQ(mm->accLToS(kN, true, true), QString(QChar(0xF0AE)));
    EXPECT_EQ(mm->accLToSOpus(kN, true), QString(QChar(0xF0AE)));
    EXPECT_EQ(mm->accLToS(kN, true, false), "");
    EXPECT_EQ(mm->accLToS("odd", false, true), "");
    EXPECT_EQ(mm->accSToL(QString(QChar(0x00AA)), false), kN);
    EXPECT_EQ(mm->accSToL(QString(QChar(0xF06E)), true), kN);
    // Letter followed by the plain accidental. An unknown accidental leaves the bare letter.
    EXPECT_EQ(mm->lLAccToLSAcc({"E", kF}), "Eb");
    EXPECT_EQ(mm->lLAccToLSAcc({"E", "?"}), "E");
}

TEST_F(MusicMasterTest, LettersLinesAndNames)
{
    // Letters wrap in both directions between B and C.
    EXPECT_EQ(mm->previousLetter("C"), "B");
    EXPECT_EQ(mm->nextLetter("B"), "C");
    EXPECT_EQ(mm->nextLetter("E"), "F");
    EXPECT_EQ(mm->noteMod12ByLine(-1), 11);
    EXPECT_EQ(mm->noteMod12ByLine(9), 4);
    EXPECT_EQ(mm->staffLineByNaturalNoteNumber(65), 3);
    EXPECT_EQ(mm->staffLineByNaturalNoteNumber(61), 0);
    EXPECT_EQ(mm->noteLetterNumber("A"), 5);
    EXPECT_EQ(mm->letterToStaffLineMode7("x"), 0);
    EXPECT_EQ(mm->intervalToLetter(3, 1), "F");
    EXPECT_EQ(mm->splitNoteLetterSAcc("Ebb"), std::make_pair(QString("E"), QString("bb")));
    EXPECT_TRUE(mm->isNoteAccEmpty("E"));
    EXPECT_FALSE(mm->isNoteAccEmpty("E#"));

    const struct {
        QString name;
        int pc;
    } pcs[] = {{"Cb", 11}, {"B#", 0}, {"Ex", 6}, {"Abb", 7}, {"?#", 1}, {"F", 5}};
    // Results wrap mod 12: Cb is 11, B# is 0, and Abb is 9 - 2 = 7. An unknown letter counts as C,
    // so "?#" is 1.
    for (const auto& c : pcs)
        EXPECT_EQ(mm->letterWithSAccToNoteMod12(c.name, false), c.pc) << c.name.toStdString();
    EXPECT_EQ(mm->letterWithSAccToNoteMod12(QString("D") + QChar(0xF062), true), 1);
}

TEST_F(MusicMasterTest, RootsAndKeyNames)
{
    // MIDI roots are read mod 12. 61 is C with a sharp on the sharp side and D with a flat
    // otherwise, and 70 is Bb.
    EXPECT_EQ(mm->midiRootToLetter(61, true), "C");
    EXPECT_EQ(mm->midiRootToLetter(61, false), "D");
    EXPECT_EQ(mm->midiRootToLAcc(61, true), kS);
    EXPECT_EQ(mm->midiRootToLAcc(70, false), kF);
    EXPECT_EQ(mm->rootToSAcc(8, true), "G#");
    EXPECT_EQ(mm->rootToSAcc(8, false), "Ab");
    EXPECT_EQ(mm->nodeToLetterWithSAcc(3, 0, false, false, false), "Bbb");
    EXPECT_EQ(mm->nodeToLetterWithSAcc(6, 0, true, true, true), QString("F") + QChar(0xF023));

    EXPECT_EQ(mm->simpleNoteLSAcc(10, false, true, false), QString(QChar(0x00FE)) + "b");
    EXPECT_EQ(mm->simpleNoteLSAcc(10, false, true, true), "Bb");
    EXPECT_EQ(mm->simpleNoteLSAcc(6, true, false, false), "F#");
    // With a minor key on root 6, the key's accidental chooses the name: -1 gives gb and 1 gives
    // f#. An argument of false gives the capital form.
    setKey(6, -1, true);
    EXPECT_EQ(mm->simpleMapLSAcc(true), "gb");
    setKey(6, 1, true);
    EXPECT_EQ(mm->simpleMapLSAcc(true), "f#");
    EXPECT_EQ(mm->simpleMapLSAcc(false), "F#");
    EXPECT_TRUE(mm->bestEnharmonicForKeyIsSharp(64, false));
    EXPECT_FALSE(mm->bestEnharmonicForKeyIsSharp(61, false));
    // In C, 61 takes the sharp name only when the second argument is true.
    EXPECT_TRUE(mm->bestEnharmonicForKeyIsSharp(61, true));
}

TEST_F(MusicMasterTest, Enharmonics)
{
    using V = std::vector<QString>;
    // Each result lists three spellings of the same pitch class. "H" is not a note letter, so it
    // gives an empty list.
    EXPECT_EQ(mm->enharmonics("C#"), (V{"Db", "C#", "Bx"}));
    EXPECT_EQ(mm->enharmonics("C"), (V{"C", "Dbb", "B#"}));
    EXPECT_EQ(mm->enharmonics("Ebb"), (V{"D", "Ebb", "Cx"}));
    EXPECT_EQ(mm->enharmonics("Cb"), (V{"B", "Cb", "Ax"}));
    EXPECT_TRUE(mm->enharmonics("H").empty());
}

TEST_F(MusicMasterTest, NodesAndMidi)
{
    // Indexing `nodesInSemitoneOrder` by the node of each semitone gives that semitone back, so it
    // undoes `midiToNode`.
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(mm->nodesInSemitoneOrder[size_t(mm->midiToNode(60 + s, 60))], s);
    // The distance from the root is taken mod 12. 61 over 0 is 1 semitone, which is node 7 (49 mod
    // 12 = 1). 5 over 7 is -2, or 10, which is node 10.
    EXPECT_EQ(mm->midiToNode(61, 0), 7);
    EXPECT_EQ(mm->midiToNode(5, 7), 10);
    EXPECT_EQ(mm->nodeToNoteNumberMod12(4, 10), 2);
    // Node 13 reads as node 1 (7 semitones) but adds an octave in MIDI: 60 + 7 + 12 = 79. With no
    // root given the result starts from 0.
    EXPECT_EQ(mm->nodeToNoteNumberMod12(13), 7);
    EXPECT_EQ(mm->nodeToMidi(13, 60), 79);
    EXPECT_EQ(mm->nodeToMidi(4), 4);
}

TEST_F(MusicMasterTest, MidiPlacement)
{
    // The nearest root pitch wins. 64 is 4 above 60 and 8 below 72, so 60 is chosen. 66 is 6 from
    // each, so the tie goes to 72 unless the lower one is preferred. A candidate outside min..max
    // is dropped. In the last case root 14 reads as 2, 38 lies below 39, and so 50 is chosen.
    const struct {
        int midi, root, maxMidi, minMidi;
        bool preferLower;
        int expected;
    } cases[] = {
        {64, 0, 127, 0, false, 60},  {66, 0, 127, 0, false, 72},
        {66, 0, 127, 0, true, 60},   {66, 0, 70, 0, false, 60}, // the upper one lies above the range
        {62, 0, 127, 61, false, 72},                            // the lower one lies below the range
        {60, 0, 127, 0, false, 60},  {39, 14, 53, 39, true, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mm->closestRootToMidi(c.midi, c.root, c.maxMidi, c.minMidi, c.preferLower), c.expected)
            << c.midi << " " << c.root;
    // Both searches include the note itself: D at or below 70 is 62, and 62 counts for itself.
    // Pitch 12 reads as C, so 60 counts for itself.
    EXPECT_EQ(mm->highestMidiKeyBelowNote(70, 2), 62);
    EXPECT_EQ(mm->highestMidiKeyBelowNote(62, 2), 62);
    EXPECT_EQ(mm->lowestMidiKeyAboveNote(61, 0), 72);
    EXPECT_EQ(mm->lowestMidiKeyAboveNote(60, 12), 60);
}

// ---- intervals, chord tones and structures ----

TEST_F(MusicMasterTest, IntervalStrings)
{
    // `steps` is the zero-based distance in letters. "#4" is node 6, three letters up. "x1" is
    // node 2, two semitones above the root, and "bb1" is node 10.
    const struct {
        QString s;
        int node;
        int steps;
    } cases[] = {
        {"1", 0, 0},  {"5", 1, 4},    {"#4", 6, 3},  {"b3", 9, 2}, {"bb7", 3, 6},
        {"x1", 2, 0}, {"bb1", 10, 0}, {"#6", 10, 5}, {"x7", 7, 6}, {"bb3", 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mm->intervalStringToNode(c.s), c.node) << c.s.toStdString();
        EXPECT_EQ(mm->degreesToRelativeLineNumber(c.s), c.steps) << c.s.toStdString();
    }
    // "13" lies past the table and gives 0; it is not folded to 6.
    EXPECT_EQ(mm->degreesToRelativeLineNumber("13"), 0);
    // The letter is counted by interval steps from the given letter: a third above B is D. An
    // unknown letter counts as C, so a seventh lands on B.
    EXPECT_EQ(mm->intervalStringToLetter("B", "b3"), "D");
    EXPECT_EQ(mm->intervalStringToLetter("?", "x7"), "B");

    // Given the root spelling Db, b3 is Fb. Without one, root 1 on the sharp side is C# and its b3
    // is E.
    EXPECT_EQ(mm->intervalStringToLetterAndAcc("b3", 1, true, {"D", kF}), LetterAndLAcc("F", kF));
    EXPECT_EQ(mm->intervalStringToLetterAndAcc("b3", 1, true, {}), LetterAndLAcc("E", kN));
    EXPECT_EQ(mm->intervalStringToLetterAndAcc("#6", 0, false, {}), LetterAndLAcc("A", kS));

    // A pitch below the root is folded above it, so 50 under 60 is the 2. The flag chooses between
    // the flat and the sharp name.
    EXPECT_EQ(mm->midiToIntervalString(61, 60, true), "b2");
    EXPECT_EQ(mm->midiToIntervalString(61, 60, false), "#1");
    EXPECT_EQ(mm->midiToIntervalString(50, 60, true), "2");
    EXPECT_EQ(mm->midiToIntervalString(70, 60, false), "#6");
    // Read as semitones, the cases fit naming (second - first) mod 12. 11 to 2 is 3, a minor
    // third. 2 to 11 is 9, a major sixth. 0 to 1 is 1, which is `halfWholeArray[1]`.
    EXPECT_EQ(mm->getHalfWholeString(11, 2), "m3");
    EXPECT_EQ(mm->getHalfWholeString(2, 11), "M6");
    EXPECT_EQ(mm->getHalfWholeString(0, 1), "H");

    EXPECT_EQ(mm->degreesIndex("#6"), 17);
    EXPECT_EQ(mm->degreesIndex("bb7"), 14);
    // Names these tables do not know give index 0.
    EXPECT_EQ(mm->degreesIndex("9"), 0);
    EXPECT_EQ(mm->chordToneTensionIndex("#11"), 20);
    EXPECT_EQ(mm->chordToneTensionIndex("#6"), 23);
    EXPECT_EQ(mm->chordToneTensionIndex("x"), 0);

    // The lower spelling of "3" follows the key: off in C and on in G (root 7).
    EXPECT_FALSE(mm->isIntervalStringLowerSpelling("3")); // C major: flats
    setKey(7, 0, false);
    EXPECT_TRUE(mm->isIntervalStringLowerSpelling("3"));
    EXPECT_FALSE(mm->isIntervalStringLowerSpelling("#4"));
}

TEST_F(MusicMasterTest, NodeNames)
{
    // The first flag picks the sharp-side name, so node 9 is b3 or #2. The last flag writes the
    // flat in the notation-font form from `AccidentalFormsConvertBothWays`.
    EXPECT_EQ(mm->nodeToIntervalWithSAcc(9, false, false), "b3");
    EXPECT_EQ(mm->nodeToIntervalWithSAcc(9, true, false), "#2");
    EXPECT_EQ(mm->nodeToIntervalWithSAcc(3, false, false), "bb7");
    EXPECT_EQ(mm->nodeToIntervalWithSAcc(6, true, false), "#4");
    EXPECT_EQ(mm->nodeToIntervalWithSAcc(1, true, false), "5");
    EXPECT_EQ(mm->nodeToIntervalWithSAcc(8, false, true), QString(QChar(0xF062)) + "6");
    // Nodes outside the triad are named as extensions: 7 is b9, 6 is #11 and 3 is 13. With the
    // third flag set, node 8 is b13 or #5 depending on the second.
    EXPECT_EQ(mm->nodeToChordToneTensionWithSAcc(7, true, false, false), "b9");
    EXPECT_EQ(mm->nodeToChordToneTensionWithSAcc(6, true, false, false), "#11");
    EXPECT_EQ(mm->nodeToChordToneTensionWithSAcc(3, true, false, false), "13");
    EXPECT_EQ(mm->nodeToChordToneTensionWithSAcc(9, true, false, false), "#9");
    EXPECT_EQ(mm->nodeToChordToneTensionWithSAcc(8, true, true, false), "b13");
    EXPECT_EQ(mm->nodeToChordToneTensionWithSAcc(8, false, true, false), "#5");
    // The second flag chooses the extension number 9 over the simple degree 2.
    EXPECT_EQ(mm->nodeToChordToneTension(2, true, true), 9);
    EXPECT_EQ(mm->nodeToChordToneTension(2, false, true), 2);
}

struct TensionCase {
    const char* name;
    List list;
    int node;
    bool tension;
};

TEST_F(MusicMasterTest, TensionRule)
{
    // Members that complete a recognised chord shape count as chord tones. These shapes include
    // the seventh, the sixth, dim7, augmented, add9 and sus. The same nodes added over a seventh
    // count as tensions. A node outside the list is never a tension. Over dim7, node 3 counts as a
    // tension only with 11 present and b6 absent.
    const TensionCase cases[] = {
        {"dom7 root", nodes({0, 1, 4, 10}), 0, false},
        {"dom7 fifth", nodes({0, 1, 4, 10}), 1, false},
        {"dom7 third", nodes({0, 1, 4, 10}), 4, false},
        {"dom7 seventh", nodes({0, 1, 4, 10}), 10, false},
        {"dom7#9", nodes({0, 1, 4, 10, 9}), 9, true},
        {"dom7 9", nodes({0, 1, 4, 10, 2}), 2, true},
        {"dom7b9", nodes({0, 1, 4, 10, 7}), 7, true},
        {"non-member", nodes({0, 1, 4, 10}), 7, false},
        {"6 chord", nodes({0, 1, 4, 3}), 3, false},
        {"13 chord", nodes({0, 1, 4, 10, 3}), 3, true},
        {"dim7 bb7", nodes({0, 9, 6, 3}), 3, false},
        {"dim7 b5", nodes({0, 9, 6, 3}), 6, false},
        {"dim7 b3", nodes({0, 9, 6, 3}), 9, false},
        {"aug #5", nodes({0, 4, 8}), 8, false},
        {"add9", nodes({0, 1, 2, 4}), 2, false},
        {"minor add9", nodes({0, 1, 2, 9}), 2, false},
        {"maj9", nodes({0, 1, 2, 4, 5}), 2, true},
        {"sus4", nodes({0, 1, 11}), 11, false},
        {"sus2", nodes({0, 1, 2}), 2, false},
        {"11 with third", nodes({0, 1, 4, 10, 11}), 11, true},
        {"lydian #11", nodes({0, 1, 2, 3, 4, 5, 6}), 6, true},
        {"maj7", nodes({0, 1, 4, 5}), 5, false},
        {"dim7 with major seventh", nodes({0, 9, 6, 3, 5}), 5, true}, // major seventh over the diminished seventh
        {"7#5", nodes({0, 4, 8, 10}), 8, false},
        {"m7b5 b5", nodes({0, 9, 6, 10}), 6, false},
        {"7b5 with fifth", nodes({0, 1, 4, 6, 10}), 6, true},
        {"b6 over fifth", nodes({0, 1, 4, 8}), 8, true},
        {"m6 over dim", nodes({0, 9, 6, 3, 11}), 3, false},
        {"dim7 11 without b6", nodes({0, 9, 6, 3, 10, 11}), 3, true},
        {"dim 11 with b6", nodes({0, 9, 6, 3, 10, 11, 8}), 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mm->nodeInStructureIsTension(c.node, c.list), c.tension) << c.name;

    // With a chord list: members outside the chord are the tensions.
    const List scale = nodes({0, 1, 2, 3, 4, 5, 11});
    const List chord = nodes({0, 1, 4, 5});
    EXPECT_TRUE(mm->nodeInStructureIsTension(2, scale, chord));
    EXPECT_FALSE(mm->nodeInStructureIsTension(5, scale, chord));
    EXPECT_FALSE(mm->nodeInStructureIsTension(6, scale, chord));
    // With an empty chord list, node 2 in a sus2 list is not a tension.
    EXPECT_EQ(mm->nodeInStructureIsTension(2, nodes({0, 1, 2}), List{}), false);
}

struct LowerCase {
    const char* name;
    List list;
    int node;
    bool sharpsKey;
    bool override6;
    bool lower;
};

TEST_F(MusicMasterTest, LowerSpellingRule)
{
    // `sharpsKey` chooses G (7) or C (0). Among non-members, the tritone follows the key while
    // nodes 8 and 9 stay on the upper spelling.
    const LowerCase cases[] = {
        {"dim7 node 3 upper", nodes({0, 9, 6, 3}), 3, false, false, false},
        {"half-dim 6th lower", nodes({0, 9, 6, 3, 10}), 3, false, false, true},
        {"major 6 lower", nodes({0, 1, 4, 3}), 3, false, false, true},
        {"dim7 b5 upper", nodes({0, 9, 6, 3}), 6, true, false, false},
        {"#11 over fifth", nodes({0, 1, 4, 6}), 6, false, false, true},
        {"aug #5", nodes({0, 4, 8}), 8, false, false, true},
        {"aug b6 override", nodes({0, 4, 8}), 8, false, true, false},
        {"b6 over fifth", nodes({0, 1, 4, 8}), 8, true, false, false},
        {"#9 beside third", nodes({0, 1, 4, 10, 9}), 9, false, false, true},
        {"minor third", nodes({0, 1, 9}), 9, true, false, false},
        {"third in flats", nodes({0, 1, 4}), 4, false, false, false},
        {"third in add9", nodes({0, 1, 2, 4}), 4, false, false, true},
        {"non-member tritone follows key", nodes({0, 1, 4}), 6, true, false, true},
        {"non-member tritone follows key (flats)", nodes({0, 1, 4}), 6, false, false, false},
        {"non-member 8 upper", nodes({0, 1, 4}), 8, true, false, false},
        {"non-member 9 upper", nodes({0, 1, 4}), 9, true, false, false},
        {"other follows key", nodes({0, 1, 4, 10}), 10, true, false, true},
    };
    for (const auto& c : cases) {
        setKey(c.sharpsKey ? 7 : 0, 0, false);
        // Set in every case, because the settings object stays the same across the loop and would
        // carry the last case's value.
        mm->gMMs->overrideFlat6WithSharp5 = c.override6;
        EXPECT_EQ(mm->nodeInStructureIsLowerAcc(c.node, c.list, false, 0), c.lower) << c.name;
    }
}

TEST_F(MusicMasterTest, StructureNoteNames)
{
    // Diminished seventh and augmented triad as in the text books.
    EXPECT_EQ(mm->nodeInStructureToSAccCTTension(3, nodes({0, 9, 6, 3}), false, 0, false, false), "bb7");
    // Over dim7, node 6 is the b5, while the augmented triad's node 8 is #5 unless the override
    // flag asks for b6.
    EXPECT_EQ(mm->nodeInStructureToSAccCTTension(6, nodes({0, 9, 6, 3}), false, 0, false, false), "b5");
    EXPECT_EQ(mm->nodeInStructureToSAccInterval(8, nodes({0, 4, 8}), false, 0, false), "#5");
    mm->gMMs->overrideFlat6WithSharp5 = true;
    EXPECT_EQ(mm->nodeInStructureToSAccInterval(8, nodes({0, 4, 8}), false, 0, false), "b6");
    mm->gMMs->overrideFlat6WithSharp5 = false;
    // The fifth argument puts "T" before tensions only; a chord tone such as the third stays
    // plain.
    EXPECT_EQ(mm->nodeInStructureToSAccCTTension(9, nodes({0, 1, 4, 10, 9}), false, 0, true, false), "T#9");
    EXPECT_EQ(mm->nodeInStructureToSAccCTTension(9, nodes({0, 1, 4, 10, 9}), false, 0, false, false), "#9");
    EXPECT_EQ(mm->nodeInStructureToSAccCTTension(4, nodes({0, 1, 4, 10, 9}), false, 0, true, false), "3");
    // With a separate chord list, scale member 2 outside the chord is a tension named 9. Member 11
    // gets its bare name "11" when the T flag is off.
    EXPECT_EQ(
        mm->nodeInStructureToSAccCTTension(2, nodes({0, 1, 2, 4, 5, 11}), nodes({0, 1, 4, 5}), false, 0, true, false),
        "T9");
    EXPECT_EQ(
        mm->nodeInStructureToSAccCTTension(11, nodes({0, 1, 2, 4, 5, 11}), nodes({0, 1, 4, 5}), false, 0, false, false),
        "11");
}

TEST_F(MusicMasterTest, InversionReRootsNodeAndRoot)
{
    // C major over its third: list relative to E, the root at node 8.
    EXPECT_EQ(mm->realNodoRootIfInversion(0, 4, true, 8), std::make_pair(4, 0));
    // The list is relative to E. Node 8 over E is 4 + 56 ≡ 0, which is C, so node 0 (E) becomes
    // node 4 over root 0 and node 9 (G) becomes node 1. With the inversion flag off, node and root
    // come back as given.
    EXPECT_EQ(mm->realNodoRootIfInversion(9, 4, true, 8), std::make_pair(1, 0));
    EXPECT_EQ(mm->realNodoRootIfInversion(5, 4, false, 8), std::make_pair(5, 4));
    const List overE = nodes({0, 8, 9});
    // 8 is taken from every member mod 12: 0 becomes 4, 8 becomes 0 and 9 becomes 1, giving the C
    // triad.
    EXPECT_EQ(mm->shiftNodeBelongingArray(overE, 8), nodes({0, 1, 4}));
    EXPECT_EQ(mm->nodeInStructureToNoteSAcc(0, 4, true, 8, false, overE, false), "E");
    EXPECT_EQ(mm->nodeInStructureToNoteSAcc(8, 4, true, 8, false, overE, false), "C");
    EXPECT_EQ(mm->nodeInStructureToNoteSAcc(9, 4, true, 8, false, overE, false), "G");
    EXPECT_EQ(mm->midiToSAcc(67, 4, false, overE, true, 8), "G");
    // 63 is node 9 over C. It is spelled Eb unless node 4, the major third, is also a member; then
    // it is spelled D#.
    EXPECT_EQ(mm->midiToLetterAndLAcc(63, 0, false, nodes({0, 9, 1}), false, 0), LetterAndLAcc("E", kF));
    EXPECT_EQ(mm->midiToLetterAndLAcc(63, 0, false, nodes({0, 9, 4, 1}), false, 0), LetterAndLAcc("D", kS));
}

TEST_F(MusicMasterTest, StructureToNoteSAccArraySimplifiesNonMembers)
{
    using V = std::vector<QString>;
    const List dom7 = nodes({0, 1, 4, 10});
    // The result is indexed by node. Non-members get one-accidental names, and the tritone is Gb
    // in C but F# in G.
    EXPECT_EQ(mm->structureToNoteSAccArray(0, false, dom7, false, 0, false, false, false),
              (V{"C", "G", "D", "A", "E", "B", "Gb", "Db", "Ab", "Eb", "Bb", "F"}));
    setKey(7, 0, false); // a sharp key: tritone and sixth take the lower spelling
    EXPECT_EQ(mm->structureToNoteSAccArray(0, false, dom7, false, 0, false, false, false),
              (V{"C", "G", "D", "A", "E", "B", "F#", "Db", "Ab", "Eb", "Bb", "F"}));
    // Members keep their double accidentals unless simplification is asked.
    const List dim7 = nodes({0, 9, 6, 3});
    // Root 1 on the sharp side gives C# E G Bb. Over B (root 11) the seventh is Ab, and over Gb it
    // is Fbb unless the sixth argument simplifies it to Eb.
    const V dimNames = mm->structureToNoteSAccArray(1, true, dim7, false, 0, false, false, false);
    EXPECT_EQ(dimNames[0], "C#");
    EXPECT_EQ(dimNames[9], "E");
    EXPECT_EQ(dimNames[6], "G");
    EXPECT_EQ(dimNames[3], "Bb");
    const V flatDim = mm->structureToNoteSAccArray(11, false, dim7, false, 0, false, false, false);
    EXPECT_EQ(flatDim[3], "Ab"); // B D F Ab
    const V gbDim = mm->structureToNoteSAccArray(6, false, dim7, false, 0, false, false, false);
    EXPECT_EQ(gbDim[3], "Fbb");
    EXPECT_EQ(mm->structureToNoteSAccArray(6, false, dim7, false, 0, true, false, false)[3], "Eb");
}

TEST_F(MusicMasterTest, StructureToIntervalsArray)
{
    using V = std::vector<QString>;
    const List d7s9 = nodes({0, 1, 4, 10, 9});
    // Node 9 beside the major third is named #2, or T#9 when the tension and T flags are set.
    // Non-members keep plain interval names.
    EXPECT_EQ(mm->structureToIntervalsArray(false, d7s9, {}, false, 0, false, false),
              (V{"1", "5", "2", "bb7", "3", "7", "b5", "b2", "b6", "#2", "b7", "4"}));
    EXPECT_EQ(mm->structureToIntervalsArray(true, d7s9, {}, false, 0, true, false),
              (V{"1", "5", "2", "bb7", "3", "7", "b5", "b2", "b6", "T#9", "b7", "4"}));
    const List scale = nodes({0, 1, 2, 3, 4, 10, 11});
    // With the chord given, scale members outside it take extension names: node 2 is 9, node 3 is
    // 13 and node 11 is 11. Node 9 lies outside the scale and stays b3.
    const V withChord = mm->structureToIntervalsArray(true, scale, nodes({0, 1, 4, 10}), false, 0, false, false);
    EXPECT_EQ(withChord, (V{"1", "5", "9", "13", "3", "7", "b5", "b2", "b6", "b3", "b7", "11"}));
}

TEST_F(MusicMasterTest, IntervalWeights)
{
    const List major = nodes({0, 1, 4});
    // Looking a weight up by node or by interval name gives the same value: node 1 and "P5" are
    // both 2 over the major triad.
    EXPECT_EQ(mm->intervalWeight(1, major), 2);
    EXPECT_EQ(mm->intervalWeight(3, major), 2);
    EXPECT_EQ(mm->intervalWeight(4, major), 2);
    EXPECT_EQ(mm->intervalWeight(0, major), 6);
    EXPECT_EQ(mm->intervalWeight(6, nodes({0, 6})), 2);
    EXPECT_EQ(mm->intervalWeight("P5", major), 2);
    EXPECT_EQ(mm->intervalWeightToRoot(6, nodes({0, 6})), 1);
    EXPECT_EQ(mm->intervalWeightToRoot(12, nodes({0, 6})), 0);
    EXPECT_EQ(mm->intervalWeightToRoot(1, nodes({0, 1, 11})), 2);
    EXPECT_EQ(mm->intervalWeightToRoot("M3", major), 1);
    // For the major triad the dictionary has six interval names, and a name with no weight, such
    // as "A4", maps to 0.
    const auto dict = mm->intervalWeightsStructureDictionary(major);
    EXPECT_EQ(dict.size(), 6u);
    EXPECT_EQ(dict.at("M3"), 2);
    EXPECT_EQ(dict.at("A4"), 0);
    EXPECT_EQ(mm->intervalWeightsToRootStructureDictionary(major).at("P5"), 1);
}
