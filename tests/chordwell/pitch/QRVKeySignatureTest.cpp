/*
 * Tests QRVKeySignature, which records at most one accidental per letter (C 0 to B 6) and derives
 * a standard signature in the sharp order F C G D A E B or the flat order B E A D G C F. It then
 * gives, per clef, the staff line of each drawn accidental. loadKeySignature reads the catalogue's
 * major-scale pair, so the fixture loads the catalogue and asserts the pair exists. Two shared
 * settings flags decide which array getUsedKeySignatureAcc and accLine read. Expected lines are
 * engraved positions turned into diatonic steps from middle C.
 */
#include "Chordwell/pitch/QRVKeySignature.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/pitch/QRVStoredNoteName.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "common/FreshCatalogue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Letter indexes, C 0 to B 6.
enum Letter : qint64 { C = 0, D, E, F, G, A, B };

using Accs = std::vector<qint64>;

// Indexed by letter, so letterNames[F] is F; stepsFromMiddleC also searches it to turn a letter
// into its index.
const char* const letterNames = "CDEFGAB";

// The usual orders of key-signature accidentals.
const std::vector<qint64> sharpOrder{F, C, G, D, A, E, B};
const std::vector<qint64> flatOrder{B, E, A, D, G, C, F};

// Diatonic steps from middle C of a written pitch such as "F5" or "A2".
qint64 stepsFromMiddleC(const std::string& pitch)
{
    // Only one-digit octaves are read: F5 is 3 + 7 * 1 = 10 steps, and A2 is 5 - 14 = -9.
    const qint64 letter = qint64(std::string(letterNames).find(pitch[0]));
    const qint64 octave = pitch[1] - '0';
    return letter + 7 * (octave - 4);
}

// Where engravers put the accidentals of a key signature, in the order they
// are written (F C G D A E B for sharps, B E A D G C F for flats).
struct ClefEngraving {
    qint64 clef;
    const char* name;
    std::vector<std::string> sharps;
    std::vector<std::string> flats;
};

// Each list is in writing order, so entry p belongs to sharpOrder[p] or flatOrder[p]. Bass and
// alto are the treble pattern moved down by whole octaves; tenor sharps follow a pattern of their
// own, with F3 below C4.
const std::vector<ClefEngraving> engravings{
    {KStaff::clefTreble,
     "treble",
     {"F5", "C5", "G5", "D5", "A4", "E5", "B4"},
     {"B4", "E5", "A4", "D5", "G4", "C5", "F4"}},
    {KStaff::clefBass, "bass", {"F3", "C3", "G3", "D3", "A2", "E3", "B2"}, {"B2", "E3", "A2", "D3", "G2", "C3", "F2"}},
    {KStaff::clefAlto, "alto", {"F4", "C4", "G4", "D4", "A3", "E4", "B3"}, {"B3", "E4", "A3", "D4", "G3", "C4", "F3"}},
    {KStaff::clefTenor,
     "tenor",
     {"F3", "C4", "G3", "D4", "A3", "E4", "B3"},
     {"B3", "E4", "A3", "D4", "G3", "C4", "F3"}},
};

// Failure-message text listing each letter's value, such as E:-1 for a flat E.
std::string accsText(const Accs& accs)
{
    std::string s;
    for (size_t i = 0; i < accs.size(); ++i)
        s += std::string(1, letterNames[i]) + ":" + std::to_string(accs[i]) + " ";
    return s;
}

// A fresh model, with the catalogue read so that keys can be loaded.
class KeySignatureTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both shared objects are reset before the catalogue is read, so each test starts from
        // default settings; sharedCatalogMaster is called only for its loading of the catalogue.
        QRVGlobalMMSettings::resetShared();
        QRVMusicMaster::resetShared();
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        ASSERT_TRUE(QRVStoredStructureChordPairs::sharedStoredStChordPairs().majorScalePair.has_value())
            << "the bundled catalogue must hold the major-scale pair";
        // This is the object every QRVKeySignature reaches through gMMs, so flipping a flag
        // mid-test changes what the key reports at its next call.
        settings = QRVGlobalMMSettings::sharedGlobalMMSettings();
        settings->useKeySignature = true;
        settings->useOnlyStandardKeySignatures = true;
    }
    // The next test (or the next use after this one) makes the shared
    // spelling settings and service anew, not with this test's key.
    void TearDown() override
    {
        QRVGlobalMMSettings::resetShared();
        QRVMusicMaster::resetShared();
    }

    Accs usedAccs(const QRVKeySignature& ks) const
    {
        Accs a;
        for (qint64 l = C; l <= B; ++l)
            a.push_back(ks.getUsedKeySignatureAcc(l));
        return a;
    }

    std::shared_ptr<QRVGlobalMMSettings> settings;
};

const Accs naturals{0, 0, 0, 0, 0, 0, 0};

} // namespace

TEST_F(KeySignatureTest, NewAndResetModelsAreEmpty)
{
    QRVKeySignature ks;
    EXPECT_EQ(ks.gMMs(), settings);
    EXPECT_TRUE(ks.isStandardKeySignatureAvailable());
    EXPECT_EQ(usedAccs(ks), naturals);
    for (const ClefEngraving& e : engravings)
        for (qint64 l = C; l <= B; ++l)
            EXPECT_EQ(ks.accLine(l, e.clef), 0) << e.name << " " << letterNames[l];

    // Fill it with a key and with accidentals of every kind, then reset.
    ks.loadKeySignature(4, -1, true); // Fb major: B double flat and six flats
    // After the reset, accidental id l % 5 - 2 gives -2, -1, 0, 1, 2, -2, -1 for C to B, so every
    // kind and its flag is set before the second reset.
    ks.resetAccArray();
    for (qint64 l = C; l <= B; ++l)
        EXPECT_TRUE(ks.addAccidental(l, l % 5 - 2));
    ks.resetAccArray();

    // A reset model must match a fresh one field by field, sentinels included: -1 for the max
    // indexes and 7, one past the last order position, for the min indexes.
    const QRVKeySignature fresh;
    EXPECT_EQ(ks.accArray, fresh.accArray);
    EXPECT_EQ(ks.standardAccArray, fresh.standardAccArray);
    EXPECT_EQ(ks.belongArray, fresh.belongArray);
    EXPECT_FALSE(ks.hayFlats || ks.hayDoubleFlats || ks.haySharps || ks.hayDoubleSharps || ks.hayNaturals);
    EXPECT_EQ((std::vector<qint64>{ks.maxDoubleFlatIndex, ks.maxFlatIndex, ks.maxDoubleSharpIndex, ks.maxSharpIndex}),
              (std::vector<qint64>{-1, -1, -1, -1}));
    EXPECT_EQ((std::vector<qint64>{ks.minFlatIndex, ks.minSharpIndex, ks.minNaturalSharpIndex, ks.minNaturalFlatIndex}),
              (std::vector<qint64>{7, 7, 7, 7}));
    EXPECT_TRUE(ks.isStandardKeySignatureAvailable());
}

TEST_F(KeySignatureTest, OrderTablesAreInversesOfEachOther)
{
    const QRVKeySignature ks;
    // The show-index tables map a letter to its order position: F is sharp position 0 and flat
    // position 6.
    EXPECT_EQ(ks.sharpIndexToNote, sharpOrder);
    EXPECT_EQ(ks.flatIndexToNote, flatOrder);
    for (qint64 p = 0; p < 7; ++p) {
        EXPECT_EQ(ks.sharpShowIndex[size_t(ks.sharpIndexToNote[size_t(p)])], p);
        EXPECT_EQ(ks.flatShowIndex[size_t(ks.flatIndexToNote[size_t(p)])], p);
    }
}

TEST_F(KeySignatureTest, FirstAccidentalOfALetterWins)
{
    QRVKeySignature ks;
    EXPECT_TRUE(ks.addAccidental(F, 1));
    // A second accidental on F, even a natural, is refused and leaves accArray, the flat and
    // natural flags and minFlatIndex untouched.
    EXPECT_FALSE(ks.addAccidental(F, -1));
    EXPECT_FALSE(ks.addAccidental(F, 0));
    EXPECT_EQ(ks.accArray[F], 1);
    EXPECT_FALSE(ks.hayFlats);
    EXPECT_FALSE(ks.hayNaturals);
    EXPECT_EQ(ks.minFlatIndex, 7);

    // Also across loading: a model keeps its first recording until reset.
    QRVKeySignature stored;
    // addStoredNote keeps the same first-wins rule: F# and then F natural leave F sharp.
    EXPECT_TRUE(stored.addStoredNote(KStoredMaster::fsNote()));
    EXPECT_FALSE(stored.addStoredNote(KStoredMaster::fNote()));
    EXPECT_EQ(stored.accArray[F], 1);
}

// Every standard key, in sharps and flats: the number of accidentals, their
// order and their lines in all four clefs. Counts: positive sharps, negative flats.
struct KeyCase {
    const char* name;
    // Root pitch class; acc is the root's accidental id, choosing a spelling such as F# (6, 1) or
    // Gb (6, -1).
    qint64 root;
    qint64 acc;
    bool major;
    int count;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const KeyCase& k, std::ostream* os)
{
    *os << k.name;
}

class StandardKeys : public KeySignatureTest, public testing::WithParamInterface<KeyCase> { };

TEST_P(StandardKeys, AccidentalsAndLinesFollowStandardEngraving)
{
    const KeyCase k = GetParam();
    QRVKeySignature ks;
    ks.loadKeySignature(k.root, k.acc, k.major);

    ASSERT_TRUE(ks.isStandardKeySignatureAvailable());
    const int n = std::abs(k.count);
    const qint64 sign = k.count > 0 ? 1 : -1;
    const std::vector<qint64>& order = k.count > 0 ? sharpOrder : flatOrder;

    // The first n letters of the order carry the sign: D major, count 2, marks F and C with 1.
    Accs expected = naturals;
    for (int p = 0; p < n; ++p)
        expected[size_t(order[size_t(p)])] = sign;
    EXPECT_EQ(ks.standardAccArray, expected) << accsText(ks.standardAccArray);
    // A key records all seven letters of its scale, so the recorded signature
    // is the standard one.
    EXPECT_EQ(ks.accArray, expected) << accsText(ks.accArray);
    EXPECT_EQ(ks.belongArray, std::vector<bool>(7, true));
    EXPECT_EQ(usedAccs(ks), expected);

    for (const ClefEngraving& e : engravings) {
        const std::vector<std::string>& lines = k.count > 0 ? e.sharps : e.flats;
        for (int p = 0; p < 7; ++p) {
            const qint64 letter = order[size_t(p)];
            const qint64 line = p < n ? stepsFromMiddleC(lines[size_t(p)]) : 0;
            EXPECT_EQ(ks.accLine(letter, e.clef), line) << e.name << " clef, " << letterNames[letter];
        }
    }
}

// Test names come from the name field, so a failing case reads as
// KeySignature/StandardKeys.AccidentalsAndLinesFollowStandardEngraving/DMajor.
INSTANTIATE_TEST_SUITE_P(KeySignature, StandardKeys,
                         testing::Values(KeyCase{"CMajor", 0, 0, true, 0}, KeyCase{"GMajor", 7, 0, true, 1},
                                         KeyCase{"DMajor", 2, 0, true, 2}, KeyCase{"AMajor", 9, 0, true, 3},
                                         KeyCase{"EMajor", 4, 0, true, 4}, KeyCase{"BMajor", 11, 0, true, 5},
                                         KeyCase{"FSharpMajor", 6, 1, true, 6}, KeyCase{"CSharpMajor", 1, 1, true, 7},
                                         KeyCase{"FMajor", 5, 0, true, -1}, KeyCase{"BFlatMajor", 10, -1, true, -2},
                                         KeyCase{"EFlatMajor", 3, -1, true, -3}, KeyCase{"AFlatMajor", 8, -1, true, -4},
                                         KeyCase{"DFlatMajor", 1, -1, true, -5}, KeyCase{"GFlatMajor", 6, -1, true, -6},
                                         KeyCase{"CFlatMajor", 11, -1, true, -7}, KeyCase{"AMinor", 9, 0, false, 0},
                                         KeyCase{"EMinor", 4, 0, false, 1}, KeyCase{"BMinor", 11, 0, false, 2},
                                         KeyCase{"FSharpMinor", 6, 1, false, 3}, KeyCase{"CSharpMinor", 1, 1, false, 4},
                                         KeyCase{"GSharpMinor", 8, 1, false, 5}, KeyCase{"DSharpMinor", 3, 1, false, 6},
                                         KeyCase{"ASharpMinor", 10, 1, false, 7}, KeyCase{"DMinor", 2, 0, false, -1},
                                         KeyCase{"GMinor", 7, 0, false, -2}, KeyCase{"CMinor", 0, 0, false, -3},
                                         KeyCase{"FMinor", 5, 0, false, -4}, KeyCase{"BFlatMinor", 10, -1, false, -5},
                                         KeyCase{"EFlatMinor", 3, -1, false, -6},
                                         KeyCase{"AFlatMinor", 8, -1, false, -7}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(KeySignatureTest, DMajorLinesAndAMinorNaturals)
{
    QRVKeySignature ks;
    ks.loadKeySignature(2, 0, true);
    EXPECT_EQ(ks.standardAccArray, (Accs{1, 0, 0, 1, 0, 0, 0}));
    // D major records naturals on its other five letters, which sets hayNaturals.
    EXPECT_TRUE(ks.hayNaturals);
    struct Row {
        qint64 letter, clef, line;
    };
    // Clef ids 7 and -1 are none of the four clefs and read the treble lines, F 10 and C 7; D has
    // no accidental in the key and so no line.
    for (const Row& r : {Row{F, KStaff::clefTreble, 10}, Row{C, KStaff::clefTreble, 7}, Row{F, KStaff::clefBass, -4},
                         Row{C, KStaff::clefBass, -7}, Row{D, KStaff::clefTreble, 0}, Row{F, 7, 10}, Row{C, -1, 7}})
        EXPECT_EQ(ks.accLine(r.letter, r.clef), r.line) << letterNames[r.letter] << " clef " << r.clef;

    // Loading another key starts from scratch.
    ks.loadKeySignature(9, 0, false);
    // Loading A minor clears D major's F and C sharps and marks all seven letters as belonging
    // again.
    EXPECT_EQ(ks.standardAccArray, naturals);
    EXPECT_EQ(ks.accArray, naturals);
    EXPECT_EQ(ks.belongArray, std::vector<bool>(7, true));
    EXPECT_FALSE(ks.haySharps);
    EXPECT_EQ(ks.accLine(F, KStaff::clefTreble), 0);
}

// Keys whose scales need double accidentals: the double ones come first in
// the order, the rest of the letters carry the single accidental.
TEST_F(KeySignatureTest, KeysWithDoubleAccidentals)
{
    struct Row {
        const char* name;
        qint64 root, acc;
        bool major;
        Accs standard;
    };
    // Fb major doubles B; Bbb major doubles B and E; G# major doubles F; D# major doubles F and C.
    // The relative minors give the same arrays as their majors.
    const std::vector<Row> rows{
        {"Fb major", 4, -1, true, {-1, -1, -1, -1, -1, -1, -2}},
        {"Db minor (relative Fb major)", 1, -1, false, {-1, -1, -1, -1, -1, -1, -2}},
        {"Bbb major", 9, -2, true, {-1, -1, -2, -1, -1, -1, -2}},
        {"G# major", 8, 1, true, {1, 1, 1, 2, 1, 1, 1}},
        {"D# major", 3, 1, true, {2, 1, 1, 2, 1, 1, 1}},
        {"E# minor (relative G# major)", 5, 1, false, {1, 1, 1, 2, 1, 1, 1}},
    };
    for (const Row& r : rows) {
        QRVKeySignature ks;
        ks.loadKeySignature(r.root, r.acc, r.major);
        EXPECT_TRUE(ks.isStandardKeySignatureAvailable()) << r.name;
        EXPECT_EQ(ks.standardAccArray, r.standard) << r.name << ": " << accsText(ks.standardAccArray);
        EXPECT_EQ(ks.accArray, r.standard) << r.name;
    }

    // Fb major as the recorded accidentals: B double flat and six flats. The
    // double flat is drawn where B's flat goes.
    QRVKeySignature ks;
    EXPECT_TRUE(ks.addAccidental(B, -2));
    for (qint64 l = C; l < B; ++l)
        EXPECT_TRUE(ks.addAccidental(l, -1));
    ks.createStandardSignature();
    EXPECT_TRUE(ks.isStandardKeySignatureAvailable());
    EXPECT_EQ(ks.standardAccArray, (Accs{-1, -1, -1, -1, -1, -1, -2}));
    EXPECT_EQ(ks.getUsedKeySignatureAcc(B), -2);
    // The double flat sits on B's flat line, B4 in treble, 6 steps; F is the seventh flat, at F2
    // in bass, 3 - 14 = -11.
    EXPECT_EQ(ks.accLine(B, KStaff::clefTreble), 6);
    EXPECT_EQ(ks.accLine(F, KStaff::clefBass), -11);
}

// Recorded accidentals that do or do not fit a standard signature, and the
// standard signature derived from them.
TEST_F(KeySignatureTest, StandardSignatureFromRecordedAccidentals)
{
    struct Row {
        const char* name;
        std::vector<std::pair<qint64, qint64>> recorded; // (letter, accidental)
        bool available;
        Accs standard;
    };
    // A gap in the order is filled: flats on B and A imply E, which comes between them in B E A,
    // unless E is recorded natural, which makes the pattern unavailable and leaves all naturals. A
    // natural D after the last flat does not conflict. A lone sharp on B is last in F C G D A E B,
    // so all seven letters get sharps.
    const std::vector<Row> rows{
        {"nothing", {}, true, naturals},
        {"naturals only", {{F, 0}, {B, 0}}, true, naturals},
        {"flats on B and A leave a gap for E", {{B, -1}, {A, -1}}, true, {0, 0, -1, 0, 0, -1, -1}},
        {"flats on B and A with a natural E", {{B, -1}, {A, -1}, {E, 0}}, false, naturals},
        {"flats on B and A with a natural D", {{B, -1}, {A, -1}, {D, 0}}, true, {0, 0, -1, 0, 0, -1, -1}},
        {"a lone sharp on B needs all seven", {{B, 1}}, true, {1, 1, 1, 1, 1, 1, 1}},
        {"sharps on F and G with a natural C", {{F, 1}, {G, 1}, {C, 0}}, false, naturals},
        {"sharps on F and C with naturals after them", {{F, 1}, {C, 1}, {G, 0}, {B, 0}}, true, {1, 0, 0, 1, 0, 0, 0}},
        {"a sharp and a flat", {{F, 1}, {B, -1}}, false, naturals},
        {"a double sharp and a flat", {{F, 2}, {B, -1}}, false, naturals},
        {"a double sharp with a natural", {{F, 2}, {B, 0}}, false, naturals},
        {"a double flat with a natural", {{B, -2}, {F, 0}}, false, naturals},
        {"a double sharp on C, sharp on F", {{C, 2}, {F, 1}}, false, naturals},
        {"double sharps on F and C, sharps after", {{F, 2}, {C, 2}, {B, 1}}, true, {2, 1, 1, 2, 1, 1, 1}},
        {"a lone double flat on E", {{E, -2}}, true, {-1, -1, -2, -1, -1, -1, -2}},
        {"double flat on E after a flat on B", {{E, -2}, {B, -1}}, false, naturals},
        {"an accidental id outside the five", {{F, 5}}, true, naturals},
    };
    for (const Row& r : rows) {
        QRVKeySignature ks;
        for (const auto& [letter, acc] : r.recorded)
            EXPECT_TRUE(ks.addAccidental(letter, acc)) << r.name;
        // addAccidental accepts every row, id 5 included, and createStandardSignature decides.
        // Sharps mixed with flats and doubles mixed with naturals are unavailable. Double sharps
        // on F and C with a B sharp give the D# major pattern, and a lone double flat on E gives
        // the Bbb major one. Id 5 yields no accidental at all.
        ks.createStandardSignature();
        EXPECT_EQ(ks.isStandardKeySignatureAvailable(), r.available) << r.name;
        EXPECT_EQ(ks.standardAccArray, r.standard) << r.name << ": " << accsText(ks.standardAccArray);
    }
}

TEST_F(KeySignatureTest, SettingsChooseTheSignatureInUse)
{
    QRVKeySignature ks;
    ks.addAccidental(B, -1);
    ks.addAccidental(A, -1);
    ks.createStandardSignature();

    // Standard signature: E flat filled in.
    EXPECT_EQ(usedAccs(ks), (Accs{0, 0, -1, 0, 0, -1, -1}));
    // With the standard signature the implied E flat is drawn at E5, 9 treble steps.
    EXPECT_EQ(ks.accLine(E, KStaff::clefTreble), 9);

    // Recorded accidentals as they are.
    settings->useOnlyStandardKeySignatures = false;
    EXPECT_EQ(usedAccs(ks), (Accs{0, 0, 0, 0, 0, -1, -1}));
    EXPECT_EQ(ks.accLine(E, KStaff::clefTreble), 0);
    // The recorded A flat is drawn at A2 in bass, 5 - 14 = -9, while E, only implied, now has no
    // line.
    EXPECT_EQ(ks.accLine(A, KStaff::clefBass), -9);

    // No key signatures at all.
    settings->useKeySignature = false;
    EXPECT_EQ(usedAccs(ks), naturals);
    // With useKeySignature off, every letter reads natural whichever the standard flag.
    settings->useOnlyStandardKeySignatures = true;
    EXPECT_EQ(usedAccs(ks), naturals);
    for (qint64 l = C; l <= B; ++l)
        EXPECT_EQ(ks.accLine(l, KStaff::clefTreble), 0);
}

TEST_F(KeySignatureTest, StoredNotesGiveLetterAndAccidental)
{
    struct Row {
        const char* name;
        QRVStoredNoteName note;
        qint64 index, acc;
    };
    QRVStoredNoteName lowB = KStoredMaster::bNote();
    lowB.letterLine = -8; // two octaves' worth below: still the letter B
    QRVStoredNoteName highC = KStoredMaster::cNote();
    highC.letterLine = 7;
    const std::vector<Row> rows{
        {"Eb", KStoredMaster::ebNote(), E, -1},
        {"F#", KStoredMaster::fsNote(), F, 1},
        {"B# (line -1)", KStoredMaster::bsNote(), B, 1},
        {"Bx (line -1)", KStoredMaster::bdsNote(), B, 2},
        {"Cbb", KStoredMaster::cbbNote(), C, -2},
        {"line -8", lowB, B, 0},
        {"line 7", highC, C, 0},
    };
    QRVKeySignature ks;
    for (const Row& r : rows) {
        const QRVKeySignature::IndexAndAccNum n = ks.storedNoteToIndexAndAccNum(r.note);
        EXPECT_EQ(n.index, r.index) << r.name;
        EXPECT_EQ(n.AccNum, r.acc) << r.name;
    }

    // The notes of Bb major recorded one by one give its signature.
    for (const QRVStoredNoteName& n :
         {KStoredMaster::bbNote(), KStoredMaster::cNote(), KStoredMaster::dNote(), KStoredMaster::ebNote(),
          KStoredMaster::fNote(), KStoredMaster::gNote(), KStoredMaster::aNote()})
        EXPECT_TRUE(ks.addStoredNote(n));
    // Bb major records flats on B and E and naturals on the other five letters, so the derived
    // signature has two flats.
    ks.createStandardSignature();
    EXPECT_EQ(ks.standardAccArray, (Accs{0, 0, -1, 0, 0, 0, -1}));
}

TEST_F(KeySignatureTest, SpelledNotesOfAStructure)
{
    // A D major triad: D, A and F#.
    std::vector<bool> triad(12, false);
    // The flags mark which circle-of-fifths nodes belong to the structure; above D (62), node 0 is
    // D, node 1 is A and node 4 is F#.
    triad[0] = triad[1] = triad[4] = true;
    struct Row {
        int node;
        qint64 index, acc;
    };
    QRVKeySignature ks;
    for (const Row& r : {Row{0, D, 0}, Row{1, A, 0}, Row{4, F, 1}}) {
        const QRVNodeNoteAcc note(r.node, 62, triad);
        const QRVKeySignature::IndexAndAccNum n = ks.noteToIndexAndAccNum(note);
        EXPECT_EQ(n.index, r.index) << "node " << r.node;
        EXPECT_EQ(n.AccNum, r.acc) << "node " << r.node;
        EXPECT_TRUE(ks.addNote(note));
    }
    // D is already recorded, so adding it again is refused.
    EXPECT_FALSE(ks.addNote(QRVNodeNoteAcc(0, 62, triad)));
    ks.createStandardSignature();
    EXPECT_EQ(ks.standardAccArray, (Accs{0, 0, 0, 1, 0, 0, 0}));
    // The F sharp in alto clef is F4, 3 steps above middle C.
    EXPECT_EQ(ks.accLine(F, KStaff::clefAlto), 3);
}

// Letter indexes outside 0-6 never touch the tables.
TEST_F(KeySignatureTest, LetterIndexesOutsideTheSevenLetters)
{
    QRVKeySignature ks;
    ks.loadKeySignature(4, 0, true); // E major: F C G D sharp
    const Accs before = ks.accArray;
    // Letters -1, 7 and 100 are refused by addAccidental and read as 0 by both getters, so E
    // major's arrays and flags stay as loaded.
    for (qint64 l : {qint64(-1), qint64(7), qint64(100)}) {
        EXPECT_FALSE(ks.addAccidental(l, -1)) << l;
        EXPECT_EQ(ks.getUsedKeySignatureAcc(l), 0) << l;
        EXPECT_EQ(ks.accLine(l, KStaff::clefTreble), 0) << l;
    }
    EXPECT_EQ(ks.accArray, before);
    EXPECT_FALSE(ks.hayFlats);
}

// Keys read from files and settings: pitch classes are taken mod 12 and
// accidental ids kept within the tables.
TEST_F(KeySignatureTest, KeysOutsideTheTables)
{
    QRVKeySignature dMajor;
    dMajor.loadKeySignature(2, 0, true);
    struct Row {
        qint64 root, acc;
        bool major;
        qint64 sameRoot, sameAcc;
    };
    // Roots wrap mod 12, so 14 and -10 both give D, and accidental ids clamp into -2..2, so 7
    // becomes 2 and -9 becomes -2.
    for (const Row& r :
         {Row{14, 0, true, 2, 0}, Row{-10, 0, true, 2, 0}, Row{6, 7, true, 6, 2}, Row{1, -9, false, 1, -2}}) {
        QRVKeySignature ks, same;
        ks.loadKeySignature(r.root, r.acc, r.major);
        same.loadKeySignature(r.sameRoot, r.sameAcc, r.major);
        EXPECT_EQ(ks.accArray, same.accArray) << r.root << " " << r.acc;
        EXPECT_EQ(ks.standardAccArray, same.standardAccArray) << r.root << " " << r.acc;
        EXPECT_EQ(ks.belongArray, same.belongArray) << r.root << " " << r.acc;
    }
    QRVKeySignature fourteen;
    fourteen.loadKeySignature(14, 0, true);
    EXPECT_EQ(fourteen.standardAccArray, dMajor.standardAccArray);
}

// Line and order tables are writable: a shortened or wrong table reads as no
// accidental instead of past its end.
TEST_F(KeySignatureTest, DamagedTablesAreReadSafely)
{
    QRVKeySignature ks;
    ks.loadKeySignature(2, 0, true);
    ks.sharpLineGClefArray.resize(2);
    EXPECT_EQ(ks.accLine(F, KStaff::clefTreble), 0);
    EXPECT_EQ(ks.accLine(C, KStaff::clefTreble), 7);

    // An order of three entries, one of them letter 40, still yields D major's sharps on F and C.
    ks.sharpIndexToNote = {3, 0, 40};
    ks.createStandardSignature();
    EXPECT_EQ(ks.standardAccArray, (Accs{1, 0, 0, 1, 0, 0, 0}));
}

// Without the catalogue there is no major-scale pair: a key leaves every
// letter natural.
TEST(KeySignatureWithoutCatalogue, KeyLeavesAllNaturals)
{
    // While unread is alive the major-scale pair is missing, as the next line asserts; loading a
    // key then clears the earlier F sharp and marks no letter as belonging.
    const testenv::FreshCatalogue unread;
    ASSERT_FALSE(QRVStoredStructureChordPairs::sharedStoredStChordPairs().majorScalePair.has_value());
    QRVKeySignature ks;
    ks.addAccidental(F, 1);
    ks.loadKeySignature(2, 0, true);
    EXPECT_EQ(ks.accArray, naturals);
    EXPECT_EQ(ks.standardAccArray, naturals);
    EXPECT_EQ(ks.belongArray, std::vector<bool>(7, false));
    EXPECT_TRUE(ks.isStandardKeySignatureAvailable());
    EXPECT_EQ(ks.accLine(F, KStaff::clefTreble), 0);
}
