/*
 * Tests how an upper-structure triad turns its three degree notes into concrete pitches, orderings
 * by inversion, a chord symbol and a colon-joined text. Each test builds a triad from degree notes
 * made by the local helper and sets its kind and tension count. It then checks one method's output
 * across inversions, pitch floors, chord roots and accidental choices.
 */
#include "Chordwell/structures/QRVUST.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/structures/KUST.h"

#include <gtest/gtest.h>

namespace {

QRVStoredDegreeNote degreeNote(int id, const char* degree, const char* cttension, bool isTension = false)
{
    // The degree name must be a key of the master's degree table. An unknown name gives -1, which
    // the next expectation reports along with the name. The id passed in is what later reads back
    // as the note's catMID.
    const int index = KStoredMaster::degreesIndexDict().value(QString::fromLatin1(degree), -1);
    EXPECT_GE(index, 0) << degree;
    return QRVStoredDegreeNote(id, true, index, index, QString::fromLatin1(cttension), true, !isTension, isTension,
                               false);
}

// G major over C: root the fifth, dn2 the ninth, dn3 the major seventh.
QRVUST gMajorOverC()
{
    QRVUST ust;
    ust.rootDN = degreeNote(7, "5", "5");
    ust.dn2 = degreeNote(2, "2", "9", true);
    ust.dn3 = degreeNote(11, "7", "7");
    ust.ustID = KUST::majorTriadID;
    // Only dn2 is built as a tension, hence one.
    ust.tensionAmount = 1;
    return ust;
}

std::vector<int> midis(const std::vector<QRVStoredExactNote>& notes)
{
    std::vector<int> result;
    for (const QRVStoredExactNote& n : notes)
        result.push_back(n.midi);
    return result;
}

} // namespace

TEST(QRVUST, exactNotesClimbInInversionOrder)
{
    struct Case {
        int aboveMidi;
        int inversion;
        std::vector<int> expected;
        std::vector<const char*> names;
    };
    // Each note is placed at or above the one before, and the first note at or above aboveMidi.
    // For inversion 0 over 60, G gives 67, D above that gives 74 and B gives 83. Inversion 3 wraps
    // back to root order, and -1 also gives root order. A floor of 67 keeps G at 67, so a note
    // equal to the floor stays where it is.
    const std::vector<Case> cases{
        {60, 0, {67, 74, 83}, {"G", "D", "B"}},  {60, 1, {62, 71, 79}, {"D", "B", "G"}},
        {60, 2, {71, 79, 86}, {"B", "G", "D"}},  {60, 3, {67, 74, 83}, {"G", "D", "B"}},
        {60, -1, {67, 74, 83}, {"G", "D", "B"}}, {0, 0, {7, 14, 23}, {"G", "D", "B"}},
        {67, 0, {67, 74, 83}, {"G", "D", "B"}},
    };
    const QRVUST ust = gMajorOverC();
    for (const Case& c : cases) {
        // The last two arguments are the chord root's MIDI, 60 for C, and its accidental choice,
        // which the next test varies.
        const std::vector<QRVStoredExactNote> notes = ust.ustExacNotes(c.aboveMidi, c.inversion, 60, 0);
        EXPECT_EQ(midis(notes), c.expected) << "above " << c.aboveMidi << " inversion " << c.inversion;
        ASSERT_EQ(notes.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(notes[i].snn.letterSAcc, QString::fromLatin1(c.names[i]));
    }
}

TEST(QRVUST, exactNotesSpellAboveTheGivenRoot)
{
    // Over Gb (6, flat) the same triad is Db major: Db, Ab, F.
    const std::vector<QRVStoredExactNote> notes = gMajorOverC().ustExacNotes(60, 0, 66, -1);
    // Over 66 the fifth has pitch class 1, found first above 60 at 61. Each later note is taken
    // above the one before it: Ab at 68, then F at 77.
    EXPECT_EQ(midis(notes), (std::vector<int>{61, 68, 77}));
    EXPECT_EQ(notes[0].snn.letterSAcc, QStringLiteral("Db"));
    EXPECT_EQ(notes[1].snn.letterSAcc, QStringLiteral("Ab"));
    EXPECT_EQ(notes[2].snn.letterSAcc, QStringLiteral("F"));
}

TEST(QRVUST, invalidNoteGivesEmptyExactNoteAndDropsTheFloor)
{
    QRVUST ust = gMajorOverC();
    ust.dn2 = KStoredMaster::invalidDegreeNote();
    const std::vector<QRVStoredExactNote> notes = ust.ustExacNotes(60, 0, 60, 0);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].midi, 67);
    EXPECT_FALSE(notes[1].snn.isValid);
    EXPECT_EQ(notes[1].midi, 0);
    EXPECT_TRUE(notes[1].snn.letterSAcc.isEmpty());
    // The floor fell to 0, so the next note takes its bare pitch class.
    EXPECT_EQ(notes[2].midi, 11);
}

TEST(QRVUST, degreeNotesByInversion)
{
    const QRVUST ust = gMajorOverC();
    // This is the same rotation as the exact notes, read back as catMID. As with -1 earlier, -5
    // gives root order rather than a rotation.
    const std::vector<std::pair<int, std::vector<int>>> cases{{0, {7, 2, 11}},
                                                              {1, {2, 11, 7}},
                                                              {2, {11, 7, 2}},
                                                              {3, {7, 2, 11}},
                                                              {-5, {7, 2, 11}}};
    for (const auto& [inversion, ids] : cases) {
        std::vector<int> got;
        for (const QRVStoredDegreeNote& n : ust.ustDegreeNotes(inversion))
            got.push_back(n.catMID);
        EXPECT_EQ(got, ids) << "inversion " << inversion;
    }
}

TEST(QRVUST, chordSymbolIsSpelledRootAndKindSuffix)
{
    struct Case {
        const char* rootDegree;
        qint64 kind;
        qint64 chordRoot;
        int rootAccID;
        bool simple;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"2", KUST::minorTriadID, 0, 0, false, "D."},
        {"2", KUST::majorTriadID, 0, 0, false, "D"},
        {"2", KUST::augmentedTriadID, 60, 0, false, "D+"}, // only the root's pitch class counts
        {"2", KUST::perfectQuartalID, 62, 0, false, "E7\u201C4"},
        {"b3", KUST::maj7Sharp4QuartalID, 0, 0, false, "Eb^7#4"},
        {"b3", KUST::maj74QuartalID, 1, 1, false, "E^74"},
        {"7", KUST::majorTriadID, 6, 1, false, "E#"},
        {"7", KUST::majorTriadID, 6, 1, true, "F"},
        {"2", KUST::nothing, 0, 0, false, "D"}, // no suffix for a kind without one
        {"2", 6, 0, 0, false, "D"},
    };
    // The root is spelled from the degree counted from chordRoot's pitch class: "7" over 6 with
    // accidental 1 spells E#, and simple gives F.
    for (const Case& c : cases) {
        QRVUST ust;
        ust.rootDN = degreeNote(1, c.rootDegree, c.rootDegree);
        ust.ustID = c.kind;
        EXPECT_EQ(ust.ustChordSymbol(c.chordRoot, c.rootAccID, c.simple), QString::fromUtf8(c.expected))
            << c.rootDegree << " kind " << c.kind;
    }
}

TEST(QRVUST, xmlStringJoinsIdsKindAndTensionAmount)
{
    QRVUST ust;
    ust.rootDN = degreeNote(12, "1", "1");
    ust.dn2 = degreeNote(15, "3", "3");
    ust.dn3 = degreeNote(20, "5", "5");
    ust.ustID = 3;
    ust.tensionAmount = 2;
    // The ids are the notes' catMIDs, followed by the kind and the tension count. An invalid note
    // writes -1 in its place.
    EXPECT_EQ(ust.xmlString(), QStringLiteral("12:15:20:3:2"));
    ust.dn2 = KStoredMaster::invalidDegreeNote();
    EXPECT_EQ(ust.xmlString(), QStringLiteral("12:-1:20:3:2"));
}
