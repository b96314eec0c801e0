/*
 * Checks the shared rhythm master's basic tables and conversions. They cover the shared instance
 * and its tie to the global rhythm settings, the note and rest lookup tables by length, and rhythm
 * strings turned into ticks, beats, glyphs and element lists. They also cover finding the figure
 * closest to a length, and searching for the next beat, imaginary barline and barline. Each test
 * holds a MusicSettingsGuard and sets the meter, tempo or metronome mode it relies on in the
 * shared settings, because the results follow those settings at call time.
 */
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/notation/KRhythms.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

namespace {

QRVRhythmMaster& master()
{
    return QRVRhythmMaster::sharedRhythmMaster();
}

QRVGlobalRhythmSettings& settings()
{
    return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
}

} // namespace

TEST(QRVRhythmMaster, SharedInstanceHoldsTheSharedSettings)
{
    const testenv::MusicSettingsGuard musicSettings;
    EXPECT_EQ(&QRVRhythmMaster::sharedRhythmMaster(), &master());
    EXPECT_EQ(&master().grms(), &settings());
    // A new master (the shared one keeps what earlier tests of the process
    // left in its working list) starts without elements and with the
    // one-beat figures.
    const QRVRhythmMaster made;
    EXPECT_EQ(&made.grms(), &settings());
    EXPECT_TRUE(made.curRhythmElementsArray.empty());
    EXPECT_EQ(made.beatFiguresArray,
              QStringList({"q", "e e", "dq e", "q s s s s", "s s s s", "e s s", "de s", "dq s s", "e s e", "s s e",
                           "e e e", "de s e"}));
}

TEST(QRVRhythmMaster, LengthTables)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& m = master();
    // Each row maps a length in sixteenths to its note and its rest. The tick tables hold the same
    // elements keyed by sixteenths · 240, for example 15 · 240 = 3600 for the triple-dotted half.
    const std::tuple<qint64, QRVRhythmMaster::Element, QRVRhythmMaster::Element> rows[] = {
        {1, m.sixteenth, m.rsixteenth},
        {2, m.eighth, m.reighth},
        {3, m.deighth, m.rdeighth},
        {4, m.quarter, m.rquarter},
        {5, m.sixteenthQuarter, m.rsixteenthQuarter},
        {6, m.dquarter, m.rdquarter},
        {7, m.ddquarter, m.rddquarter},
        {8, m.half, m.rhalf},
        {15, m.dddhalf, m.rdddhalf},
    };
    for (const auto& [sixteenths, note, rest] : rows) {
        EXPECT_EQ(m.sixteenthsLengthNotesRhythmElementDict.at(sixteenths), note);
        EXPECT_EQ(m.rSixteenthsLengthNotesRhythmElementDict.at(sixteenths), rest);
        EXPECT_EQ(m.ticksLengthNotesRhythmElementDict.at(sixteenths * 240), note);
        EXPECT_EQ(m.rTicksLengthNotesRhythmElementDict.at(sixteenths * 240), rest);
    }
    // Only the note tick table also holds the triplets (640 and 320), which is why it has 11
    // entries against 9.
    EXPECT_EQ(m.ticksLengthNotesRhythmElementDict.at(640), m.quarterTriplet);
    EXPECT_EQ(m.ticksLengthNotesRhythmElementDict.at(320), m.eighthTriplet);
    EXPECT_EQ(m.ticksLengthNotesRhythmElementDict.size(), 11u);
    EXPECT_EQ(m.rTicksLengthNotesRhythmElementDict.size(), 9u);
    EXPECT_EQ(m.sixteenthsLengthNotesRhythmElementDict.size(), 9u);
}

TEST(QRVRhythmMaster, DurationStrings)
{
    const testenv::MusicSettingsGuard musicSettings;
    settings().setTimeSignatureInt(KRhythms::exTimeSignature44);
    struct Case {
        const char* rhythm;
        const char* ticks;
        const char* withShift;
    };
    // Capital letters are rests with the same lengths, so Q is 960 and dH is 2880; qt and et are
    // the triplets, 640 and 320.
    const Case cases[] = {
        {"q e e dq e", "960 480 480 1440 480", "960 480 480 1440 480"},
        {"ddq s_q S_Q", "2450 1800 1800", "2450 1800 1800"},
        {"qt et Q dH", "640 320 960 2880", "640 320 960 2880"},
        // "-e" is no code (a quarter) unless the minus sign is removed.
        {"-e", "960", "-480"},
        {"-q e", "960 480", "-960 -480"},
        // Unknown tokens and the empty token count as quarters.
        {"", "960", "960"},
        {"q  x", "960 960 960", "960 960 960"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(master().getDurationStringInTicks(c.rhythm), c.ticks) << c.rhythm;
        EXPECT_EQ(master().getDurationStringInTicksWithShift(c.rhythm), c.withShift) << c.rhythm;
    }
    // 960 + 480 + 480 + 1440 + 480 = 3840, one 4/4 bar.
    EXPECT_EQ(master().totalDurationInTicksForRhythmsString("q e e dq e"), 3840);
    // The empty string counts as one quarter.
    EXPECT_EQ(master().totalDurationInTicksForRhythmsString(""), 960);
}

TEST(QRVRhythmMaster, BeatStringsCountMetronomeClicks)
{
    const testenv::MusicSettingsGuard musicSettings;
    struct Case {
        qint64 meter;
        bool halfTime;
        const char* rhythm;
        const char* beats;
    };
    // A beat is the length divided by the click. In 6/8 the click is an eighth (480), so q = 2.0;
    // in half time it is a dotted quarter (1440), so q = 960 / 1440 = 0.666…. In 4/4 half time the
    // click is a half, so h = 1.0.
    const Case cases[] = {
        {KRhythms::exTimeSignature44, false, "q e dq", "1.0 0.5 1.5"},
        {KRhythms::exTimeSignature68, false, "q e dq", "2.0 1.0 3.0"},
        {KRhythms::exTimeSignature68, true, "q e dq", "0.6666666666666666 0.3333333333333333 1.0"},
        {KRhythms::exTimeSignature44, true, "h w", "1.0 2.0"},
        {KRhythms::exTimeSignature44, false, "-e s", "-0.5 -0.25"},
    };
    for (const Case& c : cases) {
        settings().setTimeSignatureInt(c.meter);
        settings().metronomeIsInHalfTime = c.halfTime;
        EXPECT_EQ(master().getDurationStringInBeats(c.rhythm), c.beats) << c.rhythm;
    }
}

TEST(QRVRhythmMaster, ElementListsAndSoloGlyphs)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto& m = master();
    // These are the table elements themselves, not copies; "nope" is read as a quarter.
    const auto elements = m.rhythmStringArrayAsRhythmElementArray({"q", "E", "nope"});
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0], m.quarter);
    EXPECT_EQ(elements[1], m.reighth);
    EXPECT_EQ(elements[2], m.quarter);
    EXPECT_EQ(m.getSoloFigureStringForRhythmString("q e s dq S_Q W"), "q e s q. S Q W");

    // Replaces the working list with copies read from the string; calling it with "" empties the
    // list again.
    m.crearRhythmElementArrayWithRhythmString("e dQ zz");
    ASSERT_EQ(m.curRhythmElementsArray.size(), 3u);
    EXPECT_EQ(m.curRhythmElementsArray[0]->name, "eighth");
    EXPECT_EQ(m.curRhythmElementsArray[1]->name, "rdquarter");
    // An unknown token is read as a quarter; copies, never the table objects.
    EXPECT_EQ(m.curRhythmElementsArray[2]->name, "quarter");
    EXPECT_NE(m.curRhythmElementsArray[2], m.quarter);
    m.crearRhythmElementArrayWithRhythmString("");
    EXPECT_TRUE(m.curRhythmElementsArray.empty());
}

TEST(QRVRhythmMaster, ClosestFigure)
{
    const testenv::MusicSettingsGuard musicSettings;
    settings().setTimeSignatureInt(KRhythms::exTimeSignature44);
    settings().setTempo(60);
    auto& m = master();
    struct Case {
        qint64 ticks;
        bool rest, lessThan;
        const char* name;
    };
    // lessThan keeps only figures no longer than the given length: 700 gives the 640 quarter
    // triplet instead of the nearer 720 dotted eighth. A sixteenth still matches 240 exactly.
    const Case cases[] = {
        {500, false, false, "eighth"},
        {700, false, true, "quarterTriplet"},
        {700, false, false, "deighth"},
        {1000, true, false, "rquarter"},
        {9000, false, false, "dwhole"},
        // Nothing lies within the search's reach of 10000 ticks: the first candidate.
        {100000, true, false, "rquarter"},
        // Equal distances keep the first candidate (quarter before dotted quarter).
        {1200, false, false, "quarter"},
        {240, false, true, "sixteenth"},
    };
    for (const Case& c : cases) {
        const auto element = m.getClosestRhythmicElement(c.ticks, c.rest, c.lessThan);
        ASSERT_TRUE(element) << c.ticks;
        EXPECT_EQ(element->name, c.name) << c.ticks;
    }
    // Nothing is short enough under a sixteenth.
    EXPECT_EQ(m.getClosestRhythmicElement(qint64(200), false, true), nullptr);
    // By seconds: a quarter lasts 1 s at tempo 60.
    EXPECT_EQ(m.getClosestRhythmicElement(1.1f, false)->name, "quarter");
    EXPECT_EQ(m.getClosestRhythmicElement(0.55f, true)->name, "reighth");
    // The rest of an eighth triplet is the sixteenth rest (80 beats 160).
    const auto rest = m.getEquivalentRest(*m.eighthTriplet);
    EXPECT_EQ(rest->name, "rsixteenth");
    EXPECT_NE(rest, m.rsixteenth);
}

TEST(QRVRhythmMaster, NextBeatsAndBarlines)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto& m = master();
    settings().setTimeSignatureInt(KRhythms::exTimeSignature44);
    // With true, a tick already on a beat is kept; with false, the search moves on to the next
    // beat (960 to 1920).
    EXPECT_EQ(m.findNextTickOnBeat(960, true), 960);
    EXPECT_EQ(m.findNextTickOnBeat(960, false), 1920);
    EXPECT_EQ(m.findNextTickOnBeat8(481, true), 960);
    // The imaginary barline lies at 1920 in 4/4, at 1440 in 6/8, and at 2880 in 3/4 and 12/8.
    EXPECT_EQ(m.findNextTickOnImaginaryBarline(0, false), 1920);
    EXPECT_EQ(m.findNextTickOnImaginaryBarline(0, true), 0);
    EXPECT_EQ(m.findNextTickOnBarline(1, false), 3840);
    // The second argument is a length; a note that ends exactly on the line, such as 960 + 960 =
    // 1920, does not cross it.
    EXPECT_TRUE(m.crossesImaginaryBarline(960, 1440));
    EXPECT_FALSE(m.crossesImaginaryBarline(960, 960));
    EXPECT_TRUE(m.crossesNextBeat(480, 960));
    EXPECT_FALSE(m.crossesNextBeat(480, 480));
    EXPECT_TRUE(m.endsInMultiple(960, 480, 480));
    EXPECT_FALSE(m.endsInMultiple(960, 480, 240));

    settings().setTimeSignatureInt(KRhythms::exTimeSignature68);
    // In 6/8 a beat is a dotted quarter (1440).
    EXPECT_EQ(m.findNextTickOnBeat(1, true), 1440);
    EXPECT_EQ(m.findNextTickOnImaginaryBarline(0, false), 1440);
    settings().setTimeSignatureInt(KRhythms::exTimeSignature34);
    EXPECT_EQ(m.findNextTickOnImaginaryBarline(0, false), 2880);
    settings().setTimeSignatureInt(KRhythms::exTimeSignature128);
    EXPECT_EQ(m.findNextTickOnImaginaryBarline(0, false), 2880);
    EXPECT_EQ(m.findNextTickOnBarline(100, false), 5760);
    // In 7/8 every eighth (480) is a beat, and the bar is 7 · 480 = 3360.
    settings().setTimeSignatureInt(KRhythms::exTimeSignature78);
    EXPECT_EQ(m.findNextTickOnBeat(1, false), 480);
    EXPECT_EQ(m.findNextTickOnBarline(1, false), 3360);
}

// In 4/4 with the half-time metronome the click (1920) steps from an odd
// beat over every half bar; the search still ends at the next barline.
TEST(QRVRhythmMaster, BarlineSearchEndsWithHalfTimeClick)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto& m = master();
    settings().setTimeSignatureInt(KRhythms::exTimeSignature44);
    settings().metronomeIsInHalfTime = true;
    EXPECT_EQ(m.findNextTickOnImaginaryBarline(0, false), 1920);
    EXPECT_EQ(m.findNextTickOnImaginaryBarline(100, false), 1920);
    EXPECT_EQ(m.findNextTickOnBarline(100, false), 3840);
    EXPECT_EQ(m.findNextTickOnBarline(2000, true), 3840);
}
