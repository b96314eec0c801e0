/*
 * Tests for QRVRhythmElement, one rhythmic figure with its glyphs for each place in a beam, its
 * length in ticks and its beaming flags. The rhythm master's element table is checked row by row
 * against kTable. Its dictionary is checked against the rows that have a code. Further tests cover
 * isRest and isSixteenth, and what cloning keeps and resets. They also check how the four beaming
 * flags choose the beam position, and with it the glyph and the notation symbol. The last test
 * converts ticks to sixteenths and seconds.
 */
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

namespace {

// One expected table entry: the figure's name, its dictionary code, its glyphs alone and at the
// start, middle and end of a beam, its opus and in-harmony glyphs, its length in ticks and whether
// it can be beamed.
struct TableRow {
    const char* name;
    const char* code; // "" when the figure has no code
    const char* solo;
    const char* left;
    const char* center;
    const char* right;
    const char* opus;
    const char* inHarmony;
    qint64 ticks;
    bool beamable;
};

// The figure table in its order, written out from the notation rules: the
// double-dotted quarter and its rest last 2450 ticks and the sixteenth tied
// to a quarter 1800, as stored rhythms expect.
// clang-format off
const TableRow kTable[] = {
    {"quarter", "q", "q", "q", "q", "q", "q", "y", 960, false},
    {"quarterTriplet", "qt", "q", "q", "q", "q", "q", "y", 640, false},
    {"half", "h", "h", "h", "h", "h", "h", "i", 1920, false},
    {"halfTriplet", "", "h", "h", "h", "h", "h", "i", 1280, false},
    {"whole", "w", "w", "w", "w", "w", "w", "w", 3840, false},
    {"eighth", "e", "e", "r", "t", "y", "e", "y", 480, true},
    {"eighthTriplet", "et", "e", "r", "t", "y", "e", "y", 320, true},
    {"sixteenth", "s", "s", "d", "f", "g", "x", "y", 240, true},
    {"dquarter", "dq", "q.", "q.", "q.", "q.", "q.", "y.", 1440, false},
    {"ddquarter", "ddq", "q..", "q..", "q..", "q..", "q..", "y..", 2450, false},
    {"sixteenthquarter", "s_q", "s_q", "s_q", "s_q", "s_q", "x_q", "x_q", 1800, false},
    {"dhalf", "dh", "h.", "h.", "h.", "h.", "h.", "i.", 2880, false},
    {"dwhole", "dw", "w.", "w.", "w.", "w.", "w.", "w.", 5760, false},
    {"deighth", "de", "e.", "r.", "t.", "y.", "e.", "y.", 720, true},
    {"dsixteenth", "ds", "s.", "d.", "f.", "g.", "x.", "y.", 360, true},
    {"dddhalf", "", "h...", "h...", "h...", "h...", "h...", "i...", 3600, false},
    {"rquarter", "Q", "Q", "Q", "Q", "Q", "k", "K", 960, false},
    {"rquarterTriplet", "", "Q", "Q", "Q", "Q", "k", "K", 640, false},
    {"rhalf", "H", "H", "H", "H", "H", "g", "g", 1920, false},
    {"rhalfTriplet", "", "H", "H", "H", "H", "g", "g", 1280, false},
    {"rwhole", "W", "W", "W", "W", "W", "f", "f", 3840, false},
    {"reighth", "E", "E", "E", "E", "E", "!", "!", 480, false},
    {"reighthTriplet", "", "E", "E", "E", "E", "!", "!", 320, false},
    {"rsixteenth", "S", "S", "S", "S", "S", ";", ";", 240, false},
    {"rdquarter", "dQ", "Q.", "Q.", "Q.", "Q.", "k.", "k.", 1440, false},
    {"rdhalf", "dH", "H.", "H.", "H.", "H.", "g.", "g.", 2880, false},
    {"rdwhole", "dW", "W.", "W.", "W.", "W.", "f.", "f.", 5760, false},
    {"rdeighth", "dE", "E.", "E.", "E.", "E.", "!.", "!.", 720, false},
    {"rdsixteenth", "dS", "S.", "S.", "S.", "S.", ";.", ";.", 360, false},
    {"rsixteenthquarter", "S_Q", "S Q", "S Q", "S Q", "S Q", "S Q", "S Q", 1800, false},
    {"rddquarter", "", "Q..", "Q..", "Q..", "Q..", "Q..", "Q..", 2450, false},
    {"rdddhalf", "", "H...", "H...", "H...", "H...", "H...", "H...", 3600, false},
};
// clang-format on

std::shared_ptr<QRVRhythmElement> beamedClone(const QRVRhythmElement& element, bool first, bool last, bool previous,
                                              bool next)
{
    // Sets the four beaming flags on a fresh clone, so a test can place one figure anywhere in a
    // beam without a beaming pass.
    auto clone = QRVRhythmElement::makeByCloning(element);
    clone->isFirstInBeat = first;
    clone->isLastInBeat = last;
    clone->isPreviousBeamable = previous;
    clone->isNextBeamable = next;
    return clone;
}

} // namespace

TEST(QRVRhythmElement, FigureTableMatchesTheNotation)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& master = QRVRhythmMaster::sharedRhythmMaster();
    // allElements lists the table in a fixed order, and kTable follows it index for index.
    const auto elements = master.allElements();
    ASSERT_EQ(elements.size(), std::size(kTable));
    // Counts the rows that have a code, to compare with the dictionary size below.
    int codes = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TableRow& row = kTable[i];
        const QRVRhythmElement& element = *elements[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(element.name, row.name);
        EXPECT_EQ(element.soloSymbol, row.solo);
        EXPECT_EQ(element.leftSymbol, row.left);
        EXPECT_EQ(element.centerSymbol, row.center);
        EXPECT_EQ(element.rightSymbol, row.right);
        EXPECT_EQ(element.opusSoloSymbol, row.opus);
        EXPECT_EQ(element.inHarmonySoloSymbol, row.inHarmony);
        EXPECT_EQ(element.durationInTicks, row.ticks);
        EXPECT_EQ(element.isBeamable, row.beamable);
        // symbolInDictionary is empty for the rows without a code, matching the empty strings in
        // kTable.
        EXPECT_EQ(element.symbolInDictionary, row.code);
        // The first sixteen rows are notes, the others rests.
        EXPECT_EQ(element.isRest(), i >= 16);
        EXPECT_EQ(element.isSixteenth, element.name == "sixteenth");
        // Fresh table elements carry the initial beaming flags.
        EXPECT_TRUE(element.isFirstInBeat);
        EXPECT_TRUE(element.isPreviousBeamable);
        EXPECT_FALSE(element.isLastInBeat || element.isNextBeamable || element.isPreviousSixteenth ||
                     element.isNextSixteenth);
        // Only rows with a code are looked up; each code maps to the very element object in the
        // table, since shared pointers compare by address.
        if (*row.code) {
            ++codes;
            ASSERT_EQ(master.elementsDict.count(row.code), 1u);
            EXPECT_EQ(master.elementsDict.at(row.code), elements[i]);
        }
    }
    // 14 note rows and 11 rest rows have a code, 25 in all, and the dictionary has no other
    // entries.
    EXPECT_EQ(codes, 25);
    EXPECT_EQ(master.elementsDict.size(), 25u);
}

TEST(QRVRhythmElement, RestAndSixteenthTestsGoByName)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& master = QRVRhythmMaster::sharedRhythmMaster();
    EXPECT_TRUE(master.rdwhole->isRest());
    // The sixteenth tied to a quarter is a note, not a rest.
    EXPECT_FALSE(master.sixteenthQuarter->isRest());
    // Constructor arguments run: name; the solo, start, middle and end glyphs; ticks; beamability;
    // then the opus and in-harmony glyphs.
    QRVRhythmElement figureLess("figureLess", "y", "y", "y", "y", 960, false, "y", "y");
    EXPECT_FALSE(figureLess.isRest());
    // Of the sixteenth-like figures, only the plain sixteenth sets isSixteenth; the dotted, rest
    // and tied forms do not.
    for (const auto& element : {master.dsixteenth, master.rsixteenth, master.sixteenthQuarter})
        EXPECT_FALSE(element->isSixteenth) << element->name.toStdString();
    EXPECT_TRUE(master.sixteenth->isSixteenth);
}

TEST(QRVRhythmElement, CloneCopiesTheFigureButNotItsPlaceOrFlags)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& master = QRVRhythmMaster::sharedRhythmMaster();
    // The source has non-default flags, a staff position and a code, so that each reset in the
    // clone shows.
    auto source = beamedClone(*master.deighth, false, true, true, true);
    source->staffX = 42;
    source->symbolInDictionary = "de";
    source->isPreviousSixteenth = source->isNextSixteenth = true;
    const auto clone = QRVRhythmElement::makeByCloning(*source);
    // The clone keeps the figure's name, glyphs, length and beamability. It takes a default place
    // and flags: staffX 0, no code, and first in beat with no other flag set.
    EXPECT_EQ(clone->name, "deighth");
    EXPECT_EQ(clone->leftSymbol, "r.");
    EXPECT_EQ(clone->opusSoloSymbol, "e.");
    EXPECT_EQ(clone->durationInTicks, 720);
    EXPECT_TRUE(clone->isBeamable);
    EXPECT_EQ(clone->staffX, 0);
    EXPECT_TRUE(clone->symbolInDictionary.isEmpty());
    EXPECT_TRUE(clone->isFirstInBeat);
    EXPECT_FALSE(clone->isLastInBeat || clone->isPreviousBeamable || clone->isNextBeamable ||
                 clone->isPreviousSixteenth || clone->isNextSixteenth);
    // Until a beaming pass, a clone draws alone.
    EXPECT_EQ(clone->symbolBeam(), QRVRhythmElement::beamAlone);
    // Drawn alone, symbol() returns the solo glyph, e. for the dotted eighth.
    EXPECT_EQ(clone->symbol(), "e.");
    // A fresh master element also draws alone, since its initial flags do not start a beam.
    EXPECT_EQ(master.eighth->symbolBeam(), QRVRhythmElement::beamAlone);
}

TEST(QRVRhythmElement, BeamPositionFollowsTheFlags)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& sixteenth = *QRVRhythmMaster::sharedRhythmMaster().sixteenth;
    struct Case {
        bool first, last, previous, next;
        // The beam position: -1 starts a beam, 0 is inside one, 1 ends it, and -99 means alone.
        int beam;
        // The glyph symbol() picks for that position: the sixteenth's start, middle, end or solo
        // glyph.
        const char* glyph;
        // notationSymbol returns the in-harmony glyph inside any beam and the opus glyph when
        // alone.
        const char* notation;
    };
    const Case cases[] = {
        // Four beamed sixteenths of one beat.
        {true, false, false, true, -1, "d", "y"},
        {false, false, true, true, 0, "f", "y"},
        {false, false, true, true, 0, "f", "y"},
        {false, true, true, false, 1, "g", "y"},
        // Previous, next and last set: the beam ends here; also first: alone.
        {false, true, true, true, 1, "g", "y"},
        {true, true, true, true, -99, "s", "x"},
        // Next beamable and first in beat starts a beam even after a beamable one.
        {true, false, true, true, -1, "d", "y"},
        // Nothing beamable around.
        {false, false, false, false, -99, "s", "x"},
    };
    for (const Case& c : cases) {
        const auto element = beamedClone(sixteenth, c.first, c.last, c.previous, c.next);
        SCOPED_TRACE(testing::Message() << c.first << c.last << c.previous << c.next);
        EXPECT_EQ(element->symbolBeam(), c.beam);
        EXPECT_EQ(element->symbol(), c.glyph);
        EXPECT_EQ(element->notationSymbol(), c.notation);
    }
    // A figure that cannot be beamed stays alone whatever its flags.
    const auto quarter = beamedClone(*QRVRhythmMaster::sharedRhythmMaster().quarter, false, false, true, true);
    EXPECT_EQ(quarter->symbolBeam(), -99);
    EXPECT_EQ(quarter->notationSymbol(), "q");
}

TEST(QRVRhythmElement, NotationSymbolOfBeamedDottedFiguresKeepsOneDot)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& master = QRVRhythmMaster::sharedRhythmMaster();
    // Beamed dotted eighths and dotted sixteenths both give y., from their in-harmony glyphs.
    EXPECT_EQ(beamedClone(*master.deighth, true, false, false, true)->notationSymbol(), "y.");
    EXPECT_EQ(beamedClone(*master.dsixteenth, false, true, true, false)->notationSymbol(), "y.");
    EXPECT_EQ(beamedClone(*master.eighth, false, false, false, false)->notationSymbol(), "e");
    // A made-up beamable double-dotted figure still gets a single dot.
    QRVRhythmElement dd("x", "e..", "r..", "t..", "y..", 840, true, "e..", "y..");
    // These are the flags of a beam start: first in beat, with the next figure beamable.
    dd.isFirstInBeat = true;
    dd.isPreviousBeamable = false;
    dd.isNextBeamable = true;
    // Its in-harmony glyph has two dots, yet the notation symbol keeps only one.
    EXPECT_EQ(dd.notationSymbol(), "y.");
}

TEST(QRVRhythmElement, DurationsInSixteenthsAndSeconds)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& master = QRVRhythmMaster::sharedRhythmMaster();
    // Ticks are divided by 240: the 2450 tick double-dotted quarter is about 10.21 sixteenths, and
    // the 320 tick eighth triplet is 4/3.
    EXPECT_DOUBLE_EQ(master.ddquarter->durationInSixteenths(), 2450.0 / 240.0);
    EXPECT_DOUBLE_EQ(master.eighthTriplet->durationInSixteenths(), 4.0 / 3.0);
    auto& settings = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // With time signature 0 and tempo 60 a quarter lasts one second, and at 120 it lasts half a
    // second.
    settings.setTimeSignatureInt(0);
    settings.setTempo(60);
    EXPECT_DOUBLE_EQ(master.quarter->durationInSeconds(), 1.0);
    settings.setTempo(120);
    EXPECT_DOUBLE_EQ(master.quarter->durationInSeconds(), 0.5);
    // Changing the tempo changes only the seconds; the tick length stays 960.
    EXPECT_EQ(master.quarter->durationInTicks, 960);
}
