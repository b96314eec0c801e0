/*
 * Tests QRVSimpleFunction objects built directly by make() from a function string, a secondary
 * key, a fixed or free inversion and an original id. Pairs are added with addPair(scale, chord,
 * include, isDefault), and the last pair added with isDefault true sets defaultPairIndexInMyPairs.
 * The tests check chord symbols and bass pitch classes in a key, roman and functional labels in
 * the label styles, root spelling of secondary functions, and the snapshot that
 * QRVSimpleFunctionWithInversion takes from shared settings. Key 0 is C here: V in key 0 gives G7.
 */
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunctionWithInversion.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Map functions made directly, with the pairs of the generated catalogue.
class MapFunction : public ::testing::Test {
protected:
    void SetUp() override { QRVNotesCatalogueMaster::sharedCatalogMaster(); }

    // Builds the map data, wraps it in a stored function that uses the shared calculator and pair
    // database, and returns a simple function over that stored function. The default originalID 5
    // matters only in the tests that pass 0 or 74.
    static std::shared_ptr<QRVSimpleFunction> make(const QString& f, const QString& f2, qint64 inversionPermited,
                                                   qint64 originalID = 5)
    {
        const QRVFunctionInMapData data(f, f2, inversionPermited, 1, originalID, 0);
        auto stored = std::make_shared<QRVStoredSimpleFunction>(
            QRVStoredMasterCalculator::sMC(), QRVStoredStructureChordPairs::sharedStoredStChordPairs(), data);
        return std::make_shared<QRVSimpleFunction>(QRVStoredMasterCalculator::sMC(), stored, 0);
    }
    // Passes only key, inversion, pedal, pedalAcc and the jazz flag; every other argument of
    // chordSymbol is 0 or false.
    static QString symbol(const QRVSimpleFunction& f, int key, int inversion, bool jazz = false, int pedal = 0,
                          int pedalAcc = 0)
    {
        return f.chordSymbol(key, 0, false, false, inversion, pedal, pedalAcc, jazz, false);
    }
};

TEST_F(MapFunction, AnIndexBeyondThePairsUsesTheDefaultPairForSymbolsAndTheFirstPairsRoman)
{
    auto v = make("V", "", -1);
    v->storedFunction->addPair(2, 69, true, false); // Dorian m7
    v->storedFunction->addPair(1, 77, true, true);  // Mixolydian 7, the default
    // The second pair was added as default, so the default index is 1.
    ASSERT_EQ(v->storedFunction->defaultPairIndexInMyPairs, 1);
    v->curPairIndex = 5;
    // Index 5 is past both pairs. The chord symbol then comes from the default pair, 77, giving
    // G7, while the roman label "v7" shows the first pair's minor chord.
    EXPECT_EQ(symbol(*v, 0, 0), "G7");
    EXPECT_EQ(v->functionalSymbol(true, false, 0, true, false), "v7");
    v->curPairIndex = -1;
    // A negative index also falls back to the default pair, chord 77.
    EXPECT_EQ(v->currentPair().chGlobalIndex, 77);
}

TEST_F(MapFunction, TheFixedInversionChoosesTheSlashBass)
{
    auto fixed = make("V", "V", 1);
    fixed->storedFunction->addPair(1, 77, true, true);
    auto free = make("V", "V", -1);
    free->storedFunction->addPair(1, 77, true, true);
    struct Case {
        std::shared_ptr<QRVSimpleFunction> f;
        int inversion;
        QString symbol;
        int bass;
    };
    // V/V in C is D7. With fixed inversion 1, D7 keeps F# in the bass whatever inversion is asked
    // for. With a free inversion, the asked one is used: 0 gives root D (2), 2 gives fifth A (9),
    // 3 gives seventh C (0). Bass values are pitch classes mod 12.
    const Case cases[] = {
        {fixed, 2, "D7/F#", 6}, {fixed, 0, "D7/F#", 6}, {free, 2, "D7/A", 9}, {free, 0, "D7", 2}, {free, 3, "D7/C", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(symbol(*c.f, 0, c.inversion), c.symbol);
        EXPECT_EQ(c.f->bassMidiMod12(0, c.inversion, 0), c.bass);
    }
}

TEST_F(MapFunction, APedalBassIsNamedOrLeftOut)
{
    auto iv = make("IV", "", 4);
    iv->storedFunction->addPair(6, 53, true, true); // Lydian triad
    // With inversionPermited 4, IV in C is written with C in the bass, and the bass pitch class is
    // 0.
    EXPECT_EQ(symbol(*iv, 0, 0, false, 0, 0), "F/C");
    EXPECT_EQ(iv->bassMidiMod12(0, 0, 12), 0);
    // A pedal whose name comes out empty gives no slash.
    EXPECT_EQ(symbol(*iv, 0, 0, false, 0, 9), "F");
}

TEST_F(MapFunction, SecondaryFunctionsAreSpelledFromTheirKey)
{
    auto subOfTwo = make("wV", "ii", -1);
    subOfTwo->storedFunction->addPair(13, 77, true, true);
    // wV over ii has target root D, pitch class 2, but its own root is spelled Eb.
    EXPECT_EQ(subOfTwo->targetRootMidiMod12(0), 2);
    EXPECT_EQ(subOfTwo->rootName(0, 0, false), "Eb");
    EXPECT_EQ(symbol(*subOfTwo, 0, 0), "Eb7");
    // V/vi is spelled from vi: G# in E major, G in Eb major.
    auto fiveOfSix = make("V", "vi", -1);
    fiveOfSix->storedFunction->addPair(1, 77, true, true);
    // V/vi is spelled from vi: key 4 gives G#, and key 3 with -1 as second argument gives G.
    EXPECT_EQ(fiveOfSix->rootName(4, 0, false), "G#");
    EXPECT_EQ(fiveOfSix->rootName(3, -1, false), "G");
}

TEST_F(MapFunction, TheTonicsLydianPairNamesItsSharpElevenInJazz)
{
    auto tonic = make("I", "", -1, 0);
    tonic->storedFunction->addPair(6, 65, true, true);
    auto other = make("I", "", -1, 3);
    other->storedFunction->addPair(6, 65, true, true);
    // Only the function with originalID 0 and the jazz flag gets #11. The same pair on id 3, or
    // without jazz, does not.
    EXPECT_TRUE(symbol(*tonic, 0, 0, true).endsWith("#11"));
    EXPECT_FALSE(symbol(*other, 0, 0, true).contains("#11"));
    EXPECT_FALSE(symbol(*tonic, 0, 0, false).contains("#11"));
}

TEST_F(MapFunction, AnAugmentedSixthNamesItsTargetOnlyInJazzOrInversion)
{
    auto aug = make("+6", "V", -1, 74);
    aug->storedFunction->addPair(13, 77, true, true);
    // Plain, it shows "GR+6" with no target. The secondary key "/V" is added only with the second
    // flag set or with inversion 1.
    EXPECT_EQ(aug->functionalSymbol(true, false, 0, true, false), "GR+6");
    EXPECT_TRUE(aug->functionalSymbol(true, true, 0, true, false).endsWith("/V"));
    EXPECT_TRUE(aug->functionalSymbol(false, false, 1, true, false).endsWith("/V"));
    EXPECT_EQ(symbol(*aug, 0, 0), "Ab7");
}

TEST_F(MapFunction, MapTextsLoseTheirInversionMarksBeforeTheSecondaryKey)
{
    auto minorSecond = make("ii", "V", 2);
    minorSecond->storedFunction->addPair(2, 56, true, true); // Dorian minor triad
    const QString minorText = minorSecond->functionalSymbol(true, false, 0, true, false);
    EXPECT_FALSE(minorText.contains("ip/"));
    EXPECT_TRUE(minorText.endsWith("-p")) << minorText.toStdString();
    auto majorOne = make("I", "IV", 2);
    majorOne->storedFunction->addPair(0, 53, true, true);
    const QString majorText = majorOne->functionalSymbol(true, false, 0, true, false);
    // The major map text comes out exactly as "IVp", with no slash.
    EXPECT_EQ(majorText, "IVp");
    // On staffs the marks stay.
    EXPECT_TRUE(majorOne->functionalSymbol(false, false, 2, true, false).contains("p/"));
}

TEST_F(MapFunction, ANeapolitanTextIsNeverRewritten)
{
    auto n = make("N", "", 1);
    n->storedFunction->addPair(6, 53, true, true);
    // N with fixed inversion 1 gives "Nu" whatever the last flag is, and the chord is Db over its
    // third, F.
    EXPECT_EQ(n->functionalSymbol(true, false, 0, true, false), "Nu");
    EXPECT_EQ(n->functionalSymbol(true, false, 0, true, true), "Nu");
    EXPECT_EQ(symbol(*n, 0, 0), "Db/F");
}

TEST_F(MapFunction, TheMinusSignStyleWritesTheQualityInPlaceOfTheMarker)
{
    auto ii = make("ii", "", -1);
    ii->storedFunction->addPair(2, 69, true, true); // m7
    // In this style the markers u, p and | each give the m7 quality followed by J, K and L. A text
    // with no marker is returned unchanged, as "ii" shows.
    EXPECT_EQ(ii->storedFunction->berkleeRoman("iiu", 0), "II-7/J");
    EXPECT_EQ(ii->storedFunction->insertChordQuality("iip", 0), "ii-7/K");
    EXPECT_EQ(ii->storedFunction->insertChordQuality("ii|", 0), "ii-7/L");
    EXPECT_EQ(ii->storedFunction->insertChordQuality("ii", 0), "ii");
    EXPECT_EQ(ii->storedFunction->berkleeRoman("viio7", 0), "VII-t7");
    EXPECT_EQ(ii->functionalSymbol(true, false, 0, false, true), "II-7");
}

TEST_F(MapFunction, SuspensionsAreWrittenInTheChordFont)
{
    auto sus = make("V", "", -1);
    sus->storedFunction->addPair(1, 124, true, true); // Mixolydian 7sus4
    const QString text = sus->functionalSymbol(true, false, 0, false, false);
    EXPECT_FALSE(text.contains("sus"));
    // The chord symbol writes the suspension as a single character, U+201C, followed by 4, and the
    // roman label holds no "sus".
    EXPECT_EQ(symbol(*sus, 0, 0), QStringLiteral("G7\u201C4"));
}

TEST_F(MapFunction, ThePlayedSnapshotCopiesThePairInversionAndPedal)
{
    auto v = make("V", "", -1);
    v->storedFunction->addPair(1, 77, true, true);
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // These values are set on the shared settings object and stay set after this test. The
    // snapshot reads them when it is constructed.
    gms->curInversion = 3;
    gms->curPedalMidi = 7;
    const QRVSimpleFunctionWithInversion played(v);
    EXPECT_EQ(played.pair.chGlobalIndex, 77);
    EXPECT_EQ(played.inversionID, 3);
    EXPECT_EQ(played.pedalMidi, 7);
    EXPECT_EQ(played.simplef.get(), v.get());
}

} // namespace
