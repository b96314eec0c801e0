/*
 * Checks the spelling tables that KStoredMaster gives through static accessors: the 35 named note
 * spellings, the enharmonic columns of each pitch class, the 50 degree strings with their semitone
 * and letter shifts, the circle-of-fifths node tables, the modulation orders, the accidental and
 * letter tables and the clamping helpers. Each test reads the tables directly and compares them
 * with literal rows. A failing row is named through SCOPED_TRACE or the streamed message, so a
 * change to any table points at the entry that moved.
 */
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVStoredDegreeNote.h"

#include <gtest/gtest.h>

namespace {

// One expected spelling: the accessor that returns it, then the full and simplified names,
// accidental ids and letter lines. Letter lines count from C as 0, so a spelling that crosses
// below C goes negative: B# has line -1, and the simplified Bb of Cbb also has line -1.
struct SpellingRow {
    const QRVStoredNoteName& (*constant)();
    const char* letterSAcc;
    int midiMod12;
    int accID;
    int letterLine;
    const char* simpleLSAcc;
    int simpleAccID;
    int simpleLetterLine;
};

using K = KStoredMaster;

// Three spellings per pitch class except pitch class 8, which has only Ab and G#, giving 35 rows.
// The simplified columns reduce double accidentals and spellings such as Fb, E#, Cb and B# to the
// nearest natural or single-accidental name, so Bx simplifies to C# and Cb to B.
const SpellingRow kSpellings[] = {
    {K::dbbNote, "Dbb", 0, -2, 1, "C", 0, 0},  {K::cNote, "C", 0, 0, 0, "C", 0, 0},
    {K::bsNote, "B#", 0, 1, -1, "C", 0, 0},    {K::dbNote, "Db", 1, -1, 1, "Db", -1, 1},
    {K::csNote, "C#", 1, 1, 0, "C#", 1, 0},    {K::bdsNote, "Bx", 1, 2, -1, "C#", 1, 0},
    {K::ebbNote, "Ebb", 2, -2, 2, "D", 0, 1},  {K::dNote, "D", 2, 0, 1, "D", 0, 1},
    {K::cdsNote, "Cx", 2, 2, 0, "D", 0, 1},    {K::fbbNote, "Fbb", 3, -2, 3, "Eb", -1, 2},
    {K::ebNote, "Eb", 3, -1, 2, "Eb", -1, 2},  {K::dsNote, "D#", 3, 1, 1, "D#", 1, 1},
    {K::fbNote, "Fb", 4, -1, 3, "E", 0, 2},    {K::eNote, "E", 4, 0, 2, "E", 0, 2},
    {K::ddsNote, "Dx", 4, 2, 1, "E", 0, 2},    {K::gbbNote, "Gbb", 5, -2, 4, "F", 0, 3},
    {K::fNote, "F", 5, 0, 3, "F", 0, 3},       {K::esNote, "E#", 5, 1, 2, "F", 0, 3},
    {K::gbNote, "Gb", 6, -1, 4, "Gb", -1, 4},  {K::fsNote, "F#", 6, 1, 3, "F#", 1, 3},
    {K::edsNote, "Ex", 6, 2, 2, "F#", 1, 3},   {K::abbNote, "Abb", 7, -2, 5, "G", 0, 4},
    {K::gNote, "G", 7, 0, 4, "G", 0, 4},       {K::fdsNote, "Fx", 7, 2, 3, "G", 0, 4},
    {K::abNote, "Ab", 8, -1, 5, "Ab", -1, 5},  {K::gsNote, "G#", 8, 1, 4, "G#", 1, 4},
    {K::bbbNote, "Bbb", 9, -2, 6, "A", 0, 5},  {K::aNote, "A", 9, 0, 5, "A", 0, 5},
    {K::gdsNote, "Gx", 9, 2, 4, "A", 0, 5},    {K::cbbNote, "Cbb", 10, -2, 0, "Bb", -1, -1},
    {K::bbNote, "Bb", 10, -1, 6, "Bb", -1, 6}, {K::asNote, "A#", 10, 1, 5, "A#", 1, 5},
    {K::cbNote, "Cb", 11, -1, 0, "B", 0, -1},  {K::bNote, "B", 11, 0, 6, "B", 0, 6},
    {K::adsNote, "Ax", 11, 2, 5, "B", 0, 6},
};

} // namespace

// Besides the fields, each row ties its accidental texts to sAccArray: an accID of -2 to 2 is
// shifted by 2 to index its five entries, so Eb (accID -1) must read entry 1.
TEST(KStoredMaster, TheThirtyFiveSpellings)
{
    for (const SpellingRow& row : kSpellings) {
        SCOPED_TRACE(row.letterSAcc);
        const QRVStoredNoteName& n = row.constant();
        EXPECT_TRUE(n.isValid);
        EXPECT_EQ(n.letterSAcc, QString(row.letterSAcc));
        EXPECT_EQ(n.midiMod12, row.midiMod12);
        EXPECT_EQ(n.accID, row.accID);
        EXPECT_EQ(n.letterLine, row.letterLine);
        EXPECT_EQ(n.simpleLSAcc, QString(row.simpleLSAcc));
        EXPECT_EQ(n.simpleAccID, row.simpleAccID);
        EXPECT_EQ(n.simpleLetterLine, row.simpleLetterLine);
        // The accidental texts are the parts after the letter, and belong to the ids.
        EXPECT_EQ(n.sAcc, QString(row.letterSAcc).mid(1));
        EXPECT_EQ(n.simpleSAcc, QString(row.simpleLSAcc).mid(1));
        EXPECT_EQ(n.sAcc, K::sAccArray()[n.accID + 2]);
        EXPECT_EQ(n.simpleSAcc, K::sAccArray()[n.simpleAccID + 2]);
    }
}

// Each of the 12 pitch classes has five columns running from its flat-most to its sharp-most
// spelling, repeating a neighbouring spelling where the pitch class has fewer than five, as Ab,
// Ab, Ab, G#, G# shows for pitch class 8.
TEST(KStoredMaster, EnharmonicColumns)
{
    const char* table[12][5] = {
        {"Dbb", "C", "C", "B#", "B#"},   {"Db", "Db", "Db", "C#", "Bx"},  {"Ebb", "D", "D", "D", "Cx"},
        {"Fbb", "Eb", "Eb", "D#", "D#"}, {"Fb", "Fb", "E", "E", "Dx"},    {"Gbb", "F", "F", "E#", "E#"},
        {"Gb", "Gb", "Gb", "F#", "Ex"},  {"Abb", "G", "G", "G", "Fx"},    {"Ab", "Ab", "Ab", "G#", "G#"},
        {"Bbb", "A", "A", "A", "Gx"},    {"Cbb", "Bb", "Bb", "A#", "A#"}, {"Cb", "Cb", "B", "B", "Ax"},
    };
    const enharmonics* byName[12] = {&K::eh0(), &K::eh1(), &K::eh2(), &K::eh3(), &K::eh4(),  &K::eh5(),
                                     &K::eh6(), &K::eh7(), &K::eh8(), &K::eh9(), &K::eh10(), &K::eh11()};
    ASSERT_EQ(K::enharmonicsArray().size(), 12u);
    for (int p = 0; p < 12; ++p) {
        const enharmonics& e = K::enharmonicsArray()[p];
        // The array entries must be the very objects the named accessors eh0 to eh11 return, in
        // pitch-class order, not equal copies.
        EXPECT_EQ(&e, byName[p]);
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(QString("pc %1 column %2").arg(p).arg(c).toStdString());
            EXPECT_EQ(e.letterSAccsArray[c], QString(table[p][c]));
            EXPECT_EQ(e.storeNoteNamesArray[c].letterSAcc, QString(table[p][c]));
            EXPECT_EQ(e.storeNoteNamesArray[c].midiMod12, p);
        }
    }
}

// Degree strings come five to a degree, in the accidental order bb, b, natural, #, x, over the
// degrees 1 2 3 4 5 6 7 9 11 13; so an index is 5 times the degree slot plus accID plus 2, and b3
// is 5 * 2 + 1 = 11.
TEST(KStoredMaster, DegreeStringsAndIndexes)
{
    const auto& degrees = K::degreesArray();
    ASSERT_EQ(degrees.size(), 50u);
    EXPECT_EQ(degrees[0], "bb1");
    EXPECT_EQ(degrees[2], "1");
    EXPECT_EQ(degrees[11], "b3");
    EXPECT_EQ(degrees[33], "#7");
    EXPECT_EQ(degrees[43], "#11");
    EXPECT_EQ(degrees[49], "x13");
    EXPECT_EQ(K::degreesIndexDict().size(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(K::degreesIndexDict().value(degrees[i], -1), i);

    // Semitone shifts: the unaltered degree plus the accidental, folded below 12.
    const int unaltered[10] = {0, 2, 4, 5, 7, 9, 11, 14, 17, 21};
    const int letterSteps[10] = {0, 1, 2, 3, 4, 5, 6, 1, 3, 5};
    for (int i = 0; i < 50; ++i) {
        // Worked values: #11 is index 43, slot 8 with 17 semitones, and 43 % 5 - 2 = 1 gives 18,
        // folded once to 6; x13 gives 21 + 2 = 23, folded to 11. Only one fold is ever needed
        // because the largest value is 23.
        int s = unaltered[i / 5] + i % 5 - 2;
        if (s >= 12)
            s -= 12;
        EXPECT_EQ(K::degreesIndexToRootShift[i], s) << i;
        // The compound degrees 9, 11 and 13 move the same letters as 2, 4 and 6, hence letter
        // steps 1, 3 and 5.
        EXPECT_EQ(K::degreesIndexToLetterShiftArray[i], letterSteps[i / 5]) << i;
    }
}

// A node is a step on the circle of fifths, node x lying 7x semitones above the root mod 12:
// degree 3 is node 4 because 28 mod 12 = 4, and b7 is node 10 because 70 mod 12 = 10.
// midiMod12ToNode must invert nodeToMidiMod12 for every node.
TEST(KStoredMaster, DegreeNodes)
{
    const std::pair<const char*, int> rows[] = {
        {"bb1", 10}, {"b1", 5}, {"1", 0},  {"#1", 7},  {"b2", 7},  {"2", 2},   {"b3", 9},
        {"3", 4},    {"4", 11}, {"#4", 6}, {"5", 1},   {"#5", 8},  {"6", 3},   {"b7", 10},
        {"7", 5},    {"b9", 7}, {"#9", 9}, {"11", 11}, {"#11", 6}, {"b13", 8}, {"13", 3},
    };
    for (const auto& [degree, node] : rows)
        EXPECT_EQ(K::degreesToNode().value(degree, -1), node) << degree;
    EXPECT_EQ(K::degreesToNode().size(), 50);
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(K::nodeToMidiMod12[x], 7 * x % 12);
        EXPECT_EQ(K::midiMod12ToNode[K::nodeToMidiMod12[x]], x);
    }
}

// Each modulation list holds 12 degree indexes; reading them through degreesArray spells the
// sequence of roots it visits, so a wrong index shows as a wrong degree name in the joined string.
TEST(KStoredMaster, ModulationListsSpellTheirDegrees)
{
    const std::pair<const std::array<int, 12>*, const char*> lists[] = {
        {&K::modulationByP5DegreesIndexes, "1 4 b7 b3 b6 b2 b5 7 3 6 2 5"},
        {&K::modulationByHalfStepsUpDegreesIndexes, "1 b2 2 b3 3 4 b5 5 b6 6 b7 7"},
        {&K::modulationByHalfStepsDownDegreesIndexes, "1 7 b7 6 b6 5 b5 4 3 b3 2 b2"},
        {&K::modulationByMajor3DegreesIndexes, "1 3 b6 b2 4 6 b7 2 b5 5 7 b3"},
        {&K::modulationByMinor3DegreesIndexes, "1 b3 b5 6 b2 3 5 b7 2 4 b6 7"},
    };
    for (const auto& [list, expected] : lists) {
        QStringList names;
        for (int index : *list)
            names << K::degreesArray()[index];
        EXPECT_EQ(names.join(' '), QString(expected));
    }
}

// Both accidental tables are indexed by accID + 2, and noteLetterToIndex must return each letter's
// position in noteLettersArray.
TEST(KStoredMaster, AccidentalAndLetterTables)
{
    EXPECT_EQ(K::lAccArray(), (std::vector<QString>{"doblebemol", "bemol", "natural", "sostenido", "doblesostenido"}));
    EXPECT_EQ(K::sAccArray(), (std::vector<QString>{"bb", "b", "", "#", "x"}));
    ASSERT_EQ(K::noteLettersArray().size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(K::noteLetterToIndex().value(K::noteLettersArray()[i], -1), i);
    EXPECT_EQ(K::noteLettersArray()[6], "B");
}

// The invalid values are fallbacks: a note name flagged invalid with zero pitch class and
// accidental, an exact note wrapping it at MIDI 0, and a degree note with catMID -1 that is marked
// avoid and still holds a non-null sMM.
TEST(KStoredMaster, InvalidValues)
{
    const QRVStoredNoteName& n = K::invalidStoredNoteName();
    EXPECT_FALSE(n.isValid);
    EXPECT_EQ(n.midiMod12, 0);
    EXPECT_EQ(n.accID, 0);
    EXPECT_TRUE(n.letterSAcc.isEmpty());
    EXPECT_TRUE(n.simpleLSAcc.isEmpty());
    EXPECT_EQ(K::invalidExactNote().snn, n);
    EXPECT_EQ(K::invalidExactNote().midi, 0);

    const QRVStoredDegreeNote& d = K::invalidDegreeNote();
    EXPECT_EQ(d.catMID, -1);
    EXPECT_FALSE(d.isValid);
    EXPECT_EQ(d.degreeIndex, 0);
    EXPECT_EQ(d.outDegreeIndexFromAbove, 0);
    EXPECT_TRUE(d.cttension.isEmpty());
    EXPECT_FALSE(d.isInStructure);
    EXPECT_FALSE(d.isChordTone);
    EXPECT_FALSE(d.isTension);
    EXPECT_TRUE(d.isAvoid);
    EXPECT_NE(d.sMM, nullptr);
}

// validMidiMod12 wraps any integer into 0-11, negatives included (-13 gives 11, 125 gives 5);
// validAccID clamps into -2..2; validDegreeIndex replaces an index outside 0-49 with its fallback,
// 2 (degree 1) by default; validDegreeIndexOrNone returns -100 for such an index.
TEST(KStoredMaster, ValidatingHelpers)
{
    const std::pair<qint64, int> pitch[] = {{0, 0}, {11, 11}, {12, 0}, {-1, 11}, {-13, 11}, {125, 5}};
    for (const auto& [in, out] : pitch)
        EXPECT_EQ(K::validMidiMod12(in), out) << in;
    const std::pair<qint64, int> acc[] = {{-2, -2}, {2, 2}, {0, 0}, {3, 2}, {-7, -2}, {1LL << 40, 2}};
    for (const auto& [in, out] : acc)
        EXPECT_EQ(K::validAccID(in), out) << in;
    EXPECT_EQ(K::validDegreeIndex(49), 49);
    EXPECT_EQ(K::validDegreeIndex(50), 2);
    EXPECT_EQ(K::validDegreeIndex(-1, 0), 0);
    EXPECT_EQ(K::validDegreeIndexOrNone(-100), -100);
    EXPECT_EQ(K::validDegreeIndexOrNone(0), 0);
    EXPECT_EQ(K::validDegreeIndexOrNone(50), -100);
    EXPECT_TRUE(K::isValidMidiMod12(11));
    EXPECT_FALSE(K::isValidMidiMod12(12));
    EXPECT_FALSE(K::isValidAccID(-3));
    EXPECT_FALSE(K::isValidDegreeIndex(-100));
}
