/*
 * Tests how QRVStructure spells roots and notes in the current key and builds its names and info
 * texts. Tests run on SpellingKeyTest, whose setKey sets the current key from a pitch class and an
 * accidental and whose settings allow the spelling options to change. A root is spelled as
 * fIntervalToTarget above the key root, or, for a secondary root, above the pitch class in f2Root.
 * Node shifts move a root by fifths. The other tests cover abbreviation of long names, the
 * bullet-joined names list, the default name and what counts as unnamed, the info paragraph and
 * the attributed key-and-name text.
 */
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/structures/QRVHexatonicStructure.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/structures/QRVStructureModes.h"
#include "common/QtPrinters.h"
#include "tests/chordwell/SpellingKeyTest.h"
#include "tests/chordwell/structures/StructureTestSupport.h"

#include <gtest/gtest.h>

using namespace structuretest;

using StructureNamesTest = SpellingKeyTest;

TEST_F(StructureNamesTest, rootNameFollowsTheKeyAndTheIntervalToTheTarget)
{
    struct Case {
        int keyRoot;
        int keyAcc;
        const char* interval;
        const char* expected;
    };
    // Each case gives a key pitch class, its accidental and an interval. For example, key 2 (D)
    // with "3" spells F#, and key 0 with "b3" spells Eb.
    const std::vector<Case> cases{
        {0, 0, "1", "C"}, {1, -1, "1", "Db"}, {2, 0, "1", "D"},  {6, 1, "1", "F#"},
        {0, 0, "5", "G"}, {0, 0, "b3", "Eb"}, {2, 0, "3", "F#"},
    };
    for (const Case& c : cases) {
        setKey(c.keyRoot, c.keyAcc);
        auto st = sourceOf({0, 1, 4});
        st->fIntervalToTarget = QString::fromLatin1(c.interval);
        EXPECT_EQ(st->rootLSAcc(), QString::fromLatin1(c.expected)) << c.keyRoot << " " << c.interval;
    }
    // With the defaults the root spells as C, never sharp, whatever the key.
    setKey(6, 1);
    EXPECT_FALSE(sourceOf({0, 1, 4})->isSharps());
}

TEST_F(StructureNamesTest, secondaryRootIsNamedFromItsTarget)
{
    // No setKey here. The expected root D is the fifth above pitch class 7 (G), the value in
    // f2Root.
    auto st = sourceOf({0, 1, 4});
    st->isRootSecondary = true;
    st->f2IntervalToMapRoot = "5";
    st->f2Root = 7;
    st->fIntervalToTarget = "5";
    EXPECT_FALSE(st->f2IsSharp());
    EXPECT_EQ(st->rootLSAcc(), "D");
    // The same in a given key: in E major the target is B and its fifth F#.
    EXPECT_EQ(st->rootLSAccWithKeySM(QRVMapKeySharpsMinor(4, 0, false), 11, true), "F#");
}

TEST_F(StructureNamesTest, simplifiedSpellingOfAnESharpRoot)
{
    // E# is the third of C# major. simpleESharp spells it as F; the E# spelling is expected only
    // once simpleESharp and simpleAccidentals are both off.
    setKey(1, 1); // C# major: its third is E#
    auto st = sourceOf({0, 1, 4});
    st->fIntervalToTarget = "3";
    settings->simpleESharp = true;
    EXPECT_EQ(st->rootLSAcc(), "F");
    settings->simpleESharp = false;
    settings->simpleAccidentals = false;
    EXPECT_EQ(st->rootLSAcc(), "E#");
}

TEST_F(StructureNamesTest, notesSpelledAboveTheRoot)
{
    setKey(2, 0);
    // Notes are listed in nodesArray order, which steps by fifths from the root: D A E B F# C# G.
    auto dMajor = sourceOf({0, 1, 2, 3, 4, 5, 11});
    dMajor->setRoot(2);
    QStringList names;
    for (const auto& note : dMajor->nodesArray)
        names << dMajor->noteToLSAcc(note->node());
    EXPECT_EQ(names.join(' '), "D A E B F# C# G");
    for (int node : {0, 1, 4, 5})
        EXPECT_EQ(dMajor->nodeLSAcc(node, true), dMajor->nodeLSAcc(node, false));
    EXPECT_EQ(dMajor->nodeLSAcc(5, true), dMajor->noteToLSAcc(5));
}

TEST_F(StructureNamesTest, rootPitchClassesWithNodeShiftAndSource)
{
    auto st = sourceOf({0, 1, 4});
    // Each nodeShift step moves the root a fifth. Root 60 is pitch class 0, so shift 1 gives 7 and
    // shift -1 gives 5.
    st->setRoot(60);
    st->nodeShift = 1;
    EXPECT_EQ(st->rootMod12UsingNodeShift(), 7);
    st->nodeShift = -1;
    EXPECT_EQ(st->rootMod12UsingNodeShift(), 5);

    // Dorian of the C major family placed on D: its source starts on C.
    QRVStructureModes family(1, QStringLiteral("1,1,1,1,1,6,1"), 1);
    std::shared_ptr<QRVStructure> dorian;
    for (const auto& mode : family.structures)
        if (mode->n == 3)
            dorian = mode;
    ASSERT_TRUE(dorian);
    // On D, the Dorian's source (the C-based mode) has its root at 0, and a shift of 1 moves it a
    // fifth to 7.
    dorian->setRoot(2);
    EXPECT_EQ(dorian->sourceRootMod12(), 0);
    dorian->nodeShift = 1; // as if on A
    EXPECT_EQ(dorian->sourceRootMod12UsingNodeShift(), 7);
    setKey(2, 0);
    dorian->fIntervalToTarget = "1";
    EXPECT_EQ(dorian->sourceRootLSAcc(), "C");
}

TEST_F(StructureNamesTest, neighbouringModeRootsAreSharpOrNot)
{
    // For an E triad the next mode's root is B (11), with no sharp, and the previous mode's root
    // is G# (8), a sharp. The same two methods give 67 and 64 for a triad on 60.
    setKey(4, 0); // E major: E B G#
    auto triad = sourceOf({0, 1, 4});
    triad->setRoot(4);
    EXPECT_FALSE(triad->rootForNextModeOverCircleIsSharp());
    EXPECT_TRUE(triad->rootForPrevModeOverCircleIsSharp());
}

TEST_F(StructureNamesTest, abbreviationAppliesOnlyToLongNames)
{
    const auto st = sourceOf({0, 1, 4});
    // Abbreviation starts at 30 characters: 29 characters come back unchanged and 30 are
    // shortened.
    const QString short29 = "Major Scale With Extra Notes."; // 29 characters
    ASSERT_EQ(short29.size(), 29);
    EXPECT_EQ(st->abbreviateName(short29), short29);
    const QString long30 = "Major Scale With Extra Notes..";
    ASSERT_EQ(long30.size(), 30);
    EXPECT_EQ(st->abbreviateName(long30), "Maj Scale With Extra Notes..");
    EXPECT_EQ(st->abbreviateName("Septatonic Harmonic Minor Dominant Bebop"), "Setpa. Harm. Min Dom BBop");
    EXPECT_EQ(st->abbreviateName("Messiaen Mode 3 Truncated Inverse Chromatic"), "Messn. M3 Trunc. Inv. Chrom");
    EXPECT_EQ(st->abbreviateName("Augmented Diatonic 1st Inv. Omit 5 add 9"), "Aug Diat. 1i O5 A 9");
}

TEST_F(StructureNamesTest, namesListDefaultNameAndUnnamed)
{
    auto st = sourceOf({0, 1, 4});
    EXPECT_EQ(st->namesList(), "");
    EXPECT_TRUE(st->isUnnamed());
    EXPECT_EQ(st->defaultName(), "");
    // namesList joins names with " • " and skips empty entries. A structure counts as unnamed when
    // it has no names, when its first name is empty or when its first name begins "Unnamed".
    st->names = {"A", "", "B"};
    EXPECT_EQ(st->namesList(), QString("A \u2022 B"));
    EXPECT_FALSE(st->isUnnamed());
    st->defaulNameIndex = 2;
    EXPECT_EQ(st->defaultName(), "B");
    // An index past the end of names gives an empty default name instead of failing.
    st->defaulNameIndex = 7;
    EXPECT_EQ(st->defaultName(), "");
    st->names = {"Unnamed: 1,3,8"};
    EXPECT_TRUE(st->isUnnamed());
    st->names = {"", "B"};
    EXPECT_TRUE(st->isUnnamed());
    // Names in the list are abbreviated too: this one reaches 30 characters, so "Major" becomes
    // "Maj".
    st->names = {"A very long name of a Major structure kind", "B"};
    EXPECT_EQ(st->namesList(), QString("A very long name of a Maj structure kind \u2022 B"));
}

TEST_F(StructureNamesTest, informationParagraph)
{
    auto source = sourceOf({0, 1, 2, 3, 4, 5, 11});
    source->names = {"X"};
    source->modeCount = 7;
    source->isSymmetric = false;
    // The wording follows the data: "modes" against "mode" for a count of 1, and the symmetry
    // sentence taken from isSymmetric.
    EXPECT_EQ(source->getInfoText(),
              "The X is a Source Structure which has 7 possible modes. It is composed of 7 notes and can be "
              "transposed without repeating notes, into 12 different keys. This structure does not present any "
              "transpositional symmetry. This structure is not a bi-triadic hexatonic.");

    auto diminished = sourceOf({0, 3, 6, 9});
    diminished->names = {"Dim7"};
    diminished->modeCount = 1;
    // storeData is called here instead of setting isSymmetric by hand, and the text then reports
    // symmetry and 3 keys.
    diminished->storeData();
    EXPECT_EQ(diminished->getInfoText(),
              "The Dim7 is a Source Structure which has 1 possible mode. It is composed of 4 notes and can be "
              "transposed without repeating notes, into 3 different keys. This is a symmetrical structure with a "
              "limited amount of transpositions. This structure is not a bi-triadic hexatonic.");

    // A mode names its source ("the X") and shows modeModeIndex plus one ("mode 2"). The pair
    // count is taken from the array size even though neither pair has triads.
    auto mode = QRVStructure::make(QStringLiteral("1,1,1,1,1,6,1"), 3);
    mode->setSourceStructure(source);
    mode->names = {"Dorian"};
    mode->modeModeIndex = 1;
    mode->modeCount = 7;
    mode->isHexatonic = true;
    mode->hexatonicPairsArray = {std::make_shared<QRVHexatonicStructure>(), std::make_shared<QRVHexatonicStructure>()};
    EXPECT_TRUE(mode->getInfoText().startsWith("The Dorian is mode 2 of the X which has 7 possible modes."));
    EXPECT_TRUE(mode->getInfoText().endsWith(
        " This is a bi-triadic hexatonic structure that can be formed by 2 triadic pair/s. "));
}

TEST_F(StructureNamesTest, keyAndNameTexts)
{
    setKey(2, 0);
    auto st = sourceOf({0, 1, 4});
    st->names = {"Major Triad"};
    st->nodeShift = 1;
    st->setRoot(2);
    // Three runs: the root at the first size, a space, then the default name at the second size.
    const plat::AttributedText text = st->keyAndNameAttributedString(20, 12, 2, 0);
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0].text, "D");
    EXPECT_EQ(text[0].fontSize, 20);
    EXPECT_EQ(text[1].text, " ");
    EXPECT_EQ(text[2].text, "Major Triad");
    EXPECT_EQ(text[2].fontSize, 12);
    // The shift variant applies nodeShift 1, so the root D moves a fifth to A.
    const plat::AttributedText shifted = st->keyAndNameUsingShiftAttributedString(20, 12, 2, 0);
    ASSERT_EQ(shifted.size(), 3u);
    EXPECT_EQ(shifted[0].text, "A");
}
