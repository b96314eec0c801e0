/*
 * Tests the note arithmetic of QRVStructure: notes found by index or by node number, stepping by
 * MIDI number, tablature ranges, chord voicings, key signatures, placement inside a larger
 * structure, play strings and the demo listings. Structures come from sourceOf with node numbers
 * that count fifths from C, so {0, 1, 4} is C G E, a major triad. Several tests read or change the
 * shared key in QRVGlobalMMSettings, or change nodeShift as a side effect, so they restore the key
 * or check the shift explicitly. The last test makes sure a structure with no members ends each
 * search instead of looping.
 */
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Platform/foundation/Console.h"
#include "common/QtPrinters.h"
#include "tests/chordwell/structures/StructureTestSupport.h"

#include <gtest/gtest.h>

using namespace structuretest;

namespace {

// A major-triad shape set on the given root number.
std::shared_ptr<QRVStructure> majorTriadOn(int root)
{
    auto triad = sourceOf({0, 1, 4});
    triad->setRoot(root);
    return triad;
}

} // namespace

TEST(QRVStructureNotes, notesByIndexRepeatAnOctaveHigher)
{
    const auto triad = majorTriadOn(60);
    // Indexes past the last member continue an octave higher: index 3 is 60 + 12 = 72, 5 is 67 +
    // 12 = 79 and 6 is 84. A negative index gives nullptr.
    const std::vector<std::pair<int, int>> cases{{0, 60}, {1, 64}, {2, 67}, {3, 72}, {5, 79}, {6, 84}};
    for (const auto& [index, midi] : cases)
        EXPECT_EQ(triad->note(index)->midi(), midi) << index;
    // A new note each time; the stored ones stay where they are.
    auto copy = triad->note(4);
    // notesArrayByMidi is in pitch order (60, 64, 67), so entry 1 is E, and note() does not hand
    // back that stored object.
    EXPECT_NE(copy.get(), triad->notesArrayByMidi[1].get());
    EXPECT_EQ(triad->notesArrayByMidi[1]->midi(), 64);
    EXPECT_EQ(triad->note(-1), nullptr);
}

TEST(QRVStructureNotes, lookupAndStepping)
{
    const auto triad = majorTriadOn(60);
    // The index follows pitch order, so G is 2; a non-member such as 61 gives 0.
    EXPECT_EQ(triad->midiNoteIndexInStructure(67), 2);
    EXPECT_EQ(triad->midiNoteIndexInStructure(64), 1);
    EXPECT_EQ(triad->midiNoteIndexInStructure(61), 0);
    struct Case {
        int midi;
        int next;
        int previous;
    };
    // A non-member steps to its nearest members: 61 goes up to 64 and down to 55, the G below.
    const std::vector<Case> cases{{64, 67, 60}, {67, 72, 64}, {61, 64, 55}, {60, 64, 55}, {72, 76, 67}};
    for (const Case& c : cases) {
        EXPECT_EQ(triad->getNextMidiNoteInStructureByMidi(c.midi), c.next) << c.midi;
        EXPECT_EQ(triad->getPreviousMidiNoteInStructureByMidi(c.midi), c.previous) << c.midi;
    }
    // noteAtNode looks up by node number and returns the stored object. Node 2 (D) is not a member
    // and 12 is out of range, so both give nullptr.
    EXPECT_EQ(triad->noteAtNode(4)->midi(), 64);
    EXPECT_EQ(triad->noteAtNode(4).get(), triad->nodesArray[2].get());
    EXPECT_EQ(triad->noteAtNode(2), nullptr);
    EXPECT_EQ(triad->noteAtNode(12), nullptr);
    EXPECT_EQ(triad->rootForNextModeOverCircle(), 67);
    EXPECT_EQ(triad->rootForPrevModeOverCircle(), 64);
}

TEST(QRVStructureNotes, firstNoteAboveLogsEverySkippedNumber)
{
    const auto triad = majorTriadOn(60);
    plat::ConsoleCapture console;
    // One line is printed for each number passed over (61, 62, 63) before 64 is found; a member
    // returns itself and prints nothing.
    EXPECT_EQ(triad->getFirstNoteAboveMidiInStructure(61), 64);
    EXPECT_EQ(console.lines(), (QStringList{"61 not in st", "62 not in st", "63 not in st"}));
    console.clear();
    EXPECT_EQ(triad->getFirstNoteAboveMidiInStructure(67), 67);
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST(QRVStructureNotes, tablatureRange)
{
    // The expected values fit the lowest MIDI number of the root's pitch class at or above 52: 60
    // stays, 4 gives 52, and 3 gives 63 because 51 is too low.
    EXPECT_EQ(majorTriadOn(60)->lowestTabRootMidi(), 60);
    EXPECT_EQ(majorTriadOn(4)->lowestTabRootMidi(), 52);
    EXPECT_EQ(majorTriadOn(3)->lowestTabRootMidi(), 63);
    EXPECT_FALSE(majorTriadOn(4)->isHighTabRootMidiOutOfRange(24));
    EXPECT_TRUE(majorTriadOn(3)->isHighTabRootMidiOutOfRange(24));
    EXPECT_EQ(majorTriadOn(60)->noteTab(1, 0)->midi(), 64);
    EXPECT_EQ(majorTriadOn(4)->noteTab(1, 0)->midi(), 56);
    // On E, index 4 continues upward past the octave root 64 to G# at 68, and the expected 80 is
    // that plus the 12 passed in.
    EXPECT_EQ(majorTriadOn(4)->noteTab(4, 12)->midi(), 80);
}

TEST(QRVStructureNotes, closeVoicingOfAScaleWithItsChord)
{
    // C D E G A B on C with C E G B chosen.
    auto scale = sourceOf({0, 1, 2, 3, 4, 5});
    scale->setChordSt(sourceOf({0, 1, 4, 5}));
    // The voicing starts with bass 48 and then the chord tones 60 64 67 59. With the second flag
    // set it adds the scale's remaining notes, 74 (D) and 69 (A).
    EXPECT_EQ(scale->midiChordVoicing(false, true), (std::vector<int>{48, 60, 64, 67, 59, 74, 69}));
    EXPECT_EQ(scale->midiChordVoicing(false, false), (std::vector<int>{48, 60, 64, 67, 59}));
    EXPECT_EQ(scale->midiChordVoicingString(true, false), scale->midiChordVoicingString(false, false));
    EXPECT_EQ(scale->midiChordVoicingString(false, true), "48-60-64-67-59-74-69");
    // Gives the chord's pitch classes: C E G B.
    EXPECT_EQ(midisOf(scale->closedVoicingArray()), (std::vector<int>{0, 4, 7, 11}));

    // The Ionian's eleventh is an avoid note and never sounds.
    auto ionian = sourceOf({0, 1, 2, 3, 4, 5, 11});
    ionian->setRoot(7);
    ionian->storeData();
    // The result matches the six-note scale above exactly, so the seventh note adds nothing to the
    // voicing.
    EXPECT_EQ(ionian->midiChordVoicing(false, true), (std::vector<int>{48, 60, 64, 67, 59, 74, 69}));
    // The bass lies between 39 and 50.
    auto onB = sourceOf({0, 1, 4});
    EXPECT_EQ(onB->midiChordVoicing(false, false).front(), 48);
}

TEST(QRVStructureNotes, keySignatureOfTheSpelledNotes)
{
    // The key is shared global state. The test sets it before building the structures and puts C
    // back at the end.
    auto settings = QRVGlobalMMSettings::sharedGlobalMMSettings();
    settings->curKeySM = QRVMapKeySharpsMinor(2, 0, false);
    auto dMajor = sourceOf({0, 1, 2, 3, 4, 5, 11});
    dMajor->setRoot(2);
    dMajor->loadKeySignature();
    // In C-to-B letter order, D major's F# and C# mark positions 3 and 0.
    EXPECT_EQ(dMajor->keySignature.accArray, (std::vector<qint64>{1, 0, 0, 1, 0, 0, 0}));

    // F and F# in one structure: no key signature.
    settings->curKeySM = QRVMapKeySharpsMinor(0, 0, false);
    auto chromaticF = sourceOf({0, 1, 6, 11});
    chromaticF->setRoot(0);
    chromaticF->loadKeySignature();
    EXPECT_EQ(chromaticF->keySignature.accArray, (std::vector<qint64>(7, 0)));
    settings->curKeySM = QRVMapKeySharpsMinor(0, 0, false);
}

TEST(QRVStructureContainment, majorTriadInTheMajorScale)
{
    auto scale = sourceOf({0, 1, 2, 3, 4, 5, 11});
    auto triad = sourceOf({0, 1, 4});
    // The shifts where the triad fits are C, G and F major (0, 1, 11). The search leaves nodeShift
    // at the last shift found, isContained sets it to the shift it tests even on failure, and
    // isSuperStructureOf leaves it at 0.
    EXPECT_EQ(triad->containedArray(*scale), (std::vector<int>{0, 1, 11}));
    EXPECT_EQ(triad->nodeShift, 11);
    EXPECT_FALSE(triad->isContained(*scale, 2));
    EXPECT_EQ(triad->nodeShift, 2);
    EXPECT_TRUE(triad->isContained(*scale, 1));
    EXPECT_TRUE(scale->isSuperStructureOf(*triad));
    EXPECT_EQ(triad->nodeShift, 0);
    EXPECT_FALSE(triad->isSuperStructureOf(*scale));
}

TEST(QRVStructureContainment, augmentedTriadIsReportedOncePerShiftClass)
{
    auto chromatic = sourceOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    auto augmented = sourceOf({0, 4, 8});
    ASSERT_EQ(augmented->degreeString, "1 3 #5");
    // The augmented triad repeats every four shifts, so only shifts 0 to 3 are reported; the major
    // triad fits at all 12.
    EXPECT_EQ(augmented->containedArray(*chromatic), (std::vector<int>{0, 1, 2, 3}));
    auto major = sourceOf({0, 1, 4});
    EXPECT_EQ(major->containedArray(*chromatic).size(), 12u);
}

TEST(QRVStructureContainment, largerStructureIsNeverContainedAndKeepsItsShift)
{
    auto scale = sourceOf({0, 1, 2, 3, 4, 5, 11});
    auto triad = sourceOf({0, 1, 4});
    scale->nodeShift = 5;
    // A larger structure never fits a smaller one, and a failed search leaves nodeShift where it
    // was.
    EXPECT_TRUE(scale->containedArray(*triad).empty());
    EXPECT_EQ(scale->nodeShift, 5);
}

TEST(QRVStructureContainment, namesOfTheCoveredNotesInTheLargerStructure)
{
    auto scale = sourceOf({0, 1, 2, 3, 4, 5, 11});
    auto triad = sourceOf({0, 1, 4});
    // C major at shift 0: 1 3 5 of the Ionian, all chord tones.
    EXPECT_EQ(nodesOf(triad->nodesArrayInSuperStructure(*scale, 0)), (std::vector<int>{0, 4, 1}));
    EXPECT_EQ(triad->nodesArrayInSuperStructure(*scale, 0)[0].get(), scale->noteAtNode(0).get());
    EXPECT_EQ(triad->chordTonesInSuperStructure(*scale, 0), (std::pair<QString, int>("1  3  5  ", 3)));
    EXPECT_EQ(triad->tensionsInSuperStructure(*scale, 0), (std::pair<QString, int>("", 0)));
    // F major at shift 11: F A C = 11 13 1 of the scale; the eleventh and the root avoid.
    EXPECT_EQ(triad->tensionsInSuperStructure(*scale, 11), (std::pair<QString, int>("11  13  ", 2)));
    EXPECT_EQ(triad->chordTonesInSuperStructure(*scale, 11), (std::pair<QString, int>("1  ", 1)));
    EXPECT_EQ(triad->avoidsInSuperStructure(*scale, 11), (std::pair<QString, int>("1  11  ", 2)));
    // A shift where it does not fit.
    EXPECT_TRUE(triad->nodesArrayInSuperStructure(*scale, 2).empty());
    // Where the triad does not fit, every description is an empty string with count 0.
    EXPECT_EQ(triad->chordTonesInSuperStructure(*scale, 2), (std::pair<QString, int>("", 0)));
    EXPECT_EQ(triad->avoidsInSuperStructure(*scale, 2), (std::pair<QString, int>("", 0)));
}

TEST(QRVStructureContainment, shiftedNotes)
{
    auto triad = sourceOf({0, 1, 4});
    // Shifting adds nodeShift modulo 12: 0 + 11 = 11, 1 + 11 = 12 gives 0, and 4 + 11 = 15 gives
    // 3. The shift -13 is the same as 11. The copies are new objects that keep nodeBelongingArray.
    triad->nodeShift = 11;
    const auto shifted = triad->shiftedNodesArray();
    EXPECT_EQ(nodesOf(shifted), (std::vector<int>{11, 0, 3}));
    EXPECT_EQ(shifted[0]->nodeBelongingArray, triad->nodeBelongingArray);
    EXPECT_NE(shifted[0].get(), triad->nodesArray[0].get());
    triad->nodeShift = -13;
    EXPECT_EQ(nodesOf(triad->shiftedNodesArray()), (std::vector<int>{11, 0, 3}));
}

TEST(QRVStructurePlay, playStringsAndListings)
{
    auto triad = sourceOf({0, 1, 4});
    struct Case {
        bool octave;
        bool downward;
        const char* expected;
    };
    // The octave flag adds the root an octave up (72). The downward flag repeats the notes back
    // down, starting again from the top note.
    const std::vector<Case> cases{
        {false, false, "60 64 67"},
        {true, false, "60 64 67 72"},
        {true, true, "60 64 67 72 67 64 60"},
        {false, true, "60 64 67 67 64 60"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triad->getPlayMidiString(60, c.octave, c.downward), QString::fromLatin1(c.expected));
    EXPECT_EQ(triad->root(), 60);
    // Each minor third above 62, ending on its octave 74.
    EXPECT_EQ(sourceOf({0, 3, 6, 9})->getPlayMidiString(62, true, false), "62 65 68 71 74");

    plat::ConsoleCapture console;
    // The listing follows node order (C G E), not pitch order.
    triad->nodesArrayDemo();
    EXPECT_EQ(console.lines(), (QStringList{"NodesArrayDemo", "midi = 60 C", "midi = 67 G", "midi = 64 E", ""}));
    console.clear();
    triad->demo();
    EXPECT_EQ(console.lines().front(), "Structure Demo");
    EXPECT_TRUE(console.contains("StartingCNode = none"));
    EXPECT_TRUE(console.contains("modeModeIndex = 0  nodeModeIndex = 0"));
    EXPECT_TRUE(console.contains(" HWString = M3 m3 P4"));
    EXPECT_TRUE(console.contains(" Chord =  "));
    EXPECT_EQ(console.lines().count(" CTTString = 1 3 5"), 12);
    // demo leaves the root changed from 60 to 71, and its CTTString line appears 12 times.
    EXPECT_EQ(triad->root(), 71);
}

TEST(QRVStructureNotes, structureWithoutMembersEndsTheSearchesInsteadOfLoopingForever)
{
    plat::ConsoleCapture console;
    // "x" gives a structure with no members. The searches return their input 61, note lookups give
    // nullptr and the mode roots give 0.
    auto empty = QRVStructure::make(QStringLiteral("x"), 1);
    empty->storeData();
    EXPECT_EQ(empty->getFirstNoteAboveMidiInStructure(61), 61);
    EXPECT_EQ(empty->getNextMidiNoteInStructureByMidi(61), 61);
    EXPECT_EQ(empty->getPreviousMidiNoteInStructureByMidi(61), 61);
    EXPECT_EQ(empty->note(0), nullptr);
    EXPECT_EQ(empty->noteTab(0, 0), nullptr);
    EXPECT_EQ(empty->rootForNextModeOverCircle(), 0);
    EXPECT_EQ(empty->rootForPrevModeOverCircle(), 0);
    EXPECT_EQ(empty->getPlayMidiString(60, true, true), "72");
}
