/*
 * Tests the query methods of a stored structure-chord pair, using pairs taken from the test
 * catalogue (testenv's cataloguePair) and small hand-built pairs. A pair's notas list holds one
 * degree note per semitone above the root, and most lookups reduce a pitch to such a slot. Named
 * slots, chord tones, guide tones, non-avoid tensions and upper-structure triads are read from
 * those notes. The tests cover jazz symbols worked out from the chord and scale global indices,
 * quality checks on the symbol and name, scale and keyboard layouts, pitch-to-slot lookups,
 * circular walks through the structure, bass by inversion, spelled and exact notes for named
 * slots, filtered lists, voicing judgment, and seeded random triad choice.
 */
#include "Chordwell/structures/QRVStoredStructureChordPair.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/structures/KUST.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/RandomSource.h"
#include "common/CataloguePairs.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The framework catalogue's pairs that these tests look at.
enum FixturePair {
    // Each enumerator is a position in the id table in fixturePair, so the two lists must keep the
    // same order.
    IonianTriad,
    IonianMaj7,
    DorianMin7,
    MixolydianDom7,
    LocrianHalfDim,
    AlteredAug7,
    AlteredDom7b5,
    HalfWholeDom7,
    WholeToneAug7,
    MelodicMinorMinMaj7,
    LydianDominant7,
    PhrygianDominant7,
};

const QRVStoredStructureChordPair& fixturePair(int which)
{
    using namespace testenv;
    // Static so the table is built once; it is indexed by the FixturePair value.
    static const PairIds ids[] = {kIonianTriad,    kIonianMaj7,          kDorianMin7,      kMixolydianDom7,
                                  kLocrianHalfDim, kAlteredAug7,         kAlteredDom7b5,   kHalfWholeDom7,
                                  kWholeToneAug7,  kMelodicMinorMinMaj7, kLydianDominant7, kPhrygianDominant7};
    return cataloguePair(ids[which]);
}

QRVStoredStructureChordPair pairWith(qint64 ch, qint64 st, const QString& symbol, const QString& name = {})
{
    // Fills only the fields that the symbol, quality and name checks read; everything else keeps
    // its default.
    QRVStoredStructureChordPair pair;
    pair.chGlobalIndex = ch;
    pair.stGlobalIndex = st;
    pair.chordSymbol = symbol;
    pair.name = name;
    return pair;
}

std::vector<QString> ctts(const std::vector<QRVStoredDegreeNote>& notes)
{
    std::vector<QString> names;
    for (const QRVStoredDegreeNote& n : notes)
        names.push_back(n.cttension);
    return names;
}

std::vector<QString> spellings(const std::vector<QRVStoredNoteName>& names)
{
    std::vector<QString> result;
    for (const QRVStoredNoteName& n : names)
        result.push_back(n.letterSAcc);
    return result;
}

std::vector<QString> texts(std::initializer_list<const char*> items)
{
    std::vector<QString> result;
    for (const char* s : items)
        result.push_back(QString::fromUtf8(s));
    return result;
}

// The pair's slot k degree note (k semitones above the root).
const QRVStoredDegreeNote& slot(const QRVStoredStructureChordPair& pair, int k)
{
    // at() throws if the pair has fewer slots than k.
    return pair.notas.at(static_cast<std::size_t>(k));
}

} // namespace

TEST(QRVStoredStructureChordPair, chordSymbolJazzNamesTheAlteredDominants)
{
    struct Case {
        qint64 ch;
        qint64 st;
        const char* symbol;
        const char* expected;
    };
    // Traced cases: "&7" becomes "7#5" for each index pair tried, but "&7b9" is left alone. "7"
    // with chord index 77 becomes "7#11" for scale 13, "7b9" for 15 and 137, and "7#9" for 101,
    // and stays "7" for scale 0. With chord index 76 and scale 137 it also stays "7". Other
    // symbols, such as "7b5" and ".7", pass through.
    const std::vector<Case> cases{
        {99, 11, "7b5", "7b5"},   {81, 11, "&7", "7#5"},  {77, 13, "7", "7#11"}, {77, 15, "7", "7b9"},
        {77, 137, "7", "7b9"},    {77, 101, "7", "7#9"},  {81, 12, "&7", "7#5"}, {81, 12, ".7", ".7"},
        {76, 137, "7", "7"},      {99, 12, "7b5", "7b5"}, {77, 0, "7", "7"},     {12, 81, "&7", "7#5"},
        {77, 11, "&7b9", "&7b9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pairWith(c.ch, c.st, QString::fromUtf8(c.symbol)).chordSymbolJazz(), QString::fromUtf8(c.expected))
            << c.ch << "/" << c.st;
}

TEST(QRVStoredStructureChordPair, catalogueIdsGiveTheJazzSymbols)
{
    // Glyph and jazz forms mixed: minor chords keep "." and major sevenths "^", while the triad
    // has an empty symbol.
    const std::vector<std::pair<int, const char*>> cases{
        {IonianTriad, ""},        {IonianMaj7, "^"},           {DorianMin7, ".7"},        {MixolydianDom7, "7"},
        {LocrianHalfDim, ".7b5"}, {AlteredAug7, "7#5"},        {AlteredDom7b5, "7b5"},    {HalfWholeDom7, "7b9"},
        {WholeToneAug7, "7#5"},   {MelodicMinorMinMaj7, ".^"}, {LydianDominant7, "7#11"}, {PhrygianDominant7, "7b9"},
    };
    for (const auto& [position, expected] : cases)
        EXPECT_EQ(fixturePair(position).chordSymbolJazz(), QString::fromUtf8(expected)) << position;
}

TEST(QRVStoredStructureChordPair, qualityTestsReadTheChordSymbolAndName)
{
    struct Case {
        const char* symbol;
        bool minorSeventh, minorSixth, majorSeventh, diminishedSeventh, major6;
    };
    // Worked cases: ".7b5" still counts as a minor seventh, and "6/9" as a major sixth. "^" and
    // ".^" both count as major sevenths. "t7" is a diminished seventh, but "t7b9" is not.
    const std::vector<Case> cases{
        {".7", true, false, false, false, false},   {".6", false, true, false, false, false},
        {"6", false, false, false, false, true},    {"6/9", false, false, false, false, true},
        {"^", false, false, true, false, false},    {".^", false, false, true, false, false},
        {"t7", false, false, false, true, false},   {"t7b9", false, false, false, false, false},
        {".7b5", true, false, false, false, false}, {"", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const QRVStoredStructureChordPair pair = pairWith(0, 0, QString::fromUtf8(c.symbol));
        EXPECT_EQ(pair.isMinorSeventh(), c.minorSeventh) << c.symbol;
        EXPECT_EQ(pair.isMinorSixth(), c.minorSixth) << c.symbol;
        EXPECT_EQ(pair.isMajorSeventh(), c.majorSeventh) << c.symbol;
        EXPECT_EQ(pair.isDiminishedSeventh(), c.diminishedSeventh) << c.symbol;
        EXPECT_EQ(pair.isMajor6(), c.major6) << c.symbol;
    }
    // The scale-name checks ignore letter case but not spacing: a doubled space fails.
    EXPECT_TRUE(pairWith(0, 0, {}, QStringLiteral("mElOdIc MiNoR")).isMelodicMinor());
    EXPECT_FALSE(pairWith(0, 0, {}, QStringLiteral("Melodic  Minor")).isMelodicMinor());
    EXPECT_TRUE(pairWith(0, 0, {}, QStringLiteral("harmonic minor")).isHarmonicMinor());
    EXPECT_FALSE(pairWith(0, 0, {}, QStringLiteral("Melodic Minor")).isHarmonicMinor());
    EXPECT_TRUE(fixturePair(MelodicMinorMinMaj7).isMelodicMinor());
}

TEST(QRVStoredStructureChordPair, scaleNotesFollowTheSlots)
{
    struct Case {
        int pair;
        std::vector<int> pitches;
    };
    // Pitch classes relative to the root, one per slot in the scale, in slot order; the whole-tone
    // scale has six and the half-whole eight.
    const std::vector<Case> cases{
        {IonianMaj7, {0, 2, 4, 5, 7, 9, 11}},
        {AlteredAug7, {0, 1, 3, 4, 6, 8, 10}},
        {HalfWholeDom7, {0, 1, 3, 4, 6, 7, 9, 10}},
        {WholeToneAug7, {0, 2, 4, 6, 8, 10}},
    };
    for (const Case& c : cases) {
        const QRVStoredStructureChordPair& pair = fixturePair(c.pair);
        EXPECT_EQ(pair.relativeMidisMod12InScale(), c.pitches) << c.pair;
        EXPECT_EQ(pair.notasInScale().size(), c.pitches.size());
    }
}

TEST(QRVStoredStructureChordPair, keyboardLaysTheScaleOutUpwardFromAboveMidi)
{
    struct Case {
        qint64 root;
        qint64 above;
        std::vector<qint64> keys;
    };
    // Each case works out to root + above + the slot's offset. For example, root 0 above 62 gives
    // 62, 64, 66, ..., 73, with no snapping to the root's pitch class.
    const std::vector<Case> cases{
        {0, 0, {0, 2, 4, 5, 7, 9, 11}},        {0, 62, {62, 64, 66, 67, 69, 71, 73}}, {2, 0, {2, 4, 6, 7, 9, 11, 13}},
        {0, 60, {60, 62, 64, 65, 67, 69, 71}}, {11, 0, {11, 13, 15, 16, 18, 20, 22}},
    };
    QRVStoredStructureChordPair pair = fixturePair(IonianMaj7);
    // The root counts as a chord tone on the keyboard even when not flagged so.
    pair.notas[0].isChordTone = false;
    for (const Case& c : cases) {
        const std::vector<QRVKeyboardMidiNote> keys = pair.keyboardMidiNotesInScale(c.root, c.above);
        std::vector<qint64> got;
        for (const QRVKeyboardMidiNote& k : keys)
            got.push_back(k.midi());
        EXPECT_EQ(got, c.keys) << c.root << " above " << c.above;
        ASSERT_EQ(keys.size(), 7u);
        // In the Ionian major-seventh pair, keys 0, 2, 4 and 6 (root, third, fifth, seventh) are
        // the chord tones.
        const std::vector<bool> chordTone{true, false, true, false, true, false, true};
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(keys[i].isChordtone(), chordTone[i]) << i;
        EXPECT_TRUE(keys[3].isAvoid()); // the eleventh over a major seventh chord
        EXPECT_TRUE(keys[3].isTension());
        EXPECT_FALSE(keys[1].isAvoid()); // the ninth
    }
}

TEST(QRVStoredStructureChordPair, slotLookupsByPitch)
{
    const QRVStoredStructureChordPair& pair = fixturePair(DorianMin7);
    // The first argument may be a bare pitch class, a full MIDI number or a negative number. Each
    // is reduced against the root, so 0 and -12 over D both land on the b7 slot.
    EXPECT_EQ(pair.degreeNoteByMidiMod12(5, 2).cttension, QStringLiteral("b3"));   // F over D
    EXPECT_EQ(pair.degreeNoteByMidiMod12(65, 2).cttension, QStringLiteral("b3"));  // a whole MIDI number
    EXPECT_EQ(pair.degreeNoteByMidiMod12(0, 2).cttension, QStringLiteral("b7"));   // C over D
    EXPECT_EQ(pair.degreeNoteByMidiMod12(-12, 2).cttension, QStringLiteral("b7")); // far below the root

    // Here the number is already relative to the root: 14 reduces to slot 2, the ninth. Slot 1
    // (13) is outside Dorian, and -2 gives nothing, although its pitch class would be the b7.
    ASSERT_TRUE(pair.relativeMidiNoteToAnyNoteInScaleDegreeNote(14).has_value());
    EXPECT_EQ(pair.relativeMidiNoteToAnyNoteInScaleDegreeNote(14)->cttension, QStringLiteral("9"));
    EXPECT_FALSE(pair.relativeMidiNoteToAnyNoteInScaleDegreeNote(13).has_value());
    EXPECT_FALSE(pair.relativeMidiNoteToAnyNoteInScaleDegreeNote(-2).has_value());

    // Chord tones and the root only.
    ASSERT_TRUE(pair.midiNoteToDegreeNote(65, 2).has_value());
    EXPECT_EQ(pair.midiNoteToDegreeNote(65, 2)->cttension, QStringLiteral("b3"));
    EXPECT_FALSE(pair.midiNoteToDegreeNote(64, 2).has_value()); // E is the ninth
    QRVStoredStructureChordPair rootNotFlagged = pair;
    rootNotFlagged.notas[0].isChordTone = false;
    // The root is found even with its chord-tone flag cleared.
    ASSERT_TRUE(rootNotFlagged.midiNoteToDegreeNote(62, 2).has_value());
    EXPECT_TRUE(rootNotFlagged.midiNoteToDegreeNote(62, 2)->isRoot());
}

TEST(QRVStoredStructureChordPair, slotLookupsStayInsideShortSlotLists)
{
    QRVStoredStructureChordPair pair = fixturePair(DorianMin7);
    // Cutting the list to five slots leaves lookups at slot 5 and above with nothing to read. They
    // return an invalid note instead of reading past the end, and slot 3 still works.
    pair.notas.resize(5);
    EXPECT_FALSE(pair.degreeNoteByMidiMod12(9, 0).isValid);
    EXPECT_EQ(pair.degreeNoteByMidiMod12(3, 0).cttension, QStringLiteral("b3"));
    EXPECT_FALSE(pair.nextNoteInStructure(9, 0).isValid);
    EXPECT_FALSE(pair.bassStoredDegreeNoteByInversion(4, 11, 0).isValid);
    // A default pair has no slots at all and returns a note with catMID -1.
    EXPECT_EQ(QRVStoredStructureChordPair().degreeNoteByMidiMod12(0, 0).catMID, -1);
}

TEST(QRVStoredStructureChordPair, walksGoRoundTheSlots)
{
    const QRVStoredStructureChordPair& maj7 = fixturePair(IonianMaj7);
    const QRVStoredDegreeNote& root = slot(maj7, 0);
    const QRVStoredDegreeNote& third = slot(maj7, 4);
    const QRVStoredDegreeNote& fifth = slot(maj7, 7);
    const QRVStoredDegreeNote& seventh = slot(maj7, 11);
    // In Ionian, the slot after the third (slot 4) is the eleventh (slot 5) and the one before is
    // the ninth. The walk wraps, so the root's predecessor is the major seventh.
    EXPECT_EQ(maj7.nextDegreeNoteInStructure(third).cttension, QStringLiteral("11"));
    EXPECT_EQ(maj7.prevDegreeNoteInStructure(third).cttension, QStringLiteral("9"));
    EXPECT_EQ(maj7.prevDegreeNoteInStructure(root).catMID, seventh.catMID);
    EXPECT_EQ(maj7.nextDegreeNoteInStructure(seventh).catMID, root.catMID);
    EXPECT_EQ(maj7.nextChordToneDegreeNoteInStructure(fifth).catMID, seventh.catMID);
    EXPECT_EQ(maj7.nextChordToneDegreeNoteInStructure(seventh).catMID, root.catMID);
    EXPECT_EQ(maj7.prevChordToneDegreeNoteInStructure(root).catMID, seventh.catMID);
    // From a slot outside the scale the walk still starts at that slot.
    EXPECT_EQ(maj7.nextNoteInStructure(61, 60).cttension, QStringLiteral("9"));
    EXPECT_EQ(maj7.prevNoteInStructure(61, 60).catMID, root.catMID);
    // Slot 6 over C is outside Ionian; the chord-tone walk skips it and finds the fifth above and
    // the third below.
    EXPECT_EQ(maj7.nextChordToneNoteInStructure(66, 0).catMID, fifth.catMID);
    EXPECT_EQ(maj7.prevChordToneNoteInStructure(66, 0).catMID, third.catMID);

    // Only one slot qualifies: the walk comes back to it.
    QRVStoredStructureChordPair lonely = maj7;
    // Leaves the third as the only structure note and clears every chord-tone flag.
    for (QRVStoredDegreeNote& n : lonely.notas) {
        n.isInStructure = n.catMID == third.catMID;
        n.isChordTone = false;
    }
    EXPECT_EQ(lonely.nextDegreeNoteInStructure(third).catMID, third.catMID);
    // No slot qualifies, or the note is none of the slots: the note comes back.
    EXPECT_EQ(lonely.nextChordToneDegreeNoteInStructure(root).catMID, root.catMID);
    EXPECT_EQ(maj7.nextDegreeNoteInStructure(slot(fixturePair(DorianMin7), 3)).catMID,
              slot(fixturePair(DorianMin7), 3).catMID);
}

TEST(QRVStoredStructureChordPair, bassByInversion)
{
    const QRVStoredStructureChordPair& triad = fixturePair(IonianTriad);
    const QRVStoredStructureChordPair& maj7 = fixturePair(IonianMaj7);
    struct Case {
        const QRVStoredStructureChordPair* pair;
        int inversion;
        const char* expected;
    };
    const std::vector<Case> cases{
        {&triad, 0, "1"}, {&triad, 1, "3"}, {&triad, 2, "5"},  {&triad, 3, "7"},
        {&maj7, 3, "7"},  {&triad, 7, "1"}, {&triad, -1, "1"}, {&triad, 4, "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pair->bassStoredDegreeNoteByInversion(c.inversion, 67, 60).cttension, QString::fromUtf8(c.expected))
            << c.inversion;
    // On the triad the seventh is the scale's, not a chord tone.
    EXPECT_FALSE(triad.bassStoredDegreeNoteByInversion(3, 0, 0).isChordTone);
    EXPECT_TRUE(maj7.bassStoredDegreeNoteByInversion(3, 0, 0).isChordTone);
}

TEST(QRVStoredStructureChordPair, namedSlotsBySlotID)
{
    const QRVStoredStructureChordPair& triad = fixturePair(IonianTriad);
    // The triad has its fifth and a scale seventh but no chord seventh; 10 and -1 are not slot
    // ids.
    EXPECT_TRUE(triad.isValid(KStoredMaster::ctFifthID));
    EXPECT_TRUE(triad.isValid(KStoredMaster::scaleDegreeSeventhOrSixthID));
    EXPECT_FALSE(triad.isValid(KStoredMaster::ctSeventhOrSixthID));
    EXPECT_FALSE(triad.isValid(10));
    EXPECT_FALSE(triad.isValid(-1));

    struct Case {
        int slotID;
        qint64 root;
        int acc;
        const char* name;
    };
    // Out-of-range slot ids (10, -3) spell the root. acc 1 spells sharp (A#) and -1 flat (Bb, Eb,
    // C over Eb). The triad's missing chord seventh gives an empty spelling.
    const std::vector<Case> cases{
        {KStoredMaster::rootID, 2, 0, "D"},
        {10, 2, 0, "D"},
        {-3, 6, 1, "F#"},
        {KStoredMaster::ctThirdOrSus4ID, 6, 1, "A#"},
        {KStoredMaster::ctThirdOrSus4ID, 6, -1, "Bb"},
        {KStoredMaster::ctFifthID, 11, 0, "F#"},
        {KStoredMaster::ninthID, 1, -1, "Eb"},
        {KStoredMaster::thirteenthID, 3, -1, "C"},
        {KStoredMaster::ctSeventhOrSixthID, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triad.storedNoteName(c.slotID, c.root, c.acc).letterSAcc, QString::fromUtf8(c.name)) << c.slotID;
    EXPECT_FALSE(triad.storedNoteName(KStoredMaster::tension7ThID, 0, 0).isValid);
}

TEST(QRVStoredStructureChordPair, exactNotesOfNamedSlots)
{
    const QRVStoredStructureChordPair& triad = fixturePair(IonianTriad);
    const int third = KStoredMaster::ctThirdOrSus4ID;
    // The last argument is a floor: the third over C is placed at the first E at or above it. So
    // 60 and 64 give 64, and 65 moves up an octave to 76.
    EXPECT_EQ(triad.exactNoteName(third, 0, 0, 0).midi, 4);
    EXPECT_EQ(triad.exactNoteName(third, 0, 0, 60).midi, 64);
    EXPECT_EQ(triad.exactNoteName(third, 0, 0, 64).midi, 64);
    EXPECT_EQ(triad.exactNoteName(third, 0, 0, 65).midi, 76);
    EXPECT_EQ(triad.exactNoteName(third, 10, -1, 60).snn.letterSAcc, QStringLiteral("D"));
    EXPECT_EQ(triad.exactNoteName(KStoredMaster::ctSeventhOrSixthID, 0, 0, 60), KStoredMaster::invalidExactNote());

    // Only the pitch class is compared, so 76 passes as the third and 65 does not.
    EXPECT_TRUE(triad.isExactNoteAnInterval(triad.exactNoteName(third, 0, 0, 60), third, 0, 0));
    EXPECT_TRUE(triad.isExactNoteAnInterval(QRVStoredExactNote({}, 76), third, 0, 0));
    EXPECT_FALSE(triad.isExactNoteAnInterval(QRVStoredExactNote({}, 65), third, 0, 0));
    // The triad has no chord seventh: no note is that interval, not even a C.
    EXPECT_FALSE(triad.isExactNoteAnInterval(QRVStoredExactNote({}, 60), KStoredMaster::ctSeventhOrSixthID, 0, 0));
}

TEST(QRVStoredStructureChordPair, filteredChordAndGuideTones)
{
    const QRVStoredStructureChordPair& dorian = fixturePair(DorianMin7);
    const QRVStoredDegreeNote& ninth = slot(dorian, 2);
    const QRVStoredDegreeNote& third = slot(dorian, 3);
    const QRVStoredDegreeNote& fifth = slot(dorian, 7);
    // The second list removes notes and the first appends them. Removing the ninth, which is no
    // chord tone, changes nothing. Appended notes follow in the order given, and duplicates stay,
    // so b3 appears twice.
    EXPECT_EQ(ctts(dorian.chordTonesFiltered({}, {ninth})), texts({"1", "b3", "5", "b7"}));
    EXPECT_EQ(ctts(dorian.chordTonesFiltered({}, {fifth})), texts({"1", "b3", "b7"}));
    EXPECT_EQ(ctts(dorian.chordTonesFiltered({ninth, third}, {fifth})), texts({"1", "b3", "b7", "9", "b3"}));
    // Guide tones start as b3 and b7. Removing the third and adding the ninth gives b7, 9.
    EXPECT_EQ(ctts(dorian.guideTonesFiltered({ninth}, {third})), texts({"b7", "9"}));
    EXPECT_EQ(ctts(dorian.guideTonesFiltered({}, {})), texts({"b3", "b7"}));
}

TEST(QRVStoredStructureChordPair, spelledListsKeepTheirLength)
{
    const QRVStoredStructureChordPair& dorian = fixturePair(DorianMin7);
    EXPECT_EQ(spellings(dorian.chordTonesNoteNames(2, 0)), texts({"D", "F", "A", "C"}));
    EXPECT_EQ(spellings(dorian.guideTonesNoteNames(2, 0)), texts({"F", "C"}));
    EXPECT_EQ(spellings(dorian.nonAvoidTensionsNoteNames(2, 0)), texts({"E", "G", "B"}));
    // The altered dominant over G spells its sharp fifth as D#; the half-diminished chord over B
    // gives B, D, F, A.
    EXPECT_EQ(spellings(fixturePair(AlteredAug7).chordTonesNoteNames(7, 0)), texts({"G", "B", "D#", "F"}));
    EXPECT_EQ(spellings(fixturePair(LocrianHalfDim).chordTonesNoteNames(11, 0)), texts({"B", "D", "F", "A"}));

    QRVStoredStructureChordPair withGap = dorian;
    ASSERT_FALSE(withGap.chordTones.empty());
    // An invalid note placed second must produce an invalid spelling at the same index rather than
    // being dropped.
    withGap.chordTones.insert(withGap.chordTones.begin() + 1, KStoredMaster::invalidDegreeNote());
    const std::vector<QRVStoredNoteName> names = withGap.chordTonesNoteNames(2, 0);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_FALSE(names[1].isValid);
    EXPECT_EQ(names[2].letterSAcc, QStringLiteral("F"));

    const std::vector<QRVStoredExactNote> exact = withGap.chordTonesExactNotes(2, 0, 36, 60);
    std::vector<int> midis;
    for (const QRVStoredExactNote& e : exact)
        midis.push_back(e.midi);
    // Worked numbers: the gap gives midi 0 at its own place. The other tones come out as D 38, F
    // 65, A 69 and C 60.
    EXPECT_EQ(midis, (std::vector<int>{38, 0, 65, 69, 60}));
}

TEST(QRVStoredStructureChordPair, voicingCandidateJudgesTheTopGuideToneOrTension)
{
    const QRVStoredStructureChordPair& dorian = fixturePair(DorianMin7);
    struct Case {
        std::vector<qint64> midis;
        bool good;
    };
    const std::vector<Case> cases{
        {{}, false},
        {{0}, false},         // a single note: nothing above the bass
        {{0, 3}, true},       // b3 on top
        {{0, 10, 14}, false}, // the ninth above the b7
        {{0, 3, 12}, true},   // the root on top, a guide tone below it
        {{0, 7, 12}, false},  // only chord tones that are not guide tones
        {{3, 7}, false},      // the bass is never judged
        {{0, 10, 13}, false}, // 13 semitones is no scale note
        {{0, 15, 19, 22}, true},
        {{-12, 3}, true},
    };
    for (const Case& c : cases) {
        const auto result = dorian.isRelativeGuitarMidiListAGoodVoicingCandidate(c.midis);
        EXPECT_EQ(result.isGood, c.good) << ::testing::PrintToString(c.midis);
        EXPECT_EQ(result.dnList.size(), c.good ? c.midis.size() : 0u);
    }
}

TEST(QRVStoredStructureChordPair, filteredTriadsByKindAndThirteenth)
{
    const QRVStoredStructureChordPair& dorian = fixturePair(DorianMin7);
    const QRVStoredStructureChordPair& mixolydian = fixturePair(MixolydianDom7);
    const std::vector<int> all{0, 1, 2, 3, 4, 5};
    // An empty kind list selects nothing, and the list of every kind id 0-5 selects every triad.
    EXPECT_TRUE(dorian.filteredUSTs({}, false).empty());
    EXPECT_EQ(dorian.filteredUSTs(all, false).size(), dorian.usts.size());

    for (const QRVUST& ust : dorian.filteredUSTs({KUST::minorTriadID}, false))
        EXPECT_EQ(ust.ustID, KUST::minorTriadID);

    auto holds13 = [](const QRVUST& u) {
        for (const QRVStoredDegreeNote* n : {&u.rootDN, &u.dn2, &u.dn3})
            if (n->cttension.contains(QStringLiteral("13")))
                return true;
        return false;
    };
    // With the thirteenth option on, a minor seventh pair loses every triad that holds a "13"
    // note.
    const std::vector<QRVUST> withoutThirteenths = dorian.filteredUSTs(all, true);
    EXPECT_LT(withoutThirteenths.size(), dorian.usts.size());
    for (const QRVUST& ust : withoutThirteenths)
        EXPECT_FALSE(holds13(ust));
    // The option only concerns minor seventh chords.
    EXPECT_EQ(mixolydian.filteredUSTs(all, true).size(), mixolydian.usts.size());
    EXPECT_TRUE(std::any_of(mixolydian.usts.begin(), mixolydian.usts.end(), holds13));
}

TEST(QRVStoredStructureChordPair, getUSTPrefersTheAskedTensionAmount)
{
    // Seeding the random source makes the 60 draws per case repeatable.
    plat::RandomSource::seed(7);
    QRVStoredStructureChordPair pair = fixturePair(MixolydianDom7);
    // Builds a major triad marked only by its root's id (100-103), so each draw can be identified;
    // the amount alternates 1, 3, 1, 3.
    auto triad = [](int id, int amount) {
        QRVUST u;
        u.rootDN = QRVStoredDegreeNote(id, true, 7, 7, QStringLiteral("9"), true, false, true, false);
        u.ustID = KUST::majorTriadID;
        u.tensionAmount = amount;
        return u;
    };
    pair.usts = {triad(100, 1), triad(101, 3), triad(102, 1), triad(103, 3)};
    const std::vector<int> major{KUST::majorTriadID};

    struct Case {
        int preference;
        std::set<int> allowed;
    };
    // Preference 0 allows any of the four triads and 1 only those with amount 1. Preferences 2 and
    // 3 both give the amount-3 triads.
    const std::vector<Case> cases{
        {0, {100, 101, 102, 103}},
        {1, {100, 102}},
        {2, {101, 103}},
        {3, {101, 103}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            const std::optional<QRVUST> ust = pair.getUST(major, c.preference, false);
            ASSERT_TRUE(ust.has_value());
            seen.insert(ust->rootDN.catMID);
        }
        EXPECT_EQ(seen, c.allowed) << "preference " << c.preference;
    }
    // Out-of-range preferences, an empty kind list, or a kind with no matching triad all give no
    // triad.
    EXPECT_FALSE(pair.getUST(major, 5, false).has_value());
    EXPECT_FALSE(pair.getUST(major, -1, false).has_value());
    EXPECT_FALSE(pair.getUST({}, 0, false).has_value());
    EXPECT_FALSE(pair.getUST({KUST::minorTriadID}, 1, false).has_value());
}
