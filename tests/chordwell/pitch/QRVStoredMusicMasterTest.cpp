#include "Chordwell/pitch/QRVStoredMusicMaster.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

#include <gtest/gtest.h>

namespace {
const QRVStoredMusicMaster& table()
{
    return *QRVStoredMusicMaster::sharedStoredMM();
}
} // namespace

TEST(QRVStoredMusicMaster, TableShape)
{
    const auto& byKey = table().completeDegreesArrayByKey;
    ASSERT_EQ(byKey.size(), 12u);
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(byKey[r].rootMidiMod12, r);
        ASSERT_EQ(byKey[r].degreesArrayByAccID.size(), 5u);
        for (int c = 0; c < 5; ++c) {
            const auto& entry = byKey[r].degreesArrayByAccID[c];
            EXPECT_EQ(entry.rootMidiMod12, r);
            EXPECT_EQ(entry.rootAccID, c - 2);
            EXPECT_EQ(entry.rootNote, KStoredMaster::enharmonicsArray()[r].storeNoteNamesArray[c]);
            EXPECT_EQ(entry.degreeNotes.size(), 50u);
        }
    }
    EXPECT_EQ(QRVStoredMusicMaster::sharedStoredMM().get(), &table());
}

// Every spelling has the degree's pitch; it uses the degree's letter whenever
// a spelling of that pitch with that letter exists (at most a double
// accidental), and otherwise the table's first column.
TEST(QRVStoredMusicMaster, EverySpellingFollowsTheDegree)
{
    const int naturalPitch[7] = {0, 2, 4, 5, 7, 9, 11};
    for (int r = 0; r < 12; ++r) {
        for (int a = -2; a <= 2; ++a) {
            const auto& entry = table().completeDegreesArrayByKey[r].degreesArrayByAccID[a + 2];
            const int rootLetter = KStoredMaster::noteLetterToIndex().value(entry.rootNote.letterSAcc.left(1));
            for (int d = 0; d < 50; ++d) {
                SCOPED_TRACE(QString("root %1/%2 degree %3").arg(r).arg(a).arg(d).toStdString());
                const QRVStoredNoteName& n = entry.degreeNotes[d];
                const int pc = ((r + KStoredMaster::degreesIndexToRootShift[d]) % 12 + 12) % 12;
                ASSERT_TRUE(n.isValid);
                ASSERT_EQ(n.midiMod12, pc);
                const int letter = (rootLetter + KStoredMaster::degreesIndexToLetterShiftArray[d]) % 7;
                int acc = ((pc - naturalPitch[letter]) % 12 + 12) % 12;
                if (acc > 6)
                    acc -= 12;
                if (std::abs(acc) <= 2) {
                    EXPECT_EQ(n.letterSAcc.left(1), KStoredMaster::noteLettersArray()[letter]);
                    EXPECT_EQ(n.accID, acc);
                } else {
                    EXPECT_EQ(n, KStoredMaster::enharmonicsArray()[pc].storeNoteNamesArray[0]);
                }
            }
        }
    }
}

TEST(QRVStoredMusicMaster, FindStoredNoteGiven)
{
    EXPECT_EQ(table().findStoredNoteGiven(0, 0, 11).letterSAcc, "Eb");
    EXPECT_EQ(table().findStoredNoteGiven(11, 0, 12).letterSAcc, "D#");
    EXPECT_EQ(table().findStoredNoteGiven(6, 1, 32).letterSAcc, "E#");
    EXPECT_EQ(table().findStoredNoteGiven(6, -1, 32).letterSAcc, "F");
}

TEST(QRVStoredMusicMaster, FindStoredNoteGivenColumnRule)
{
    const auto& row = [](int r, int c) -> const auto&
    {
        return table().completeDegreesArrayByKey[r].degreesArrayByAccID[c].degreeNotes;
    };
    // Accidental ids past the table: 3 reads column 3, 4 column 4, -3 column 0,
    // and larger ids stay within the five columns.
    const std::pair<int, int> columnOf[] = {{3, 3}, {4, 4}, {-3, 0}, {-50, 0}, {5, 4}, {1000, 4}};
    for (const auto& [acc, column] : columnOf) {
        SCOPED_TRACE(acc);
        for (int d : {0, 11, 22, 49})
            EXPECT_EQ(table().findStoredNoteGiven(1, acc, d), row(1, column)[d]);
    }
    // Roots and degrees outside the table give the invalid name.
    EXPECT_FALSE(table().findStoredNoteGiven(12, 0, 2).isValid);
    EXPECT_FALSE(table().findStoredNoteGiven(-1, 0, 2).isValid);
    EXPECT_FALSE(table().findStoredNoteGiven(0, 0, 50).isValid);
    EXPECT_FALSE(table().findStoredNoteGiven(0, 0, -100).isValid);
}

TEST(QRVStoredMusicMaster, IntervalBetweenSpelledRoots)
{
    struct Row {
        int newRoot, newAcc, oldRoot, oldAcc, expected;
    };
    const Row rows[] = {
        {7, 0, 0, 0, 22},   // C to G: "5"
        {3, -1, 0, 0, 11},  // C to Eb: "b3"
        {3, 1, 0, 0, 8},    // C to D#: "#2"
        {3, -2, 7, 0, 23},  // G to "Fbb": first degree of pitch class 3, "#5"
        {6, -1, 6, 1, 5},   // F# to Gb: "bb2"
        {2, 0, 0, 0, 7},    // D above C is "2", not "9"
        {5, 0, 0, 0, 17},   // F above C is "4", not "11"
        {0, 0, 0, 0, 2},    // the root itself
        {16, 0, 12, 0, 12}, // pitch classes read modulo 12: C to E is "3"
    };
    for (const Row& r : rows)
        EXPECT_EQ(table().findIntervalIDGiven(r.newRoot, r.newAcc, r.oldRoot, r.oldAcc), r.expected)
            << r.newRoot << "/" << r.newAcc << " from " << r.oldRoot << "/" << r.oldAcc;
}

TEST(QRVStoredMusicMaster, IntervalWithoutNewAccidental)
{
    // Prefers a natural or the old root's accidental, else the first of the pitch.
    EXPECT_EQ(table().findIntervalIDGivenUKNewAcc(7, 0, 0), 22);
    // Pitch class 1 above C has no natural spelling: the first degree of it
    // wins, "#1" (C#) before "b2" (Db).
    EXPECT_EQ(table().findIntervalIDGivenUKNewAcc(1, 0, 0), 3);
    // Above B# (0, 1): "#1" is Bx (index 3), passed over for "b2" C#, whose
    // sharp matches the old root's.
    EXPECT_EQ(table().findIntervalIDGivenUKNewAcc(1, 0, 1), 6);
    EXPECT_EQ(table().findIntervalIDGivenUKNewAcc(3, 7, 0), 23);
}

TEST(QRVStoredMusicMaster, IntervalFromARootOutsideTheTableIsNotFound)
{
    EXPECT_EQ(table().findIntervalIDGiven(0, 0, 0, 3), 200);
    EXPECT_EQ(table().findIntervalIDGiven(0, 0, 0, -3), 200);
    EXPECT_EQ(table().findIntervalIDGivenUKNewAcc(0, 0, 7), 200);
}

TEST(QRVStoredMusicMaster, IntervalBetweenMapKeysIgnoresMode)
{
    for (int oldRoot = 0; oldRoot < 12; ++oldRoot) {
        for (int newRoot = 0; newRoot < 12; ++newRoot) {
            const QRVMapKeySharpsMinor oldMajor(oldRoot, 1, false), oldMinor(oldRoot, 1, true);
            const QRVMapKeySharpsMinor newMajor(newRoot, -1, false), newMinor(newRoot, -1, true);
            const int expected =
                table().findIntervalIDGiven(newRoot, int(newMajor.accID), oldRoot, int(oldMajor.accID));
            EXPECT_EQ(table().findIntervalIDBetweenMapKeySM(newMajor, oldMajor), expected);
            EXPECT_EQ(table().findIntervalIDBetweenMapKeySM(newMinor, oldMinor), expected);
            EXPECT_EQ(table().findIntervalIDBetweenMapKeySM(newMinor, oldMajor), expected);
            // The found degree leads back to the new root's pitch.
            EXPECT_EQ((oldRoot + KStoredMaster::degreesIndexToRootShift[expected] + 12) % 12, newRoot);
        }
    }
    // C major to Eb major: "b3".
    EXPECT_EQ(table().findIntervalIDBetweenMapKeySM(QRVMapKeySharpsMinor(3, -1, false), QRVMapKeySharpsMinor()), 11);
}

TEST(QRVStoredMusicMaster, SecondBuildAppendsButLookupsKeepTheFirst)
{
    QRVStoredMusicMaster mm;
    const QRVStoredNoteName before = mm.findStoredNoteGiven(11, 0, 12);
    mm.createCompleteDegreesArray();
    EXPECT_EQ(mm.completeDegreesArrayByKey.size(), 24u);
    EXPECT_EQ(mm.findStoredNoteGiven(11, 0, 12), before);
    // Pitch classes past 11 still read nothing, even though entries exist there.
    EXPECT_FALSE(mm.findStoredNoteGiven(13, 0, 2).isValid);
}

TEST(QRVStoredMusicMaster, EmptiedTableReadsNothing)
{
    QRVStoredMusicMaster mm;
    mm.completeDegreesArrayByKey.clear();
    EXPECT_FALSE(mm.findStoredNoteGiven(0, 0, 2).isValid);
    EXPECT_EQ(mm.findIntervalIDGiven(7, 0, 0, 0), 200);
}

namespace {
// Pitch class and accidental id of a spelling such as "Eb" or "Cbb".
std::pair<int, int> spelled(const QString& letterSAcc)
{
    for (int p = 0; p < 12; ++p)
        for (const QRVStoredNoteName& n : KStoredMaster::enharmonicsArray()[p].storeNoteNamesArray)
            if (n.letterSAcc == letterSAcc)
                return {n.midiMod12, n.accID};
    ADD_FAILURE() << "no spelling " << letterSAcc.toStdString();
    return {0, 0};
}
} // namespace

// Where a degree above a root would need a triple accidental, its entry holds
// the fall-back spelling of its pitch class (above Eb, "bb1" holds Db). The
// search must pass those over and find the degree written with the new root's
// letter: from Eb to Db is "b7", never "bb1".
TEST(QRVStoredMusicMaster, TripleAccidentalFallBacksDoNotWinTheIntervalSearch)
{
    struct Row {
        const char* oldRoot;
        const char* newRoot;
        const char* degree;
    };
    // Every pair of the 35 spellings that the fall-back entries got wrong.
    const Row rows[] = {
        {"Cbb", "Ab", "#6"}, {"Cbb", "Bbb", "7"},  {"Cb", "Bbb", "b7"}, {"C#", "Ab", "bb6"},  {"Dbb", "Cbb", "b7"},
        {"Dbb", "Cb", "7"},  {"Db", "Cb", "b7"},   {"D", "Ab", "b5"},   {"D#", "Ab", "bb5"},  {"Ebb", "Dbb", "b7"},
        {"Ebb", "Db", "7"},  {"Eb", "Db", "b7"},   {"E", "Ab", "b4"},   {"E#", "Ab", "bb4"},  {"Fbb", "Db", "#6"},
        {"Fbb", "Ebb", "7"}, {"Fb", "Ebb", "b7"},  {"F#", "Ab", "bb3"}, {"Gbb", "Fbb", "b7"}, {"Gbb", "Fb", "7"},
        {"Gb", "Fb", "b7"},  {"Abb", "Gbb", "b7"}, {"Abb", "Gb", "7"},  {"Ab", "Gb", "b7"},   {"Bbb", "Abb", "b7"},
        {"Bbb", "Ab", "7"},  {"Bb", "Ab", "b7"},   {"B", "Ab", "bb7"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.oldRoot) + " to " + r.newRoot);
        const auto [oldRoot, oldAcc] = spelled(QString::fromLatin1(r.oldRoot));
        const auto [newRoot, newAcc] = spelled(QString::fromLatin1(r.newRoot));
        const int found = table().findIntervalIDGiven(newRoot, newAcc, oldRoot, oldAcc);
        ASSERT_TRUE(found >= 0 && found < 50) << found;
        EXPECT_EQ(KStoredMaster::degreesArray()[found], QString::fromLatin1(r.degree));
    }

    // A chart read in Eb and shown in C: the Db chord shows as Bb, not Cbb.
    const int degree = table().findIntervalIDGiven(1, -1, 3, -1);
    EXPECT_EQ(table().findStoredNoteGiven(0, 0, degree).letterSAcc, "Bb");
    // Without the new root's accidental the fall-backs lose as well.
    EXPECT_EQ(KStoredMaster::degreesArray()[table().findIntervalIDGivenUKNewAcc(1, 3, -1)], "b7");
}

// Between any two of the 35 spellings whose interval has a degree, the search
// finds that degree: the letter distance gives its number, the remaining
// semitones its accidental, and the lower number wins ("2" before "9").
TEST(QRVStoredMusicMaster, IntervalBetweenSpellingsIsTheDegreeOfTheirLetters)
{
    const int naturalPitch[7] = {0, 2, 4, 5, 7, 9, 11};
    const QHash<QString, int>& letterIndex = KStoredMaster::noteLetterToIndex();
    std::vector<QRVStoredNoteName> spellings;
    for (const QString& letter : KStoredMaster::noteLettersArray())
        for (const QString& acc : KStoredMaster::sAccArray()) {
            const auto [pc, accID] = spelled(letter + acc);
            spellings.push_back(KStoredMaster::enharmonicsArray()[pc].storeNoteNamesArray[accID + 2]);
        }
    ASSERT_EQ(spellings.size(), 35u);
    int checked = 0;
    for (const QRVStoredNoteName& o : spellings) {
        for (const QRVStoredNoteName& n : spellings) {
            const int steps =
                (letterIndex.value(n.letterSAcc.left(1)) - letterIndex.value(o.letterSAcc.left(1)) + 7) % 7;
            int acc = ((n.midiMod12 - o.midiMod12 - naturalPitch[steps]) % 12 + 12) % 12;
            if (acc > 6)
                acc -= 12;
            if (std::abs(acc) > 2)
                continue; // no degree spells this interval
            ++checked;
            EXPECT_EQ(table().findIntervalIDGiven(n.midiMod12, n.accID, o.midiMod12, o.accID), 5 * steps + acc + 2)
                << o.letterSAcc.toStdString() << " to " << n.letterSAcc.toStdString();
        }
    }
    EXPECT_EQ(checked, 915);
}
