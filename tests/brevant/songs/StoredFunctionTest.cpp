/*
 * Checks a song's stored chord against the shipped map data. The fixture builds chords from the
 * map's simple functions, given by id, scale index and chord index. refreshDerivedValues then
 * fills in each chord's root, scale and symbols for a given key. The tests read root spellings and
 * accidentals, the readable form of chord-font symbols, the bass per inversion, what a copy keeps
 * and what it resets, and how a pivot chord is named in its new key.
 */
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Chords of the shipped map, with the jazz style's pairs.
class StoredFunction : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The notes catalogue is touched before the map data is fetched. Then mapa1's pairs are
        // loaded into the shared custom pair master.
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::sharedMapaDataMaster();
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
    }

    // The key interval 2 is the unison: the chord stands in the song's key.
    std::shared_ptr<QRVStoredFunction> chord(qint64 id, qint64 scale, qint64 chordIndex, qint64 inversion = 0,
                                             qint64 keyInterval = 2, bool minor = false)
    {
        // The constructor takes the key interval before the inversion, the reverse of this
        // helper's parameter order.
        return std::make_shared<QRVStoredFunction>(map->simpleFunction(id), scale, chordIndex, keyInterval, inversion,
                                                   0, minor, false, 960, 0);
    }

    std::shared_ptr<QRVMapaDataMaster> map;
};

TEST_F(StoredFunction, DerivedValuesFollowTheKeyAndTheSongsOwnPair)
{
    // V/ii (id 19) on the Mixolydian pair, which the jazz map does not make its default.
    auto fiveOfTwo = chord(19, 1, 77);
    const auto function = map->simpleFunction(19);
    const qint64 before = function->curPairIndex;
    const size_t pairsBefore = function->storedFunction->pairs.size();
    // The first two arguments are the key's root and accidental, so 0, 0 is C and 3, -1 below is E
    // flat. The returned key here is C major.
    const QRVMapKeySharpsMinor key = fiveOfTwo->refreshDerivedValues(0, 0, false, false, false, false, false);
    EXPECT_EQ(fiveOfTwo->rootLSAcc, "A");
    EXPECT_EQ(fiveOfTwo->chordSymbol, "A7");
    EXPECT_EQ(fiveOfTwo->myRoot, 9);
    EXPECT_EQ(fiveOfTwo->scaleName, "Mixolydian");
    EXPECT_EQ(fiveOfTwo->funcionalChordSymbol, "V7/ii");
    EXPECT_TRUE(fiveOfTwo->pivotFuncionalChordSymbol.isEmpty());
    EXPECT_EQ(key.rootMod12, 0);
    EXPECT_FALSE(key.mapIsInMinor);
    // The pair stays on the map function; the map's choice is put back.
    EXPECT_EQ(function->storedFunction->pairs.size(), pairsBefore + 1);
    EXPECT_EQ(function->curPairIndex, before);
    fiveOfTwo->refreshDerivedValues(0, 0, false, false, false, false, false);
    EXPECT_EQ(function->storedFunction->pairs.size(), pairsBefore + 1);

    fiveOfTwo->refreshDerivedValues(3, -1, false, false, false, false, false); // Eb major
    // Worked example: in E flat the chord a step above the tonic is F minor, and its V7 is C7.
    // Likewise in C, A7 is V7 of D.
    EXPECT_EQ(fiveOfTwo->chordSymbol, "C7");
}

TEST_F(StoredFunction, RootAccidentalFromTheKeyTables)
{
    struct Case {
        qint64 keyInterval; // puts the key root on a pitch class, seen from C
        bool minor;
        qint64 expected;
    };
    // Degree indexes: "#4" (F#) and "3" (E) above C.
    const qint64 sharpFour = KStoredMaster::degreesIndexDict().value("#4");
    const qint64 third = KStoredMaster::degreesIndexDict().value("3");
    // F sharp as a major key root takes a flat (-1) and as a minor key root a sharp (1). E takes
    // no accidental either way.
    const Case cases[] = {{sharpFour, false, -1}, {sharpFour, true, 1}, {third, false, 0}, {third, true, 0}};
    for (const Case& c : cases) {
        auto f = chord(0, 0, 65, 0, c.keyInterval, c.minor);
        // Guards that the key interval put the root on F sharp (6) or E (4) before its accidental
        // is read.
        ASSERT_EQ(f->myMapRootNote.midiMod12, c.keyInterval == sharpFour ? 6 : 4);
        // With false, the accidental is simply the map root note's own.
        EXPECT_EQ(f->rootAccidental(true), c.expected);
        EXPECT_EQ(f->rootAccidental(false), f->myMapRootNote.accID);
    }
}

TEST_F(StoredFunction, TheRootsAccidentalFollowsItsSpelling)
{
    struct Case {
        qint64 id, keyRoot, keyAcc;
        bool simple;
        qint64 expected;
    };
    // rootNoteValue gives the accidental of the chord's root as spelled in the key: -1 flat, 1
    // sharp, 2 double sharp. The simplified spelling of F double sharp is G, with 0.
    const Case cases[] = {
        {15, 0, 0, false, -1}, // Db7 in C
        {27, 4, 1, false, 1},  // G#7 (V/vi) in E
        {27, 3, -1, false, 0}, // G7 (V/vi) in Eb
        {22, 1, 1, false, 2},  // Fx (ii/iii) in C#
        {22, 1, 1, true, 0},   // ... simplified: G
    };
    for (const Case& c : cases) {
        const auto pair = map->simpleFunction(c.id)->currentPair();
        auto f = chord(c.id, pair.stGlobalIndex, pair.chGlobalIndex);
        f->updateRootNotes(c.keyRoot, c.keyAcc);
        EXPECT_EQ(f->rootNoteValue(c.simple, false), c.expected) << c.id << " in " << c.keyRoot;
    }
    auto f = chord(0, 0, 65);
    EXPECT_EQ(f->keyPrefersFlats(6), 1);
    // An argument 12 higher gives the same answer. In minor, the same argument gives 0.
    EXPECT_EQ(f->keyPrefersFlats(18), 1);
    f->isMapInMinor = true;
    EXPECT_EQ(f->keyPrefersFlats(6), 0);
}

TEST_F(StoredFunction, DisplayChordSymbolSpellsTheChordFontCodes)
{
    // Each row is a chord-font code followed by its readable spelling. An empty symbol stays
    // empty.
    auto f = chord(0, 0, 65);
    const QString codes[][2] = {{"C^", "Cmaj7"},         {"D.7", "Dm7"},    {"Bt7", "Bo7"},
                                {"G7\u201C4", "G7sus4"}, {"C@9", "Cadd9"},  {"C&", "Caug"},
                                {"wV", "subV"},          {"Ct^", "Comaj7"}, {"", ""}};
    for (const auto& code : codes) {
        f->chordSymbol = code[0];
        EXPECT_EQ(f->displayChordSymbol(), code[1]);
    }
}

TEST_F(StoredFunction, BassByInversion)
{
    auto f = chord(3, 1, 77); // G7
    f->refreshDerivedValues(0, 0, false, false, false, false, false);
    // Inversions 0 to 3 put the root, third, fifth and seventh of G7 in the bass (7, 11, 2, 5).
    // Inversion 4 gives the pedal note, and 5 gives the root again.
    const qint64 expected[] = {7, 11, 2, 5, f->pedalMidi, 7};
    for (qint64 inversion = 0; inversion <= 5; ++inversion) {
        f->inversionID = inversion;
        EXPECT_EQ(f->bassMidiMod12(), expected[inversion]) << inversion;
    }
    // A pair without a valid third: the root.
    auto sus = chord(3, 1, 124); // G7sus4
    sus->refreshDerivedValues(0, 0, false, false, false, false, false);
    sus->inversionID = 3;
    EXPECT_EQ(sus->bassMidiMod12(), 5);
    // For inversion 4 the pedal note is returned as set, here 10.
    auto power = chord(0, 0, 53);
    power->inversionID = 4;
    power->pedalMidi = 10;
    EXPECT_EQ(power->bassMidiMod12(), 10);
}

TEST_F(StoredFunction, CopyKeepsThePivotAndStartsTheArrowsAfresh)
{
    auto pivot = std::make_shared<QRVStoredFunction>(map->simpleFunction(1), 2, 69, map->simpleFunction(26), 2, 69, 5,
                                                     1, 2, false, false, 480, 8);
    pivot->setPivot(map->simpleFunction(13), 3, 69, 7, true);
    pivot->arrowBracketID = 2;
    pivot->skipArrowBracketID = 0;
    pivot->chordSymbol = "x";
    // The copy shares the pivot function object and keeps the pivot's ids, the modulation and
    // minor flags and the interval to the starting root. It resets both arrow brackets to -1 and
    // clears the chord symbol.
    const auto copy = pivot->copy();
    EXPECT_EQ(copy->realPivotF.get(), map->simpleFunction(13).get());
    EXPECT_EQ(copy->realPivotScaleID, 3);
    EXPECT_EQ(copy->realPivotChordID, 69);
    EXPECT_TRUE(copy->isModulation);
    EXPECT_TRUE(copy->isMapInMinor);
    EXPECT_EQ(copy->intervalIDToStartingMapRoot, 7);
    EXPECT_EQ(copy->arrowBracketID, -1);
    EXPECT_EQ(copy->skipArrowBracketID, -1);
    EXPECT_TRUE(copy->chordSymbol.isEmpty());
    EXPECT_EQ(copy->durationInTicks, 480);
    EXPECT_EQ(copy->noteIndexFromProgressionXML, 8);
}

TEST_F(StoredFunction, APivotIsReadInItsNewKey)
{
    // ii of C (Dm7) that is vi of F: the pivot names it in the new key.
    auto f = chord(1, 2, 69);
    f->refreshDerivedValues(0, 0, false, false, false, false, false);
    EXPECT_TRUE(f->pivotFuncionalChordSymbol.isEmpty());
    const qint64 fourth = KStoredMaster::degreesIndexDict().value("4");
    f->setPivot(map->simpleFunction(13), 3, 69, fourth, false);
    f->refreshDerivedValues(0, 0, false, false, false, false, false);
    // The chord's own symbols stay in C: "D.7" is the font code for Dm7, as in the display table.
    // The saved key becomes F, pitch class 5.
    EXPECT_EQ(f->pivotFuncionalChordSymbol, "vi7");
    EXPECT_EQ(f->chordSymbol, "D.7");
    EXPECT_EQ(f->funcionalChordSymbol, "ii7");
    EXPECT_EQ(f->savedKeySM.rootMod12, 5);
}

} // namespace
