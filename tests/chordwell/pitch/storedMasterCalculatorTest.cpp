/*
 * Exercises the spelling calculator reached through the shared QRVStoredMasterCalculator holder.
 * It names a chord degree over a root, where the root is a pitch class 0..11 plus an accidental
 * column -2..2. It also names roots and pitch classes in that column, finds a spelling by letter,
 * and turns degree strings or table indexes into pitch classes, accidental shifts and letter
 * steps. Inputs outside the tables must give an invalid record or empty text rather than fail.
 */
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVStoredMasterCalculator.h"

#include <gtest/gtest.h>

namespace {
// Every test reads the calculator through the holder that sMC() returns; the first test checks
// that sMC() hands back the same object on each call.
const storedMasterCalculator& calc()
{
    return QRVStoredMasterCalculator::sMC()->c;
}
} // namespace

TEST(storedMasterCalculator, SharedHolderIsOneInstance)
{
    EXPECT_EQ(QRVStoredMasterCalculator::sMC().get(), QRVStoredMasterCalculator::sMC().get());
}

TEST(storedMasterCalculator, DegreeSpellingsOverRoots)
{
    // The root is a pitch class and acc picks its spelling column. For example, root 6 with acc 1
    // is F# and its "7" is E#, while with acc -1 the root is Gb and the same degree is F.
    struct Row {
        const char* degree;
        int root;
        int acc;
        const char* spelled;
    };
    const Row rows[] = {
        {"b3", 0, 0, "Eb"}, {"3", 11, 0, "D#"},    {"7", 6, 1, "E#"},       {"7", 6, -1, "F"},   {"#9", 1, 1, "Dx"},
        {"5", 7, 0, "D"},   {"b9", 4, 0, "F"},     {"#11", 5, 0, "B"},      {"b13", 2, 0, "Bb"}, {"bb7", 0, 0, "Bbb"},
        {"1", 0, 2, "B#"},  {"b2", 11, -1, "Dbb"}, {"unknown", 1, 1, "C#"}, // not a degree: the root's own spelling
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString("%1 over %2/%3").arg(r.degree).arg(r.root).arg(r.acc).toStdString());
        // Two rows show how the column picks the root. For {"1", 0, 2} the root itself in column 2
        // is B#, and for {"b2", 11, -1} the flat-column root is Cb, whose minor second is Dbb.
        const QRVStoredNoteName n = calc().degreeStoredNote(r.degree, r.root, r.acc);
        EXPECT_TRUE(n.isValid);
        EXPECT_EQ(n.letterSAcc, QString(r.spelled));
    }
    const QRVStoredNoteName eb = calc().degreeStoredNote("b3", 0, 0);
    EXPECT_EQ(eb.midiMod12, 3);
    EXPECT_EQ(eb.accID, -1);
    // E gives letterLine 2, which fits letters counted from C at 0, the same way degreeLine counts
    // steps above the root below.
    EXPECT_EQ(eb.letterLine, 2);
}

TEST(storedMasterCalculator, DegreeSpellingOutsideTheTableIsInvalid)
{
    // Roots outside 0..11 and columns outside -2..2 both fall outside the table, like the column
    // -3 in the rootStoredNote call.
    EXPECT_FALSE(calc().degreeStoredNote("3", 12, 0).isValid);
    EXPECT_FALSE(calc().degreeStoredNote("3", -1, 0).isValid);
    EXPECT_FALSE(calc().degreeStoredNote("3", 0, 3).isValid);
    EXPECT_FALSE(calc().rootStoredNote(0, -3).isValid);
    EXPECT_EQ(calc().rootLetterSAcc(12, 0), "");
    EXPECT_EQ(calc().degreeLetter(0, 5, "3"), "");
    EXPECT_FALSE(calc().findEnharmonicNote("C", 12).isValid);
    EXPECT_EQ(calc().midiMod12TolSAcc(0, 3, false), "");
    EXPECT_EQ(calc().midiMod12TolSAcc(-1, 0, true), "");
}

TEST(storedMasterCalculator, RootsAndLetters)
{
    EXPECT_EQ(calc().rootStoredNote(0, 2), KStoredMaster::bsNote());
    EXPECT_EQ(calc().rootStoredNote(1, 0), KStoredMaster::dbNote());
    EXPECT_EQ(calc().rootLetterSAcc(10, 1), "A#");
    EXPECT_EQ(calc().degreeLetter(0, 0, "13"), "A");
    EXPECT_EQ(calc().degreeLetter(11, 0, "b9"), "C");
    EXPECT_EQ(calc().degreeLetter(6, 1, "7"), "E");
    EXPECT_EQ(calc().degreeLetter(6, -1, "7"), "F");
}

TEST(storedMasterCalculator, FindEnharmonicNoteByLetter)
{
    EXPECT_EQ(calc().findEnharmonicNote("E", 3).letterSAcc, "Eb");
    EXPECT_EQ(calc().findEnharmonicNote("D", 3).letterSAcc, "D#");
    EXPECT_EQ(calc().findEnharmonicNote("C", 11).letterSAcc, "Cb");
    // Pitch class 5 has no D spelling, so the lookup falls back to the first spelling stored for
    // that pitch class.
    EXPECT_EQ(calc().findEnharmonicNote("D", 5).letterSAcc, "Gbb"); // no D spelling: column 0
}

TEST(storedMasterCalculator, PitchClassNamesInARootsColumn)
{
    EXPECT_EQ(calc().midiMod12TolSAcc(1, 0, false), "Db");
    EXPECT_EQ(calc().midiMod12TolSAcc(10, 1, false), "A#");
    EXPECT_EQ(calc().midiMod12TolSAcc(0, 2, false), "B#");
    // Passing true gives the simplified spelling. Root 0 in column 2 reads B# as written but C
    // when simplified, and pitch class 1 in that column simplifies to C#.
    EXPECT_EQ(calc().midiMod12TolSAcc(0, 2, true), "C");
    EXPECT_EQ(calc().midiMod12TolSAcc(1, 2, true), "C#");
}

TEST(storedMasterCalculator, PitchClassOfDegrees)
{
    // Index 0 lands ten semitones above root 0 and index 1 lands eleven, while a far negative
    // index leaves the root unchanged.
    EXPECT_EQ(calc().degreeIDToMidiMod12(0, 0), 10);
    EXPECT_EQ(calc().degreeIDToMidiMod12(0, 1), 11);
    EXPECT_EQ(calc().degreeIDToMidiMod12(0, -100), 0);
    EXPECT_EQ(calc().degreeIDToMidiMod12(7, -100), 7);
    // Index 22 is the "5" (see degreeIDToIntervalString below), so root 11 plus 7 semitones is 18,
    // which wraps to 6.
    EXPECT_EQ(calc().degreeIDToMidiMod12(11, 22), 6);
    // An index the table does not hold leaves the root, like no degree.
    EXPECT_EQ(calc().degreeIDToMidiMod12(4, 50), 4);
    EXPECT_EQ(calc().degreeIDToMidiMod12(4, -1), 4);
    // String and index forms agree for every degree and root.
    for (int r = 0; r < 12; ++r)
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(calc().degreeToMidiMod12(r, KStoredMaster::degreesArray()[i]), calc().degreeIDToMidiMod12(r, i))
                << r << " " << i;
    // An unknown degree string leaves the root, the same result an index outside the table gives.
    EXPECT_EQ(calc().degreeToMidiMod12(5, "nonsense"), 5);
}

TEST(storedMasterCalculator, AccidentalsOfDegrees)
{
    // Index 0 shifts by -2. A negative index and an unknown string also give -2, while interval
    // text for indexes outside 0..49 is empty.
    EXPECT_EQ(calc().degreeIDToAccShift(0), -2);
    EXPECT_EQ(calc().degreeIDToAccShift(2), 0);
    EXPECT_EQ(calc().degreeIDToAccShift(43), 1);
    EXPECT_EQ(calc().degreeIDToAccShift(-100), -2);
    EXPECT_EQ(calc().degreeStringToAccShift("b13"), -1);
    EXPECT_EQ(calc().degreeStringToAccShift("x9"), 2);
    EXPECT_EQ(calc().degreeStringToAccShift("?"), -2);
    EXPECT_EQ(calc().degreeIDToIntervalString(22), "5");
    EXPECT_EQ(calc().degreeIDToIntervalString(-100), "");
    EXPECT_EQ(calc().degreeIDToIntervalString(50), "");
    // degreeLine counts letter steps above the root from 0, so a 13th, which is a 6th, gives 5 and
    // a 9th, which is a 2nd, gives 1.
    EXPECT_EQ(calc().degreeLine("13"), 5);
    EXPECT_EQ(calc().degreeLine("b9"), 1);
    EXPECT_EQ(calc().degreeLine("?"), 0);
}

TEST(storedMasterCalculator, AccidentalTexts)
{
    const char* longNames[5] = {"doblebemol", "bemol", "natural", "sostenido", "doblesostenido"};
    const char* shortNames[5] = {"bb", "b", "", "#", "x"};
    for (int id = -2; id <= 2; ++id) {
        // Adding 2 maps the accidental ids -2..2 onto the array indexes 0..4.
        EXPECT_EQ(calc().accIDToLAcc(id), QString(longNames[id + 2]));
        EXPECT_EQ(calc().accIDToSAcc(id), QString(shortNames[id + 2]));
    }
    EXPECT_EQ(calc().accIDToLAcc(3), "");
    EXPECT_EQ(calc().accIDToSAcc(-3), "");
}
