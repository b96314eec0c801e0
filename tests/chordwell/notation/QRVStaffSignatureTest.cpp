/*
 * Tests the staff signature's running accidental table. signatureWith adds the given
 * letter/accidental pairs to a key, standardises it and loads it at position 0 into a fresh
 * signature. accumSAcc is then called column by column and returns the accidental text to print
 * for a note, given the key and what earlier columns in the bar already set. Other tests call
 * refreshAccLayers and check the order, text and bounds of the drawn key glyph layers. Every test
 * holds a MusicSettingsGuard for its whole body while it changes global music settings.
 */
#include "Chordwell/notation/QRVStaffSignature.h"

#include "Chordwell/notation/QRVOpusTextLayer.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/graphics/Layer.h"
#include "StaffTestNotes.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

using stafftest::note;

namespace {

// Natural-sign text as accumSAcc returns it; the tests compare against it directly.
const QString kNatural = QString(QChar(0xF06E));

// A signature whose key has the given accidental on each listed letter.
std::unique_ptr<QRVStaffSignature> signatureWith(std::initializer_list<std::pair<int, int>> letterAccs,
                                                 bool grand = false)
{
    // createStandardSignature runs only after every accidental has been added. The grand flag
    // decides whether loadKeySignature fills one staff or both.
    auto key = std::make_shared<QRVKeySignature>();
    for (auto [letter, acc] : letterAccs)
        key->addAccidental(letter, acc);
    key->createStandardSignature();
    auto signature = std::make_unique<QRVStaffSignature>(grand);
    signature->loadKeySignature(key, 0);
    return signature;
}

} // namespace

// In the key with F sharp (letter 3, +1), F# at column 0 needs no sign. F at column 1 needs a
// natural. F again at column 2 needs nothing because the bar now holds F natural. F# at column 3
// must show its sharp again.
TEST(QRVStaffSignature, MeasureAccidentalsInGMajorFollowTheBar)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto sig = signatureWith({{3, 1}});
    EXPECT_EQ(sig->accumSAcc(0, note("F#", 66), false, true), QString());
    EXPECT_EQ(sig->accumSAcc(1, note("F", 65), false, true), kNatural);
    EXPECT_EQ(sig->accumSAcc(2, note("F", 65), false, true), QString());
    EXPECT_EQ(sig->accumSAcc(3, note("F#", 66), false, true), QStringLiteral("#"));
}

TEST(QRVStaffSignature, AccidentalOfOneOctaveLeavesTheOtherOctaves)
{
    const testenv::MusicSettingsGuard musicSettings;
    // With an empty key, F#66 and F#78 both need a sharp, so the table tracks each octave on its
    // own. Repeating F#66 at column 2 then needs nothing.
    auto sig = signatureWith({});
    EXPECT_EQ(sig->accumSAcc(0, note("F#", 66), false, true), QStringLiteral("#"));
    EXPECT_EQ(sig->accumSAcc(1, note("F#", 78), false, true), QStringLiteral("#"));
    EXPECT_EQ(sig->accumSAcc(2, note("F#", 66), false, true), QString());
}

TEST(QRVStaffSignature, NoteClosingABarRestartsTheNextBarFromTheKey)
{
    const testenv::MusicSettingsGuard musicSettings;
    // The true third argument marks the A at column 3 as closing its bar. Column 4 is then flagged
    // to reset to the key, so F# there needs no sign. Column 3 itself still sees the natural
    // written at column 2.
    auto sig = signatureWith({{3, 1}});
    EXPECT_EQ(sig->accumSAcc(2, note("F", 65), false, true), kNatural);
    EXPECT_EQ(sig->accumSAcc(3, note("A", 69), true, true), QString());
    EXPECT_TRUE(sig->accumAccArray[4].resetsToKeySignature);
    EXPECT_EQ(sig->accumSAcc(4, note("F#", 66), false, true), QString());
    // The natural written before the barline held inside its own bar.
    EXPECT_EQ(sig->accumSAcc(3, note("F", 65), false, true), QString());
}

TEST(QRVStaffSignature, WithoutKeySignaturesEveryLetterStartsNatural)
{
    const testenv::MusicSettingsGuard musicSettings;
    // With useKeySignature off, the key's F sharp is ignored. F# needs a written sharp, and
    // refreshAccLayers draws no key glyph layers at all.
    QRVGlobalMMSettings::sharedGlobalMMSettings()->useKeySignature = false;
    auto sig = signatureWith({{3, 1}});
    EXPECT_EQ(sig->accumSAcc(0, note("F#", 66), false, true), QStringLiteral("#"));
    sig->refreshAccLayers(10);
    EXPECT_TRUE(sig->accLayersArray.empty());
    EXPECT_TRUE(sig->accsLayer->sublayers().empty());
}

TEST(QRVStaffSignature, PlainSpellingDrawsDoubleAccidentalsInTheNotationFont)
{
    const testenv::MusicSettingsGuard musicSettings;
    // With simpleAccidentals off, the double flat and double sharp each come back as one
    // notation-font character, while a single flat is still the letter b.
    QRVGlobalMMSettings::sharedGlobalMMSettings()->simpleAccidentals = false;
    auto sig = signatureWith({});
    EXPECT_EQ(sig->accumSAcc(0, note("Ebb", 62), false, true), QString(QChar(0xF0BA)));
    EXPECT_EQ(sig->accumSAcc(1, note("Fx", 67), false, true), QString(QChar(0x00BF)));
    EXPECT_EQ(sig->accumSAcc(2, note("Bb", 70), false, true), QStringLiteral("b"));
}

TEST(QRVStaffSignature, ColumnFarRightExtendsTheTableWithCopies)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto sig = signatureWith({});
    EXPECT_EQ(sig->accumSAcc(0, note("C#", 61), false, true), QStringLiteral("#"));
    // One call leaves two entries. Asking for column 10 grows the table to twelve entries (columns
    // 0 to 11), and C# there needs no sign because the copied state still holds the sharp from
    // column 0. Column -1 also returns empty text.
    ASSERT_EQ(sig->accumAccArray.size(), 2u);
    EXPECT_EQ(sig->accumSAcc(10, note("C#", 61), false, true), QString());
    EXPECT_EQ(sig->accumAccArray.size(), 12u);
    EXPECT_EQ(sig->accumSAcc(-1, note("C#", 61), false, true), QString());
}

TEST(QRVStaffSignature, FlatKeyGlyphsInOrderOnBothStaves)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Letters 6 and 2 with -1 give a two-flat key on a grand staff. The letter order stays 6 then
    // 2, each staff gets one layer per flat (four sublayers in all), and with argument 10 each
    // glyph layer is 30 by 60 with font size 30.
    auto sig = signatureWith({{6, -1}, {2, -1}}, true);
    sig->refreshAccLayers(10);
    EXPECT_EQ(sig->accLetterIndexesArray, (std::vector<int>{6, 2}));
    ASSERT_EQ(sig->accLayersArray.size(), 2u);
    ASSERT_EQ(sig->accLayersGrandLowArray.size(), 2u);
    EXPECT_EQ(sig->accsLayer->sublayers().size(), 4u);
    for (const auto& layer : sig->accLayersArray) {
        EXPECT_EQ(layer->string(), QString(QChar(0xF062)));
        EXPECT_EQ(layer->bounds(), QRectF(0, 0, 30, 60));
        EXPECT_DOUBLE_EQ(layer->fontSize(), 30);
    }
    // Every new glyph goes below the earlier ones.
    EXPECT_EQ(sig->accsLayer->sublayers().front(), sig->accLayersGrandLowArray.back());
}

TEST(QRVStaffSignature, SharpsBeforeFlatsAndDoubleSharpsFirst)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto key = std::make_shared<QRVKeySignature>();
    auto sig = std::make_unique<QRVStaffSignature>(false);
    // A non-standard signature as it was recorded.
    QRVGlobalMMSettings::sharedGlobalMMSettings()->useOnlyStandardKeySignatures = false;
    key->addAccidental(0, 1);  // C#
    key->addAccidental(3, 2);  // Fx
    key->addAccidental(6, -1); // Bb
    sig->loadKeySignature(key, 0);
    sig->refreshAccLayers(10);
    // The double sharp on F (3) comes first, then the sharp on C (0), then the flat on B (6),
    // although C was added first.
    EXPECT_EQ(sig->accLetterIndexesArray, (std::vector<int>{3, 0, 6}));
    ASSERT_EQ(sig->accLayersArray.size(), 3u);
    EXPECT_EQ(sig->accLayersArray[0]->string(), QString(QChar(0xF0C0)));
    EXPECT_EQ(sig->accLayersArray[1]->string(), QString(QChar(0xF023)));
}
