/*
 * Tests the chord symbol texts of QRVStructure. These cover the glyph and normal-text suffixes of
 * common chords, tension lists, the jazz flag, inversions, structures named by a chosen chord,
 * attributed text with root and bass, triad qualities, and step and interval strings. Some tests
 * change process-wide state: the shared structures settings and the music master's
 * overrideFlat6WithSharp5 flag. The fixture's TearDown restores both after every test, so that no
 * result depends on which test ran before.
 */
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/structures/QRVStructureModes.h"
#include "common/QtPrinters.h"
#include "tests/chordwell/structures/StructureTestSupport.h"

#include <gtest/gtest.h>

using namespace structuretest;

namespace {

// This is the character the glyph form puts before sus suffixes; the cases below pair kSus + "4"
// with the normal text "sus4".
const QString kSus(QChar(0x201C));

class ChordSymbolTest : public ::testing::Test {
protected:
    // This runs even when an assertion fails. Without it, a test that left
    // showTensionsInChordSymbols on would change the default chordSymbol() results in later tests.
    void TearDown() override
    {
        QRVGlobalStructuresSettings::resetSharedGStructuresS();
        QRVMusicMaster::sharedMusicMaster()->gMMs->overrideFlat6WithSharp5 = false;
    }
    // This is a reference to the shared settings object, so an assignment in a test changes global
    // state until TearDown resets it.
    QRVGlobalStructuresSettings& settings = QRVGlobalStructuresSettings::sharedGStructuresS();
};

} // namespace

TEST_F(ChordSymbolTest, suffixesOfCommonChordsInBothForms)
{
    struct Case {
        std::vector<int> nodes;
        const char* ct;
        QString glyphs;
        const char* normal;
    };
    // Each case gives nodes, the chord tones they must analyse to, and the expected glyph and
    // normal-text suffixes. The major triad has an empty suffix in both forms.
    const std::vector<Case> cases{
        {{0, 1, 4}, "1 3 5", "", ""},
        {{0, 1, 9}, "1 b3 5", ".", "m"},
        {{0, 6, 9}, "1 b3 b5", "t", "o"},
        {{0, 4, 8}, "1 3 #5", "&", "aug"},
        {{0, 1, 11}, "1 4 5", kSus + "4", "sus4"},
        {{0, 1, 2}, "1 2 5", kSus + "2", "sus2"},
        {{0, 4, 6}, "1 3 b5", "(b5)", "(b5)"},
        {{0, 1}, "1 5", "no3", "no3"},
        {{0, 4}, "1 3", "no5", "no5"},
        {{0, 9}, "1 b3", ".no5", "mno5"},
        {{0, 6, 11}, "1 4 b5", kSus + "4(b5)", "sus4(b5)"},
        {{0, 1, 3, 4}, "1 3 5 6", "6", "6"},
        {{0, 1, 3, 9}, "1 b3 5 6", ".6", "m6"},
        {{0, 1, 4, 10}, "1 3 5 b7", "7", "7"},
        {{0, 1, 4, 5}, "1 3 5 7", "^", "maj7"},
        {{0, 1, 9, 10}, "1 b3 5 b7", ".7", "m7"},
        {{0, 1, 5, 9}, "1 b3 5 7", ".^", "mmaj7"},
        {{0, 6, 9, 10}, "1 b3 b5 b7", ".7b5", "m7b5"},
        {{0, 3, 6, 9}, "1 b3 b5 bb7", "t7", "o7"},
        {{0, 4, 6, 10}, "1 3 b5 b7", "7b5", "7b5"},
        {{0, 4, 8, 10}, "1 3 #5 b7", "&7", "aug7"},
        {{0, 4, 5, 8}, "1 3 #5 7", "&^", "augmaj7"},
        {{0, 1, 10, 11}, "1 4 5 b7", "7" + kSus + "4", "7sus4"},
        {{0, 1, 5, 11}, "1 4 5 7", kSus + "4^", "sus4maj7"},
        {{0, 4, 10}, "1 3 b7", "7no5", "7no5"},
        {{0, 10, 11}, "1 4 b7", "47", "47"},
        {{0, 1, 2, 4}, "1 2 3 5", "@9", "add9"},
        {{0, 1, 2, 9}, "1 2 b3 5", ".@9", "madd9"},
    };
    for (const Case& c : cases) {
        const auto st = sourceOf(c.nodes);
        // This asserts the analysis first, so that a wrong set of chord tones stops the test
        // before the symbol checks report misleading failures.
        ASSERT_EQ(st->ctString, QString::fromLatin1(c.ct));
        // The tests show the three arguments: the first turns tensions on, or with std::nullopt
        // follows the setting; the second chooses the normal text; the third is the jazz form.
        EXPECT_EQ(st->chordSymbol(false, false, true), c.glyphs) << c.ct;
        EXPECT_EQ(st->chordSymbol(false, true, true), QString::fromLatin1(c.normal)) << c.ct;
        // The shortcuts follow the tension setting, which is off by default.
        EXPECT_EQ(st->chordSymbol(), c.glyphs) << c.ct;
        EXPECT_EQ(st->chordSymbolNormalText(), QString::fromLatin1(c.normal)) << c.ct;
        // Converting the glyph suffix on its own must give the same normal text as the structure
        // produces, for every case.
        EXPECT_EQ(QRVStructure::chordSymbolAsNormalText(c.glyphs), QString::fromLatin1(c.normal)) << c.ct;
    }
}

TEST_F(ChordSymbolTest, augmentedTriadSpelledWithFlatSixth)
{
    // Only the spelling of the augmented fifth changes (to b6); the glyph and normal symbols stay
    // "&" and "aug7".
    QRVMusicMaster::sharedMusicMaster()->gMMs->overrideFlat6WithSharp5 = true;
    const auto aug = sourceOf({0, 4, 8});
    ASSERT_EQ(aug->ctString, "1 3 b6");
    EXPECT_EQ(aug->chordSymbol(false, false, true), "&");
    const auto aug7 = sourceOf({0, 4, 8, 10});
    ASSERT_EQ(aug7->ctString, "1 3 b6 b7");
    EXPECT_EQ(aug7->chordSymbol(false, true, true), "aug7");
}

TEST_F(ChordSymbolTest, tensionsJazzAndTheirOddities)
{
    const auto lydian = sourceOf({0, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(lydian->tensionsString, "9 #11 13");
    EXPECT_EQ(lydian->chordSymbol(true, false, true), "^ (9 #11 13)");
    EXPECT_EQ(lydian->chordSymbol(true, true, true), "maj7 (9 #11 13)");
    // Tensions on and none present: the suffix keeps its trailing space.
    const auto maj7 = sourceOf({0, 1, 4, 5});
    EXPECT_EQ(maj7->chordSymbol(true, false, true), "^ ");
    settings.showTensionsInChordSymbols = true;
    // The default arguments read the setting, so turning it on gives the same text as passing true
    // explicitly.
    EXPECT_EQ(maj7->chordSymbol(), "^ ");
    EXPECT_EQ(lydian->chordSymbol(std::nullopt, true, true), "maj7 (9 #11 13)");
    settings.showTensionsInChordSymbols = false;
    // Passing std::nullopt follows the setting at each call, so switching it off drops the tension
    // list.
    EXPECT_EQ(lydian->chordSymbol(std::nullopt, true, true), "maj7");

    // Jazz off drops the minor sign.
    EXPECT_EQ(sourceOf({0, 1, 9, 10})->chordSymbol(false, false, false), "7");
    // With jazz off, the diminished sign stays; only the minor sign goes.
    EXPECT_EQ(sourceOf({0, 6, 9})->chordSymbol(false, false, false), "t");

    // The normal text turns every "t" and writes the tension "^7" as "maj77".
    EXPECT_EQ(QRVStructure::chordSymbolAsNormalText("t7"), "o7");
    EXPECT_EQ(QRVStructure::chordSymbolAsNormalText(" (^7 9)"), " (maj77 9)");
    // The conversion works on whatever text it is given, so a lone "@" becomes "add" with no
    // degree after it.
    EXPECT_EQ(QRVStructure::chordSymbolAsNormalText(kSus + "2@"), "sus2add");
}

TEST_F(ChordSymbolTest, tensionStringMarksNaturalSeventhsAndLeavesOutAvoidNotes)
{
    auto ionian = sourceOf({0, 1, 2, 3, 4, 5, 11});
    EXPECT_EQ(ionian->tensionsString, "9 13");
    // setChordSt recomputes the stored tensionsString. Against a triad, the scale's seventh
    // becomes a tension, written "^7" and listed first.
    ionian->setChordSt(sourceOf({0, 1, 4}));
    EXPECT_EQ(ionian->tensionsString, "^7 9 13");
    settings.includeAvoidInTensionsInChordSymbols = true;
    // The calculation reads includeAvoidInTensionsInChordSymbols on each call, so the avoid
    // eleventh appears only while it is on. The setting is switched back straight away.
    EXPECT_EQ(ionian->tensionsStringCalc(false), "^7 9 11 13");
    settings.includeAvoidInTensionsInChordSymbols = false;

    auto mixolydian = sourceOf({0, 1, 2, 3, 4, 10, 11});
    mixolydian->setChordSt(sourceOf({0, 1, 4}));
    // Mixolydian's flat seventh is written "b7" in the same leading position.
    EXPECT_EQ(mixolydian->tensionsString, "b7 9 13");

    // An add9 structure has no tension string, though its ninth may be a tension.
    EXPECT_TRUE(sourceOf({0, 1, 2, 4})->tensionsString.isEmpty());
    EXPECT_TRUE(sourceOf({0, 1, 4})->tensionsString.isEmpty());
    // With tensions on and none present, the separator space is still emitted, so the symbol is a
    // single space.
    EXPECT_EQ(sourceOf({0, 1, 4})->chordSymbol(true, false, true), " ");
    // Notation-font accidentals on request.
    EXPECT_EQ(sourceOf({0, 1, 2, 3, 4, 5, 6})->tensionsStringCalc(true), QString("9 ") + QChar(0xF023) + "11 13");
}

TEST_F(ChordSymbolTest, inversionsAreNamedByTheirSourceWithoutTensions)
{
    // Every inversion in the minor triad family is named by its source, "." or "m", even with
    // tensions requested.
    QRVStructureModes minor(3, vectorOf({0, 1, 9}), 1);
    for (const auto& mode : minor.structures) {
        if (!mode->isInversion)
            continue;
        EXPECT_EQ(mode->chordSymbol(true, false, true), ".") << mode->n;
        EXPECT_EQ(mode->chordSymbol(true, true, true), "m") << mode->n;
    }
}

TEST_F(ChordSymbolTest, structureNamedByItsChosenChord)
{
    auto ionian = sourceOf({0, 1, 2, 3, 4, 5, 11});
    // The structure and the chord it is named by carry different originalIds here. With tensions
    // on, the chosen chord's "maj7" is followed by the scale's tensions (9 13).
    ionian->originalId = 1;
    auto maj7 = sourceOf({0, 1, 4, 5});
    maj7->originalId = 5;
    ionian->chordStructures = {maj7};
    ionian->setChordStIndex(0);
    EXPECT_EQ(ionian->chordSymbol(false, false, true), "^");
    EXPECT_EQ(ionian->chordSymbol(true, true, true), "maj7 (9 13)");
    // A chord of the same family does not name it.
    maj7->originalId = 1;
    EXPECT_EQ(ionian->chordSymbol(false, false, true), "^");
    auto triad = sourceOf({0, 1, 4});
    triad->originalId = 1;
    // This sets a triad from the same family and forces realChordStIndex to 0; the glyph symbol
    // then becomes the triad's empty suffix.
    ionian->setChordSt(triad);
    ionian->realChordStIndex = 0;
    EXPECT_EQ(ionian->chordSymbol(false, false, true), "");
}

TEST_F(ChordSymbolTest, attributedChordSymbolWithRootAndBass)
{
    auto maj7 = sourceOf({0, 1, 4, 5});
    plat::AttributedText text = maj7->chordSymbolAttributed(20, 3, false, false);
    ASSERT_EQ(text.size(), 1u);
    // A single run holds the root letter and the suffix together, at the font size that was passed
    // in.
    EXPECT_EQ(text[0].text, "C^");
    EXPECT_EQ(text[0].fontSize, 20);
    EXPECT_EQ(maj7->chordSymbolAttributed(20, false).at(0).text, "C^");
    // With 42 as the second argument, the run has no font name.
    EXPECT_TRUE(maj7->chordSymbolAttributed(20, 42, false, false).at(0).fontName.isEmpty());

    // First inversion of C major, rooted on E: C/E.
    QRVStructureModes major(2, QStringLiteral("1,3,8"), 1);
    std::shared_ptr<QRVStructure> fromThird;
    for (const auto& mode : major.structures)
        if (mode->n == 3)
            fromThird = mode;
    ASSERT_TRUE(fromThird && fromThird->isInversion);
    // The root and target interval are set by hand before asking for the bass form. The third
    // argument true then adds "/E" after the source's letter.
    fromThird->setRoot(4);
    fromThird->fIntervalToTarget = "3";
    EXPECT_EQ(fromThird->chordSymbolAttributed(20, 3, true, false).at(0).text, "C/E");
}

TEST_F(ChordSymbolTest, triadQualityTexts)
{
    struct Case {
        std::vector<int> nodes;
        const char* quality;
    };
    const std::vector<Case> cases{
        {{0, 1, 4}, ""}, {{0, 1, 9}, "m"}, {{0, 6, 9}, "o"}, {{0, 4, 8}, "+"}, {{0, 8, 9}, "m+"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sourceOf(c.nodes)->chordSymbolTriadsPlainText(), QString::fromLatin1(c.quality))
            << sourceOf(c.nodes)->ctString.toStdString();
}

TEST_F(ChordSymbolTest, halfWholeStringsAndTheSelectedIntervalString)
{
    struct Case {
        std::vector<int> nodes;
        const char* halfWhole;
    };
    // Step lists close the octave, so each has one entry per node. For the C major triad the last
    // entry, P4, is the step from G back up to C, and a lone root gives "U".
    const std::vector<Case> cases{
        {{0, 1, 2, 3, 4, 5, 11}, "W W H W W W H"}, {{0, 1, 4}, "M3 m3 P4"}, {{0}, "U"}, {{0, 3, 6, 9}, "m3 m3 m3 m3"},
        {{0, 2, 4, 6, 8, 10}, "W W W W W W"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sourceOf(c.nodes)->halfWholeString, QString::fromLatin1(c.halfWhole));

    const auto dorian = sourceOf({0, 1, 2, 3, 9, 10, 11});
    // tensionDegreeWholeHalf selects chord-tone/tension order (0), degree order (1) or the step
    // string (2).
    settings.tensionDegreeWholeHalf = 0;
    EXPECT_EQ(dorian->curIntervalStringByGMS(), "1 b3 5 b7 9 11 13");
    settings.tensionDegreeWholeHalf = 1;
    EXPECT_EQ(dorian->curIntervalStringByGMS(), "1 2 b3 4 5 6 b7");
    settings.tensionDegreeWholeHalf = 2;
    EXPECT_EQ(dorian->curIntervalStringByGMS(), "W H W W W H W");
}

TEST_F(ChordSymbolTest, inversionWithoutItsSourceIsNamedByItsOwnChordTones)
{
    // The structure is built with make and storeData rather than through sourceOf, and nothing
    // attaches it to a family.
    auto fromFifth = QRVStructure::make(vectorOf({0, 1, 4}), 2);
    fromFifth->storeData();
    fromFifth->isInversion = true;                               // flagged, but never linked to its family
    EXPECT_EQ(fromFifth->chordSymbol(false, false, true), "46"); // 1 4 6 by the rules
    EXPECT_EQ(fromFifth->chordSymbolAttributed(12, 3, false, false).at(0).text, "C46");
}
