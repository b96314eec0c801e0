/*
 * Exercises a single structure built from a comma-separated vector of node gaps and a mode number:
 * its node and note lists, binary code and symmetry, what storeData derives, how a chosen chord
 * splits chord tones from tensions, its XML record, copying, and the shared data decoder's texts
 * and attributes. storeData reads mode-related results against a source linked with
 * setSourceStructure; with no link it gives neutral values instead of failing. The expected values
 * place node k at 7k mod 12 semitones above the root, so node 1 is the fifth and node 4 the major
 * third.
 */
#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/core/K.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/structures/QRVDataDecoder.h"
#include "Chordwell/structures/QRVHexatonicStructure.h"
#include "Chordwell/structures/QRVStructureModes.h"
#include "Platform/foundation/Console.h"
#include "common/QtPrinters.h"
#include "tests/chordwell/structures/StructureTestSupport.h"

#include <gtest/gtest.h>

using namespace structuretest;

TEST(QRVStructure, constructionGivesMembersInNodeOrderAndNoAnalysis)
{
    // The gaps 1,1,1,1,1,6,1 add up to 12; their running sums 0,1,2,3,4,5,11 are the nodes, and
    // the last gap closes the cycle back to node 0.
    const auto st = QRVStructure::make(QStringLiteral("1,1,1,1,1,6,1"), 1);
    EXPECT_EQ(st->n, 1);
    EXPECT_EQ(nodesOf(st->nodesArray), (std::vector<int>{0, 1, 2, 3, 4, 5, 11}));
    EXPECT_TRUE(st->notesArrayByMidi.empty());
    EXPECT_TRUE(st->ctString.isEmpty());
    EXPECT_EQ(st->root(), 0);
    EXPECT_EQ(st->realChordStIndex, -1);
    EXPECT_EQ(st->modeCount, 1);
    // Each note carries the structure's belonging list.
    for (const auto& note : st->nodesArray)
        EXPECT_EQ(note->nodeBelongingArray, st->nodeBelongingArray);
}

TEST(QRVStructure, binaryCodeTranspositionsAndSymmetry)
{
    struct Case {
        const char* vector;
        int modeCount;
        const char* binary;
        int transpositions;
        bool symmetric;
    };
    // Binary digits mark pitch classes from the left: nodes 0..5 and 11 map to 0,7,2,9,4,11,5,
    // which gives 101011010101. The vector 3,3,3,3 repeats every 3 semitones, so it has only 3
    // transpositions, and 2,2,2,2,2,2 repeats every 2, so it has 2.
    const std::vector<Case> cases{
        {"1,1,1,1,1,6,1", 7, "101011010101", 12, false},
        {"3,3,3,3", 1, "100100100100", 3, true},
        {"2,2,2,2,2,2", 1, "101010101010", 2, true},
        {"1,3,8", 3, "100010010000", 12, false},
    };
    for (const Case& c : cases) {
        auto st = QRVStructure::make(QString::fromLatin1(c.vector), 1);
        // make leaves modeCount at 1 (see the first test), so each row sets the count it is
        // checked with.
        st->modeCount = c.modeCount;
        EXPECT_EQ(st->binaryCode(), QString::fromLatin1(c.binary)) << c.vector;
        EXPECT_EQ(st->transpositionCount(), c.transpositions) << c.vector;
        EXPECT_EQ(st->isSymmetricCalc(), c.symmetric) << c.vector;
    }
}

TEST(QRVStructure, storeDataOfTheMajorScaleAndItsSecondMode)
{
    auto source = QRVStructure::make(QStringLiteral("1,1,1,1,1,6,1"), 1);
    // Linking the scale to itself gives storeData a source to measure against, so sourceNodeNumber
    // comes out 0.
    source->setSourceStructure(source);
    source->modeCount = 7;
    source->storeData();
    EXPECT_TRUE(source->isMajorThirdInStructure);
    EXPECT_EQ(source->sourceNodeNumber, 0);
    EXPECT_FALSE(source->isSymmetric);
    EXPECT_EQ(source->transpositionCount(), 12);

    // Mode 2 starts on node 1: the nodes 1,2,3,4,5,11,0 minus 1 give 0,1,2,3,4,10,11, and the
    // source's node 0 lands at -1, which wraps to 11.
    auto second = QRVStructure::make(QStringLiteral("1,1,1,1,1,6,1"), 2);
    second->setSourceStructure(source);
    second->modeCount = 7;
    second->storeData();
    EXPECT_EQ(nodesOf(second->nodesArray), (std::vector<int>{0, 1, 2, 3, 4, 10, 11}));
    // The source's first member is the fourth of this mode.
    EXPECT_EQ(second->sourceNodeNumber, 11);
}

TEST(QRVStructure, rootPlacesNotesAndStoreDataPutsItBackToZero)
{
    auto triad = QRVStructure::make(vectorOf({0, 1, 4}), 1);
    // Root 62 puts node 0 at 62, node 1 at 62 + 7 = 69 and node 4 at 62 + 4 = 66; sorted by MIDI
    // that gives 62, 66, 69 on nodes 0, 4, 1.
    triad->setRoot(62);
    EXPECT_EQ(midisOf(triad->notesArrayByMidi), (std::vector<int>{62, 66, 69}));
    EXPECT_EQ(nodesOf(triad->notesArrayByMidi), (std::vector<int>{0, 4, 1}));
    EXPECT_EQ(triad->rootMod12(), 2);
    triad->setSourceStructure(triad);
    // storeData resets the root to 0, so the notes are laid out again from MIDI 0: 0, 4, 7.
    triad->storeData();
    EXPECT_EQ(triad->root(), 0);
    EXPECT_EQ(midisOf(triad->notesArrayByMidi), (std::vector<int>{0, 4, 7}));
}

TEST(QRVStructure, rootHandsTheSecondaryFieldsToTheNotes)
{
    auto triad = QRVStructure::make(vectorOf({0, 1, 4}), 1);
    // The secondary fields are set first; the loop below expects setRoot to have copied them onto
    // every note it lays out.
    triad->isRootSecondary = true;
    triad->f2IntervalToMapRoot = "5";
    triad->fIntervalToTarget = "5";
    triad->f2Root = 7;
    triad->setRoot(2);
    for (const auto& note : triad->notesArrayByMidi) {
        EXPECT_TRUE(note->isRootSecondary);
        EXPECT_EQ(note->f2IntervalToMapRoot, "5");
        EXPECT_EQ(note->fIntervalToTarget, "5");
        EXPECT_EQ(note->f2Root, 7);
    }
}

TEST(QRVStructure, chordIndexLinksAndUnlinksTheChordEverywhere)
{
    auto scale = sourceOf({0, 1, 2, 3, 4, 5, 11});
    auto chord = sourceOf({0, 1, 4, 5});
    scale->chordStructures = {chord};
    // Index 0 picks the chord from chordStructures and hands it to every node; the chord-tone
    // string then lists the four members as 1 3 5 7.
    scale->setChordStIndex(0);
    EXPECT_EQ(scale->chordSt(), chord);
    for (const auto& note : scale->nodesArray)
        EXPECT_EQ(note->chordSt, chord);
    EXPECT_EQ(scale->ctString, "1 3 5 7");
    scale->setChordStIndex(-1);
    EXPECT_EQ(scale->chordSt(), nullptr);
    EXPECT_EQ(scale->chordStIndex(), -1);
    for (const auto& note : scale->nodesArray)
        EXPECT_EQ(note->chordSt, nullptr);
    // An index past the list links nothing instead of reading past its end.
    scale->setChordStIndex(5);
    EXPECT_EQ(scale->chordSt(), nullptr);
}

TEST(QRVStructure, chosenChordTurnsOtherMembersIntoTensions)
{
    // The major scale's second with the triad chosen: 2 becomes the ninth.
    auto scale = sourceOf({0, 1, 2, 3, 4, 5, 11});
    EXPECT_EQ(scale->ctString, "1 3 5 7");
    // Choosing the triad drops 7 from the chord tones, while the tension string still names all
    // seven members; node 5, 11 semitones up (the major seventh), is now a tension.
    scale->setChordSt(sourceOf({0, 1, 4}));
    EXPECT_EQ(scale->ctString, "1 3 5");
    EXPECT_EQ(scale->ctTensionString, "1 3 5 7 9 11 13");
    EXPECT_TRUE(scale->noteAtNode(5)->isTension());
}

TEST(QRVStructure, originalId18IsASourceTriadThatNeverInverts)
{
    auto st = QRVStructure::make(vectorOf({0, 1, 10, 11}), 2);
    // originalId is set before storeData because storeData derives isSource and the triad flags
    // from it, with no source link.
    st->originalId = 18;
    st->storeData(); // no source link needed
    EXPECT_TRUE(st->isSource);
    EXPECT_EQ(st->sourceNodeNumber, 0);
    EXPECT_TRUE(st->overrideChordSymbolSource());
    EXPECT_TRUE(st->isTriad);
    EXPECT_FALSE(st->isInversion);
}

TEST(QRVStructure, modeWithoutSourceLinkGivesNeutralResults)
{
    auto st = QRVStructure::make(vectorOf({0, 1, 4}), 2);
    st->storeData();
    EXPECT_EQ(st->sourceNodeNumber, 0);
    EXPECT_FALSE(st->isInversion);
    EXPECT_EQ(st->ctString, "1 4 6"); // the triad read from its fifth
}

TEST(QRVStructure, addNameAndStructureXML)
{
    auto st = QRVStructure::make(QStringLiteral("1,1,1,1,1,6,1"), 1);
    // The second argument marks the default name; the index follows the last name added with true,
    // so Y leaves it at 0 and Z moves it to 2.
    st->addName("X", true);
    st->addName("Y", false);
    EXPECT_EQ(st->defaulNameIndex, 0);
    // Names are written in the order they were added, each with d='1' or d='0' for its default
    // flag.
    st->createStructureXML();
    EXPECT_EQ(st->structureXML.xmlString,
              "<mStructure>\n<n>1</n>\n<isFavorite>0</isFavorite>\n<names>\n<name d='1' >X</name>\n"
              "<name d='0' >Y</name>\n</names>\n<isHexatonic>0</isHexatonic>\n</mStructure>\n");
    st->addName("Z", true);
    EXPECT_EQ(st->defaulNameIndex, 2);

    auto unnamed = QRVStructure::make(QStringLiteral("3,3,3,3"), 1);
    unnamed->isFavorite = true;
    unnamed->createStructureXML();
    EXPECT_TRUE(unnamed->structureXML.xmlString.contains("<isFavorite>1</isFavorite>\n<names>\n</names>\n"));
}

TEST(QRVStructure, structureXMLEscapesNamesSoTheFileStaysReadable)
{
    auto st = QRVStructure::make(QStringLiteral("3,3,3,3"), 1);
    st->addName("R&B <blue> 'cool'", true);
    st->createStructureXML();
    EXPECT_TRUE(st->structureXML.xmlString.contains("<name d='1' >R&amp;B &lt;blue&gt; &apos;cool&apos;</name>\n"));
}

TEST(QRVStructure, structureXMLWritesHexatonicPairsAndSkipsUnresolvedOnes)
{
    auto hexa = QRVStructure::make(QStringLiteral("1,1,1,1,1,7"), 1);
    auto major = sourceOf({0, 1, 4});
    major->globalIndex = 64;
    auto minor = sourceOf({0, 1, 9});
    minor->globalIndex = 65;
    hexa->isHexatonic = true;
    // Arguments are A index, A shift, B index, B shift; only this pair gets its triads resolved.
    auto pair = std::make_shared<QRVHexatonicStructure>(64, 0, 65, 2);
    pair->triadA = major;
    pair->triadB = minor;
    // The second pair's triad pointers stay null, so the test expects it to be left out of hpairs
    // and to produce one console line, which the capture collects for counting.
    hexa->hexatonicPairsArray = {pair, std::make_shared<QRVHexatonicStructure>(1, 2, 3, 4)};
    plat::ConsoleCapture console;
    hexa->createStructureXML();
    EXPECT_TRUE(hexa->structureXML.xmlString.contains(
        "<isHexatonic>1</isHexatonic>\n<hpairs>\n<hpair>\n<triadA shiftA='0' >64</triadA>\n"
        "<triadB shiftB='2' >65</triadB>\n</hpair>\n</hpairs>\n</mStructure>\n"));
    EXPECT_EQ(hexa->structureXML.xmlString.count("<hpair>"), 1);
    EXPECT_EQ(console.lines().size(), 1);
}

TEST(QRVStructure, copySharesLinksAndHasItsOwnRoot)
{
    auto scale = sourceOf({0, 1, 2, 3, 4, 5, 11});
    auto chord = sourceOf({0, 1, 4});
    scale->chordStructures = {chord};
    scale->setChordStIndex(0);
    scale->names = {"Ionian"};
    scale->globalIndex = 0;
    scale->modeCount = 7;
    scale->isFavorite = true;
    scale->nodeShift = 3;
    scale->setRoot(62);
    // The copy points back to the original as its source and shares its chord and name lists, but
    // it starts unfavoured with node shift 0 and has node objects of its own, so moving its root
    // leaves the original at 62.
    auto copied = scale->copy();
    EXPECT_NE(copied.get(), scale.get());
    EXPECT_EQ(copied->sourceStructure(), scale);
    EXPECT_EQ(copied->realChordSt, chord);
    EXPECT_EQ(copied->chordStructures, scale->chordStructures);
    EXPECT_EQ(copied->names, scale->names);
    EXPECT_EQ(copied->modeCount, 7);
    EXPECT_EQ(copied->root(), 62);
    EXPECT_EQ(copied->ctString, "1 3 5");
    EXPECT_FALSE(copied->isFavorite);
    EXPECT_EQ(copied->nodeShift, 0);
    copied->setRoot(60);
    EXPECT_EQ(scale->root(), 62);
    EXPECT_NE(copied->nodesArray[0].get(), scale->nodesArray[0].get());
}

TEST(QRVDataDecoder, countAndSummaryTexts)
{
    auto major = sourceOf({0, 1, 2, 3, 4, 5, 11});
    major->modeCount = 7;
    major->names = {"X"};
    const QRVDataDecoder& dd = QRVDataDecoder::shareDataDecoder();
    // The summary joins the note count with the transposition count: 7 notes and 12 transpositions
    // here; the whole-tone scale below repeats every 2 semitones, so it has only 2.
    EXPECT_EQ(dd.summaryString(*major), "7 Notes : 12 Transpositions");
    EXPECT_EQ(dd.noteCount(*major), "N 7");
    EXPECT_EQ(dd.modeCount(*major), "M 7");
    EXPECT_EQ(dd.transpositionCount(*major), "T 12");
    EXPECT_EQ(dd.sourceTitleString(*major), "Is a Source");

    auto wholeTone = sourceOf({0, 2, 4, 6, 8, 10});
    EXPECT_EQ(dd.transpositionCount(*wholeTone), "T 2");

    auto mode = QRVStructure::make(QStringLiteral("1,1,1,1,1,6,1"), 2);
    mode->setSourceStructure(major);
    // A mode's title puts its source's first name in parentheses; with no source the parentheses
    // stay empty.
    EXPECT_EQ(dd.sourceTitleString(*mode), "Mode (X)");
    auto orphan = QRVStructure::make(QStringLiteral("1,1,1,1,1,6,1"), 2);
    EXPECT_EQ(dd.sourceTitleString(*orphan), "Mode ()");
}

TEST(QRVDataDecoder, attributesByKind)
{
    const QRVDataDecoder& dd = QRVDataDecoder::shareDataDecoder();
    // Kinds 0 to 8 each yield attributes with the requested font size; kinds outside that range
    // yield no value.
    for (int kind = 0; kind <= 8; ++kind) {
        const auto attrs = dd.attribute(kind, 14);
        ASSERT_TRUE(attrs.has_value()) << kind;
        EXPECT_EQ(attrs->fontSize, 14) << kind;
        EXPECT_TRUE(attrs->color.isValid()) << kind;
    }
    EXPECT_EQ(dd.attribute(0, 12)->fontName, QRVDataDecoder::systemFontName);
    EXPECT_EQ(dd.attribute(2, 12)->fontName, QRVDataDecoder::boldSystemFontName);
    EXPECT_NE(dd.attribute(3, 12)->fontName, QRVDataDecoder::boldSystemFontName);
    EXPECT_FALSE(dd.attribute(9, 12).has_value());
    EXPECT_FALSE(dd.attribute(-1, 12).has_value());

    // An unknown kind still gives one text run, but with no font name.
    const plat::AttributedText plain = dd.attributedString("x", 9, 12);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_TRUE(plain[0].fontName.isEmpty());
    const plat::AttributedText joined =
        dd.attributedStringByAppendingTo(dd.attributedString("C", 0, 12), dd.attributedString("maj", 3, 12), false);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0].text + joined[1].text, "Cmaj");
    EXPECT_EQ(dd.attributedStringByAppendingTo(plain, plain, true).at(1).text, " ");
}

TEST(QRVDataDecoder, eachKindTakesItsThemeColourAndFont)
{
    const QRVDataDecoder& dd = QRVDataDecoder::shareDataDecoder();
    // The chord font falls back to the system font name when K::inkpenCGFont has none, so the
    // expectations hold either way.
    const QString chordFont = K::inkpenCGFont().value_or(QRVDataDecoder::systemFontName);
    const struct {
        int kind;
        QString font;
        const char* colour;
    } cases[] = {{0, QRVDataDecoder::systemFontName, "normalText"},
                 {1, QRVDataDecoder::systemFontName, "highlightedText"},
                 {2, QRVDataDecoder::boldSystemFontName, "normalText"},
                 {3, chordFont, "normalText"},
                 {4, chordFont, "highlightedText"},
                 {5, QRVDataDecoder::boldSystemFontName, "highlightedText"},
                 {6, chordFont, "intervalsText"},
                 {7, QRVDataDecoder::systemFontName, "intervalsText"},
                 {8, chordFont, "normalNoteStaff"}};
    for (const auto& c : cases) {
        const auto attrs = dd.attribute(c.kind, 10);
        ASSERT_TRUE(attrs.has_value()) << c.kind;
        EXPECT_EQ(attrs->fontName, c.font) << c.kind;
        EXPECT_EQ(attrs->color, QRVColor::sharedQRVColor().cgcolorByName(c.colour)) << c.kind;
    }
}
