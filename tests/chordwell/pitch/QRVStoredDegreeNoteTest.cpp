/*
 * Tests a degree note, which spells a chord or scale degree over a root by reading the shared
 * stored music table and then places that spelling at MIDI positions. The helpers build either a
 * well-formed degree note or fetch the shared invalid one. The tests cover four areas:
 * construction, spelling over roots, and accidental text; the fall-back values for invalid or
 * out-of-table input; positions above, below, closest to and randomly within a MIDI range; and the
 * role flags derived from the cttension text and the four booleans.
 */
#include "Chordwell/pitch/QRVStoredDegreeNote.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVStoredMusicMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <gtest/gtest.h>
#include <set>

namespace {

QRVStoredDegreeNote note(int degreeIndex, const QString& cttension = QString(), bool chordTone = true,
                         bool inStructure = true, bool tension = false, bool avoid = false)
{
    // catMID is fixed at 5, and the from-above index equals degreeIndex, so the from-above and
    // from-below spellings coincide unless a test builds the note directly.
    return QRVStoredDegreeNote(5, true, degreeIndex, degreeIndex, cttension, inStructure, chordTone, tension, avoid);
}

// Every fall-back test compares against this single shared invalid degree note rather than
// building its own.
const QRVStoredDegreeNote& invalid()
{
    return KStoredMaster::invalidDegreeNote();
}

} // namespace

// A default-constructed note must also point at the shared table.
TEST(QRVStoredDegreeNote, InitialiserKeepsFieldsAndSharesTheTable)
{
    // Index 11 spells "b3" and from-above index 12 spells "3". degree() and the from-below
    // spelling follow degreeIndex, while outDegreeFromAbove follows the other index.
    const QRVStoredDegreeNote n(7, true, 11, 12, "b3", true, true, false, false);
    EXPECT_EQ(n.sMM, QRVStoredMusicMaster::sharedStoredMM());
    EXPECT_EQ(n.catMID, 7);
    EXPECT_EQ(n.degreeIndex, 11);
    EXPECT_EQ(n.outDegreeIndexFromAbove, 12);
    EXPECT_EQ(n.degree(), "b3");
    EXPECT_EQ(n.outDegreeFromBellow(), "b3");
    EXPECT_EQ(n.outDegreeFromAbove(), "3");
    EXPECT_EQ(n.outDegreeIndexFromBellow(), 11);
    EXPECT_EQ(QRVStoredDegreeNote().sMM, QRVStoredMusicMaster::sharedStoredMM());
}

TEST(QRVStoredDegreeNote, SpellingsOverRoots)
{
    struct Row {
        int degreeIndex, root, acc;
        const char* lSAcc;
        const char* simple;
        int accID, simpleAccID, midiMod12;
    };
    // Each row gives the root as pitch class plus accidental id (-2..2), then the full and
    // simplified spellings with their accidental ids. For example, "7" (32) over F# (6, 1) is E#,
    // which simplifies to F with id 0, pitch class 5.
    const Row rows[] = {
        {11, 0, 0, "Eb", "Eb", -1, -1, 3}, // "b3" over C
        {12, 11, 0, "D#", "D#", 1, 1, 3},  // "3" over B
        {32, 6, 1, "E#", "F", 1, 0, 5},    // "7" over F#
        {38, 1, 1, "Dx", "E", 2, 0, 4},    // "#9" over C#
        {2, 0, 2, "B#", "C", 1, 0, 0},     // "1" over B#
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lSAcc);
        const QRVStoredDegreeNote n = note(r.degreeIndex);
        EXPECT_EQ(n.lSAcc(r.root, r.acc, false), QString(r.lSAcc));
        EXPECT_EQ(n.lSAcc(r.root, r.acc, true), QString(r.simple));
        EXPECT_EQ(n.accID(r.root, r.acc, false), r.accID);
        EXPECT_EQ(n.accID(r.root, r.acc, true), r.simpleAccID);
        EXPECT_EQ(n.midiMod12(r.root), r.midiMod12);
        // storedNoteName must be exactly the table's entry for the same root, accidental and
        // degree index.
        EXPECT_EQ(n.storedNoteName(r.root, r.acc),
                  QRVStoredMusicMaster::sharedStoredMM()->findStoredNoteGiven(r.root, r.acc, r.degreeIndex));
    }
}

// The third argument selects the simplified spelling and the fourth asks for a natural to be
// shown. A natural is then drawn as the glyph U+F06E, and otherwise as an empty string.
TEST(QRVStoredDegreeNote, AccidentalText)
{
    const QRVStoredDegreeNote root = note(2);
    EXPECT_EQ(root.accString(0, 0, false, true), QString(QChar(0xF06E)));
    EXPECT_EQ(root.accString(0, 0, false, false), "");
    const QRVStoredDegreeNote sharpNine = note(38);
    // "#9" (38) over C# is Dx, so the unsimplified accidental is "x". Simplified to E, it becomes
    // a natural.
    EXPECT_EQ(sharpNine.accString(1, 1, false, true), "x");
    EXPECT_EQ(sharpNine.accString(1, 1, true, false), "");
    EXPECT_EQ(sharpNine.accString(1, 1, true, true), QString(QChar(0xF06E)));
    EXPECT_EQ(note(11).accString(0, 0, false, true), "b");
}

// An invalid note yields empty text, accidental id 2, pitch class 0, the invalid exact note and a
// sentinel distance of 1000 instead of failing.
TEST(QRVStoredDegreeNote, InvalidDegreeNoteGivesInvalidValues)
{
    EXPECT_FALSE(invalid().storedNoteName(0, 0).isValid);
    EXPECT_EQ(invalid().lSAcc(0, 0, false), "");
    EXPECT_EQ(invalid().accString(0, 0, false, true), "");
    EXPECT_EQ(invalid().accID(0, 0, false), 2);
    EXPECT_EQ(invalid().midiMod12(5), 0);
    EXPECT_EQ(invalid().exactNoteAboveMidi(60, 0, 0), KStoredMaster::invalidExactNote());
    EXPECT_EQ(invalid().exactNoteBelowMidi(60, 0, 0), KStoredMaster::invalidExactNote());
    EXPECT_EQ(invalid().randomExactNote(0, 127, 0, 0), KStoredMaster::invalidExactNote());
    const auto closest = invalid().closestExactNote(60, 0, 127, 0, 0);
    EXPECT_EQ(closest.eNote, KStoredMaster::invalidExactNote());
    EXPECT_EQ(closest.Distance, 1000);
    // The plain MIDI numbers are computed as for pitch class 0.
    EXPECT_EQ(invalid().midiAboveMidi(60, 7), 72);
    EXPECT_EQ(invalid().midiBelowMidi(60, 7), 48);
}

// A root outside 0..11, an accidental outside -2..2, or a degree index outside 0..49 each make the
// lookups behave exactly as the invalid note does.
TEST(QRVStoredDegreeNote, ValuesOutsideTheTableActAsInvalid)
{
    const QRVStoredDegreeNote n = note(11);
    EXPECT_FALSE(n.storedNoteName(12, 0).isValid);
    EXPECT_FALSE(n.storedNoteName(-1, 0).isValid);
    EXPECT_FALSE(n.storedNoteName(0, 3).isValid);
    EXPECT_EQ(n.lSAcc(0, -3, false), "");
    EXPECT_EQ(n.accID(0, 7, false), 2);
    EXPECT_EQ(n.midiMod12(12), 0);
    EXPECT_EQ(n.exactNoteAboveMidi(60, 0, 9), KStoredMaster::invalidExactNote());
    EXPECT_EQ(n.closestExactNote(60, 0, 127, 0, -9).Distance, 1000);

    for (int badIndex : {50, -1, -100}) {
        const QRVStoredDegreeNote bad = note(badIndex);
        EXPECT_EQ(bad.degree(), "");
        EXPECT_FALSE(bad.storedNoteName(0, 0).isValid);
        EXPECT_EQ(bad.midiMod12(0), 0);
    }
}

// The exact-note searches include the start (60 gives 60), while midiAboveMidi and midiBelowMidi
// are strict (60 gives 72 and 48).
TEST(QRVStoredDegreeNote, PositionsAroundAMidiNumber)
{
    const QRVStoredDegreeNote root = note(2);
    EXPECT_EQ(root.exactNoteAboveMidi(60, 0, 0).midi, 60);
    EXPECT_EQ(root.exactNoteAboveMidi(60, 0, 0).snn, KStoredMaster::cNote());
    EXPECT_EQ(root.midiAboveMidi(60, 0), 72);
    EXPECT_EQ(root.exactNoteBelowMidi(60, 0, 0).midi, 60);
    EXPECT_EQ(root.midiBelowMidi(60, 0), 48);
    EXPECT_EQ(root.exactNoteAboveMidi(61, 0, 0).midi, 72);
    // A start far below zero still lands on the bare pitch class 0, not a negative octave of it.
    EXPECT_EQ(root.exactNoteAboveMidi(-30, 0, 0).midi, 0);
    EXPECT_EQ(root.exactNoteBelowMidi(127, 0, 0).midi, 120);
    // Going down is not clamped: the C at or below -1 is -12.
    EXPECT_EQ(root.exactNoteBelowMidi(-1, 0, 0).midi, -12);
    EXPECT_EQ(root.midiAboveMidi(-5, 0), 0);
    EXPECT_EQ(root.midiBelowMidi(0, 0), -12);

    // "7" over C# is B#, pitch class 0; "3" over B is D#, pitch class 3.
    const QRVStoredDegreeNote seventh = note(32);
    EXPECT_EQ(seventh.exactNoteAboveMidi(61, 1, 1).midi, 72);
    EXPECT_EQ(seventh.exactNoteAboveMidi(61, 1, 1).snn.letterSAcc, "B#");
    // D# over B has pitch class 3, and the highest 3 at or below 127 is 123.
    EXPECT_EQ(note(12).exactNoteBelowMidi(127, 11, 0).midi, 123);
    EXPECT_EQ(note(2).exactNoteBelowMidi(127, 11, 0).midi, 119); // pitch class 11
    EXPECT_EQ(note(12).midiBelowMidi(63, 11), 51);
    EXPECT_EQ(note(12).midiAboveMidi(63, 11), 75);
}

// The range is lo inclusive and hi exclusive, and the distance is the absolute difference. For
// example, 10 in 48..84 picks 48 at distance 38.
TEST(QRVStoredDegreeNote, ClosestPosition)
{
    const QRVStoredDegreeNote root = note(2);
    struct Row {
        int to, lo, hi, midi, distance;
    };
    const Row rows[] = {
        {66, 48, 84, 60, 6},                         // 60 and 72 equally near: the lower
        {70, 48, 84, 72, 2},   {10, 48, 84, 48, 38}, // target below the range
        {127, 48, 84, 72, 55}, {60, 60, 61, 60, 0},  // one-note range
        {84, 48, 84, 72, 12},                        // the upper bound is not a candidate
    };
    for (const Row& r : rows) {
        const auto closest = root.closestExactNote(r.to, r.lo, r.hi, 0, 0);
        EXPECT_EQ(closest.eNote.midi, r.midi) << r.to << " in " << r.lo << ".." << r.hi;
        EXPECT_EQ(closest.Distance, r.distance) << r.to;
        EXPECT_TRUE(closest.eNote.snn.isValid);
    }
}

TEST(QRVStoredDegreeNote, ClosestPositionWithNothingInRangeTakesTheNextOctave)
{
    const QRVStoredDegreeNote root = note(2);
    // No C in 61 <= midi < 70, nor in an empty range: the note comes from
    // lo .. lo + 12.
    for (int hi : {70, 61, 0}) {
        const auto closest = root.closestExactNote(50, 61, hi, 0, 0);
        EXPECT_EQ(closest.eNote.midi, 72) << hi;
        EXPECT_EQ(closest.Distance, 22) << hi;
    }
    // An empty range starting on a C: both 60 and 72 lie in 60 .. 72.
    std::set<int> seen;
    // The choice between 60 and 72 is random, so repeated calls must produce both, each reporting
    // its own distance from 65.
    for (int i = 0; i < 200; ++i) {
        const auto closest = root.closestExactNote(65, 60, 60, 0, 0);
        seen.insert(closest.eNote.midi);
        EXPECT_EQ(closest.Distance, std::abs(closest.eNote.midi - 65));
    }
    EXPECT_EQ(seen, (std::set<int>{60, 72}));
}

TEST(QRVStoredDegreeNote, RandomPosition)
{
    // Seeding makes the 3000 draws repeatable.
    plat::RandomSource::seed(7);
    const QRVStoredDegreeNote third = note(12); // "3" over C: E, pitch class 4
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i) {
        // Every draw must keep the spelling E and vary only the octave.
        const QRVStoredExactNote e = third.randomExactNote(40, 76, 0, 0);
        ASSERT_EQ(e.snn, KStoredMaster::eNote());
        ++counts[e.midi];
    }
    // 40, 52, 64 lie in 40 <= midi < 76; 76 does not.
    ASSERT_EQ(counts.size(), 3u);
    for (int m : {40, 52, 64}) {
        // With three equally likely positions, each should get about 1000 of the 3000 draws. The
        // bounds 850..1150 allow for sampling spread.
        EXPECT_GT(counts[m], 850) << m;
        EXPECT_LT(counts[m], 1150) << m;
    }
    // 52 is excluded by the open upper bound, so 41..52 holds no E. A reversed range (60..50) also
    // yields the invalid note.
    EXPECT_EQ(third.randomExactNote(41, 52, 0, 0), KStoredMaster::invalidExactNote());
    EXPECT_EQ(third.randomExactNote(60, 50, 0, 0), KStoredMaster::invalidExactNote());
    EXPECT_EQ(third.randomExactNote(64, 65, 0, 0).midi, 64);
}

TEST(QRVStoredDegreeNote, NameFlags)
{
    struct Row {
        const char* cttension;
        bool chordTone, inStructure, tension, avoid;
        const char* trueFlags;
    };
    // Flags: R root (degree index 2 only), T ct third/sus, 9 add9, F ct fifth, S ct 7th/6th,
    // D scale-degree 7th/6th, 7 tension 7th, N non-avoid 9th, E non-avoid 11th,
    // H non-avoid 13th, M major third, J major seventh, P perfect fifth,
    // X sixth or 13th, b flat 13th, s sharp 11th, n sharp 9th.
    const Row rows[] = {
        {"b3", true, true, false, false, "T"},  {"3", true, true, false, false, "TM"},
        {"2", true, true, false, false, "T"},   {"4", true, true, false, false, "T"},
        {"9", true, true, false, false, "9"},   {"5", true, true, false, false, "FP"},
        {"b5", true, true, false, false, "F"},  {"7", true, false, false, false, "SJ"},
        {"7", true, true, false, false, "SDJ"}, {"6", false, false, false, false, "DX"},
        {"b7", false, true, true, false, "D7"}, {"9", false, false, true, false, "N"},
        {"#9", false, false, true, true, "n"},  {"#11", false, false, true, false, "Es"},
        {"11", false, false, true, true, ""},   {"b13", false, false, true, false, "HXb"},
        {"13", false, false, true, true, "X"},
    };
    for (const Row& r : rows) {
        // The index 22 is arbitrary here. Every flag except isRoot is decided by the cttension
        // text and the booleans alone.
        const QRVStoredDegreeNote n(0, true, 22, 22, r.cttension, r.inStructure, r.chordTone, r.tension, r.avoid);
        QString flags;
        if (n.isRoot())
            flags += 'R';
        if (n.isCtThirdOrSus())
            flags += 'T';
        if (n.isAdd9())
            flags += '9';
        if (n.isCtFifth())
            flags += 'F';
        if (n.isCtSeventhOrSixth())
            flags += 'S';
        if (n.isScaleDegreeSeventhOrSixth())
            flags += 'D';
        if (n.isTension7Th())
            flags += '7';
        if (n.isNonAvoidNinth())
            flags += 'N';
        if (n.isNonAvoidEleventh())
            flags += 'E';
        if (n.isNonAvoidThirteen())
            flags += 'H';
        if (n.isTheMajorThird())
            flags += 'M';
        if (n.isTheMajorSeventh())
            flags += 'J';
        if (n.isPerfectFifth())
            flags += 'P';
        if (n.isSixthOrThirteenth())
            flags += 'X';
        if (n.isFlatThirteenth())
            flags += 'b';
        if (n.isSharpEleventh())
            flags += 's';
        if (n.isSharpNinth())
            flags += 'n';
        EXPECT_EQ(flags, QString(r.trueFlags)) << r.cttension << " ct=" << r.chordTone << " in=" << r.inStructure;
    }
    EXPECT_TRUE(note(2, "1").isRoot());
    // isRoot also requires degree index 2, so "1" at index 37 is not a root.
    EXPECT_FALSE(note(37, "1").isRoot());
}

// Strictly above: when the starting note already has the pitch class, the
// answer is the note an octave up, in the lowest octave (MIDI 0-11) as in
// every other one. The answer is never below the bare pitch class.
TEST(QRVStoredDegreeNote, MidiAboveAStartThatHasThePitchClassIsAnOctaveUp)
{
    const QRVStoredDegreeNote root = note(2); // "1": the root's own pitch class
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass) {
        SCOPED_TRACE(pitchClass);
        EXPECT_EQ(root.midiAboveMidi(pitchClass, pitchClass), pitchClass + 12);
        EXPECT_EQ(root.midiAboveMidi(pitchClass + 12, pitchClass), pitchClass + 24);
        // Counting up from the pitch class itself, in octaves, to the first
        // note past the start.
        for (int start = -12; start < 36; ++start) {
            // This reference value starts at the bare pitch class and adds octaves until it passes
            // the start. For example, pitch class 0 from start -12 gives 0, and from start 0 gives
            // 12.
            int expected = pitchClass;
            while (expected <= start)
                expected += 12;
            EXPECT_EQ(root.midiAboveMidi(start, pitchClass), expected) << "from " << start;
        }
    }
}
