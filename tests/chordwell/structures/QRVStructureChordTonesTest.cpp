/*
 * Tests the chord-tone analysis of QRVStructure. It checks chord-tone, tension and degree strings
 * and avoid notes for the major-scale modes and the altered scale, and the finders that pick root,
 * third or sus4, fifth, seventh or sixth, and ninths. It also covers weighted random choices,
 * chord-type predicates and their cached flags, inversion detection in QRVStructureModes families,
 * stable note sorts, and a structure with no members. The random tests seed plat::RandomSource
 * with a fixed value so their counts are reproducible, then reseed from entropy so that later
 * tests do not inherit that fixed sequence.
 */
#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/structures/QRVStructureModes.h"
#include "Platform/foundation/RandomSource.h"
#include "common/QtPrinters.h"
#include "tests/chordwell/structures/StructureTestSupport.h"

#include <gtest/gtest.h>

using namespace structuretest;

namespace {

// Maps a null note to "none", so that finders which return nothing can be compared as strings.
QString nameOf(const QRVStructure::Note& note)
{
    return note ? note->ctTension(false) : QStringLiteral("none");
}

} // namespace

TEST(QRVStructureChordTones, modesOfTheMajorScaleWithTheirAvoidNotes)
{
    struct Case {
        const char* mode;
        std::vector<int> nodes;
        const char* ctTension;
        const char* ct;
        const char* nonAvoid;
        std::vector<int> avoidNodes; // members that are avoid notes
        const char* degrees;
    };
    // avoidNodes lists every member for which isNodeAvoid must be true. The root counts as an
    // avoid note in Ionian and Lydian but in none of the other modes.
    const std::vector<Case> cases{
        {"Ionian", {0, 1, 2, 3, 4, 5, 11}, "1 3 5 7 9 11 13", "1 3 5 7", "9 13", {0, 11}, "1 2 3 4 5 6 7"},
        {"Mixolydian", {0, 1, 2, 3, 4, 10, 11}, "1 3 5 b7 9 11 13", "1 3 5 b7", "9 13", {11}, "1 2 3 4 5 6 b7"},
        {"Dorian", {0, 1, 2, 3, 9, 10, 11}, "1 b3 5 b7 9 11 13", "1 b3 5 b7", "9 11 13", {}, "1 2 b3 4 5 6 b7"},
        {"Aeolian", {0, 1, 2, 8, 9, 10, 11}, "1 b3 5 b7 9 11 b13", "1 b3 5 b7", "9 11", {8}, "1 2 b3 4 5 b6 b7"},
        {"Phrygian", {0, 1, 7, 8, 9, 10, 11}, "1 b3 5 b7 b9 11 b13", "1 b3 5 b7", "11", {7, 8}, "1 b2 b3 4 5 b6 b7"},
        {"Locrian", {0, 6, 7, 8, 9, 10, 11}, "1 b3 b5 b7 b9 11 b13", "1 b3 b5 b7", "11 b13", {7}, "1 b2 b3 4 b5 b6 b7"},
        {"Lydian", {0, 1, 2, 3, 4, 5, 6}, "1 3 5 7 9 #11 13", "1 3 5 7", "9 #11 13", {0}, "1 2 3 #4 5 6 7"},
        {"Altered", {0, 4, 6, 7, 8, 9, 10}, "1 3 b5 b7 b9 #9 b13", "1 3 b5 b7", "b9 #9 b13", {}, "1 b2 #2 3 b5 b6 b7"},
    };
    for (const Case& c : cases) {
        const auto st = sourceOf(c.nodes);
        EXPECT_EQ(st->ctTensionString, QString::fromLatin1(c.ctTension)) << c.mode;
        EXPECT_EQ(st->ctString, QString::fromLatin1(c.ct)) << c.mode;
        EXPECT_EQ(st->ctStringCalc(false), st->ctString) << c.mode;
        EXPECT_EQ(namesOf(st->nonAvoidTensionsArray()), QString::fromLatin1(c.nonAvoid)) << c.mode;
        EXPECT_EQ(st->degreeString, QString::fromLatin1(c.degrees)) << c.mode;
        // Every member node is checked, so wrong avoid flags are caught in both directions.
        for (const auto& note : st->nodesArray) {
            const bool expected =
                std::find(c.avoidNodes.begin(), c.avoidNodes.end(), note->node()) != c.avoidNodes.end();
            EXPECT_EQ(st->isNodeAvoid(note->node()), expected) << c.mode << " node " << note->node();
        }
    }
}

TEST(QRVStructureChordTones, nonMemberIsAvoidAndChordTonesBesideTheRootNeverAre)
{
    const auto ionian = sourceOf({0, 1, 2, 3, 4, 5, 11});
    // Nodes outside the scale count as avoid notes, and so do the out-of-range values 12 and -1
    // below.
    for (int node : {6, 7, 8, 9, 10})
        EXPECT_TRUE(ionian->isNodeAvoid(node)) << node;
    for (int node : {1, 4, 5})
        EXPECT_FALSE(ionian->isNodeAvoid(node)) << node;
    EXPECT_TRUE(ionian->isNodeAvoid(12));
    EXPECT_TRUE(ionian->isNodeAvoid(-1));
    // Ionian's eleventh is an avoid note, so no non-avoid eleventh exists, while Dorian's is
    // returned.
    EXPECT_EQ(nameOf(ionian->nonAvoidEleventh()), "none");
    EXPECT_EQ(nameOf(ionian->nonAvoidThirteen()), "13");
    EXPECT_EQ(nameOf(ionian->nonAvoidNinth()), "9");

    const auto dorian = sourceOf({0, 1, 2, 3, 9, 10, 11});
    EXPECT_EQ(nameOf(dorian->nonAvoidEleventh()), "11");
    EXPECT_EQ(namesOf(dorian->tensionsArray()), "9 11 13");
    // The chord tones come back as semitones above the root: 0, 3, 7, 10 for 1 b3 5 b7.
    EXPECT_EQ(dorian->ctMidiArray(), (std::vector<int>{0, 3, 7, 10}));
}

TEST(QRVStructureChordTones, nonAvoidNinthChoosesTheFlatNinthOneTimeInFive)
{
    plat::RandomSource::seed(7);
    const auto altered = sourceOf({0, 4, 6, 7, 8, 9, 10});
    int flatNinths = 0;
    int sharpNinths = 0;
    for (int i = 0; i < 10000; ++i) {
        const QString name = nameOf(altered->nonAvoidNinth());
        flatNinths += name == "b9";
        sharpNinths += name == "#9";
    }
    // Every draw is one of the two ninths; none is null.
    EXPECT_EQ(flatNinths + sharpNinths, 10000);
    // The bounds surround the expected count of 2000, which is 10000 draws at one in five.
    EXPECT_GT(flatNinths, 1800);
    EXPECT_LT(flatNinths, 2400);
    plat::RandomSource::reseedFromEntropy();
}

TEST(QRVStructureChordTones, roleFinders)
{
    struct Case {
        std::vector<int> nodes;
        const char* thirdOrSus;
        const char* fifth;
        bool fifthPerfect;
        const char* seventhOrSixth;
    };
    // "none" marks a finder that returns null; a missing fifth counts as not perfect.
    const std::vector<Case> cases{
        {{0, 1, 4}, "3", "5", true, "none"},    {{0, 1, 11}, "4", "5", true, "none"},
        {{0, 1, 2}, "2", "5", true, "none"},    {{0, 4, 6, 10}, "3", "b5", false, "b7"},
        {{0, 4, 10}, "3", "none", false, "b7"}, {{0, 1, 3, 4}, "3", "5", true, "6"},
        {{0, 1, 9, 10}, "b3", "5", true, "b7"},
    };
    for (const Case& c : cases) {
        const auto st = sourceOf(c.nodes);
        EXPECT_EQ(nameOf(st->ctRoot()), "1");
        EXPECT_EQ(nameOf(st->ctThirdOrSus4()), QString::fromLatin1(c.thirdOrSus)) << st->ctString.toStdString();
        EXPECT_EQ(nameOf(st->ctFifth()), QString::fromLatin1(c.fifth)) << st->ctString.toStdString();
        EXPECT_EQ(st->isCtFifthPerfect(), c.fifthPerfect) << st->ctString.toStdString();
        EXPECT_EQ(nameOf(st->ctSeventhOrSixth()), QString::fromLatin1(c.seventhOrSixth)) << st->ctString.toStdString();
    }
    // The scale's seventh whatever its role; the seventh as a tension.
    const auto ionian = sourceOf({0, 1, 2, 3, 4, 5, 11});
    // The scale's seventh is found whatever its role. It becomes a tension only once the chosen
    // chord, here a triad, lacks it.
    EXPECT_EQ(ionian->scaleDegreeSeventhOrSixth()->node(), 5);
    EXPECT_EQ(ionian->tension7Th(), nullptr);
    ionian->setChordSt(sourceOf({0, 1, 4}));
    EXPECT_EQ(ionian->tension7Th()->node(), 5);
    // Ionian has a ninth but is not an add9 structure, so add9 returns null; only the add9 set
    // returns its ninth.
    EXPECT_EQ(ionian->add9(), nullptr);
    EXPECT_EQ(sourceOf({0, 1, 2, 4})->add9()->node(), 2);
}

TEST(QRVStructureChordTones, randomChordToneFollowsTheWeights)
{
    plat::RandomSource::seed(11);
    auto ionian = sourceOf({0, 1, 2, 3, 4, 5, 11});
    ionian->setRoot(60);
    // With all weights zero, every draw gives 71, the seventh above root 60.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(ionian->getRandomCtMidi(0, 0, 0, 0), 71);
    int roots = 0;
    for (int i = 0; i < 11000; ++i) {
        const int midi = ionian->getRandomCtMidi(10, 0, 0, 0);
        ASSERT_TRUE(midi == 60 || midi == 71) << midi;
        roots += midi == 60;
    }
    // The bounds surround 10000 of 11000 draws, the share that odds of 10 to 1 between root and
    // seventh would give.
    EXPECT_GT(roots, 9600);
    EXPECT_LT(roots, 10400);
    for (int i = 0; i < 50; ++i) {
        const int midi = ionian->getRandomCtMidi(0, 5, 5, 0);
        // With the middle weights at 5, draws fall on 64, 67 or 71, and the root (60) is never
        // drawn.
        EXPECT_TRUE(midi == 64 || midi == 67 || midi == 71) << midi;
    }
    // A triad has no seventh: the root stands in.
    auto triad = sourceOf({0, 1, 4});
    triad->setRoot(62);
    EXPECT_EQ(triad->getRandomCtMidi(0, 0, 0, 0), 62);
    plat::RandomSource::reseedFromEntropy();
}

TEST(QRVStructureChordTypes, testsOfCommonChords)
{
    struct Case {
        std::vector<int> nodes;
        const char* ct;
        bool triad, seventh, sixth, add9, quartal, dominant, majorTriad, minor, minorNotDim;
    };
    // The five-node set analyses to "1 3 5 7" yet only containsMajorTriad is true, and the set "1
    // 3 b7" is dominant but of no other type.
    const std::vector<Case> cases{
        {{0, 1, 4}, "1 3 5", true, false, false, false, false, false, true, false, false},
        {{0, 1, 9}, "1 b3 5", true, false, false, false, false, false, false, true, true},
        {{0, 3, 6, 9}, "1 b3 b5 bb7", false, true, false, false, false, false, false, false, false},
        {{0, 6, 9, 10}, "1 b3 b5 b7", false, true, false, false, false, false, false, true, true},
        {{0, 6, 9}, "1 b3 b5", true, false, false, false, false, false, false, true, false},
        {{0, 1, 10, 11}, "1 4 5 b7", false, true, false, false, false, true, false, false, false},
        {{0, 10, 11}, "1 4 b7", false, false, false, false, true, true, false, false, false},
        {{0, 1, 3, 4}, "1 3 5 6", false, false, true, false, false, false, true, false, false},
        {{0, 1, 3, 9}, "1 b3 5 6", false, false, true, false, false, false, false, true, true},
        {{0, 1, 4, 10}, "1 3 5 b7", false, true, false, false, false, true, true, false, false},
        {{0, 1, 2, 4}, "1 2 3 5", false, false, false, true, false, false, true, false, false},
        {{0, 1, 2, 9}, "1 2 b3 5", false, false, false, true, false, false, false, true, true},
        {{0, 1, 2, 4, 5}, "1 3 5 7", false, false, false, false, false, false, true, false, false},
        {{0, 2, 4, 10}, "1 3 b7", false, false, false, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        const auto st = sourceOf(c.nodes);
        const QString label = QString::fromLatin1(c.ct);
        EXPECT_EQ(st->ctString, label);
        EXPECT_EQ(st->isTriadCalc(), c.triad) << c.ct;
        // The cached flags must match their Calc forms.
        EXPECT_EQ(st->isTriad, c.triad) << c.ct;
        EXPECT_EQ(st->isSeventhCalc(), c.seventh) << c.ct;
        EXPECT_EQ(st->isSixthCalc(), c.sixth) << c.ct;
        EXPECT_EQ(st->isAdd9Calc(), c.add9) << c.ct;
        EXPECT_EQ(st->isAdd9, c.add9) << c.ct;
        EXPECT_EQ(st->isQuartalCalc(), c.quartal) << c.ct;
        EXPECT_EQ(st->isQuartal, c.quartal) << c.ct;
        EXPECT_EQ(st->isDominant(), c.dominant) << c.ct;
        EXPECT_EQ(st->containsMajorTriad(), c.majorTriad) << c.ct;
        EXPECT_EQ(st->isMinor(), c.minor) << c.ct;
        EXPECT_EQ(st->isMinorButNotDiminishedTriad(), c.minorNotDim) << c.ct;
    }
    EXPECT_EQ(sourceOf({0, 1, 2, 4})->degreeString, "1 2 3 5");
    EXPECT_EQ(sourceOf({0, 1, 2, 9})->degreeString, "1 2 b3 5");
}

TEST(QRVStructureChordTypes, inversionsOfSourceChords)
{
    QRVStructureModes triad(2, QStringLiteral("1,3,8"), 1);
    // Only mode 1, the source chord, is not an inversion.
    for (const auto& mode : triad.structures)
        EXPECT_EQ(mode->isInversion, mode->n != 1) << mode->n;
    // From the fifth of C major: the real root is C, a fourth above G.
    const auto fromFifth = triad.structures[1];
    EXPECT_EQ(fromFifth->n, 2);
    EXPECT_EQ(fromFifth->inversionRootNode, 11);
    // The stored inversionRootNode and its recalculation must agree.
    EXPECT_EQ(fromFifth->inversionRootNodeCalc(), 11);

    // Minor seventh C Eb G Bb: read from Eb it is a major sixth chord, not an inversion.
    QRVStructureModes minorSeventh(3, vectorOf({0, 1, 9, 10}), 1);
    int inversions = 0;
    for (const auto& mode : minorSeventh.structures) {
        // Of the four modes, the one read as a sixth chord is excluded, and exactly two are
        // inversions.
        if (mode->isSixth) {
            EXPECT_FALSE(mode->isInversion) << mode->n;
        }
        inversions += mode->isInversion;
    }
    EXPECT_EQ(inversions, 2);

    // A scale's modes are not inversions.
    QRVStructureModes major(1, QStringLiteral("1,1,1,1,1,6,1"), 1);
    for (const auto& mode : major.structures)
        EXPECT_FALSE(mode->isInversion);
}

TEST(QRVStructureChordTypes, majorThirdFlagWhateverItsRole)
{
    EXPECT_TRUE(sourceOf({0, 1, 4})->isMajorThirdInStructureCalc());
    EXPECT_TRUE(sourceOf({0, 4, 9})->isMajorThirdInStructureCalc());
    EXPECT_FALSE(sourceOf({0, 1, 9})->isMajorThirdInStructureCalc());
}

TEST(QRVStructureNoteOrders, ordersAreStableAndUnknownNamesSortWithTheRoot)
{
    const auto altered = sourceOf({0, 4, 6, 7, 8, 9, 10});
    EXPECT_EQ(namesOf(altered->ctTensionArrayCalc()), "1 3 b5 b7 b9 #9 b13");
    EXPECT_EQ(altered->degreeStringCalc(false), "1 b2 #2 3 b5 b6 b7");
    // Sorting by MIDI reorders the altered scale's nodes to 0, 7, 9, 4, 6, 8, 10.
    EXPECT_EQ(nodesOf(altered->notesArrayByMidi), (std::vector<int>{0, 7, 9, 4, 6, 8, 10}));

    // Two roots (equal keys) keep their input order.
    auto first = std::make_shared<QRVNodeNoteAcc>(0, 0, std::vector<bool>(12, true));
    auto second = std::make_shared<QRVNodeNoteAcc>(0, 5, std::vector<bool>(12, true));
    auto fifth = std::make_shared<QRVNodeNoteAcc>(1, 0, std::vector<bool>(12, true));
    QRVStructure::Notes notes{fifth, first, second};
    // The sorts are stable. The two roots tie on their key and keep their input order, which the
    // reversed input to sortByDegree confirms.
    QRVStructure::sortByChordToneTension(notes);
    EXPECT_EQ(notes[0], first);
    EXPECT_EQ(notes[1], second);
    EXPECT_EQ(notes[2], fifth);
    notes = {fifth, second, first};
    QRVStructure::sortByDegree(notes);
    EXPECT_EQ(notes[0], second);
    EXPECT_EQ(notes[1], first);
    QRVStructure::sortByMidi(notes);
    EXPECT_EQ(notes[0], first); // midi 0, then 5, then 7
    EXPECT_EQ(notes[1], second);
    EXPECT_EQ(notes[2], fifth);
}

TEST(QRVStructureChordTones, structureWithoutMembersGivesEmptyResults)
{
    // An empty vector string still goes through storeData, and every result is then empty, null,
    // false or 0.
    auto empty = QRVStructure::make(QString(), 1);
    empty->storeData();
    EXPECT_TRUE(empty->ctString.isEmpty());
    EXPECT_TRUE(empty->ctTensionArray.empty());
    EXPECT_TRUE(empty->halfWholeString.isEmpty());
    EXPECT_EQ(empty->ctRoot(), nullptr);
    EXPECT_EQ(empty->ctFifth(), nullptr);
    EXPECT_FALSE(empty->isCtFifthPerfect());
    EXPECT_EQ(empty->transpositionCount(), 0);
}
