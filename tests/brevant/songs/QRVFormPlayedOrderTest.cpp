/*
 * Exercises QRVForm's computation of the played order of chords, and of groove plans, over the
 * bars of a form. plainForm builds unmarked bars, and chords() builds a QRVFunctionsList whose
 * note index counts slots (4 per 4/4 bar) and whose length is given in beats of 960 ticks.
 * computePlayedOrder and computeLoopPlayedOrder unroll the bars and fill the bar, note, function
 * and beat maps. They also leave the shared global rhythm settings in the song's meter, so the
 * fixture resets those settings before each test. The groove tests call unroll or unrollLoop first
 * and then planGrooveParts on the same form.
 */
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStoredFunctionSaver.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include <gtest/gtest.h>

namespace {

using Ints = std::vector<qint64>;

QRVForm plainForm(int bars)
{
    QRVForm form;
    for (int i = 0; i < bars; ++i)
        form.list.push_back(std::make_shared<QRVFormElement>());
    return form;
}

// Chords of (note index, beats) in 4/4 (960 ticks a beat), 3/4 alike.
QRVFunctionsList chords(const std::vector<std::pair<qint64, qint64>>& noteIndexAndBeats)
{
    // Each chord gets the next function number, a duration of beats * 960 ticks and its note
    // index, formatted into the stored function string. The other fields stay fixed.
    QRVFunctionsList list;
    qint64 function = 0;
    for (const auto& [noteIndex, beats] : noteIndexAndBeats) {
        list.list.push_back(QRVStoredFunctionSaver::shared().storedFunction(
            QStringLiteral("%1,0,0,-1,,,0,0,0,%2,0,%3,0").arg(function++).arg(beats * 960).arg(noteIndex)));
    }
    return list;
}

class QRVFormPlayedOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are one shared object, and a played order leaves them in the song's meter.
        // Without this reset, a test in 3/4 would change the meter seen by the next test.
        auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
        rhythm.setTimeSignatureInt(0);
        rhythm.metronomeIsInHalfTime = false;
    }
};

TEST_F(QRVFormPlayedOrderTest, PlayedChordOrderLengthAndBeatMaps)
{
    QRVForm form = plainForm(3);
    form.list[0]->hasStartRepeatLeft = true;
    form.list[1]->endRepeatCount = 1;
    // Bar 0: chords at slotCount 0 and 2; bar 1: one chord; bar 2: none (the
    // chord of bar 1 goes on).
    const QRVFunctionsList list = chords({{0, 2}, {2, 2}, {4, 8}});
    // The arguments are: whether repeats are taken again, the meter code, the chords and the
    // number of choruses. Bars 0 and 1 repeat once and then bar 2 follows, giving five bars of
    // 3840 ticks, which is 19200 ticks or 80 sixteenths.
    ASSERT_TRUE(form.computePlayedOrder(true, 0, list, 1));
    EXPECT_EQ(form.barIndexArray, (Ints{0, 1, 0, 1, 2}));
    // Bar 2 holds no chord, so each pass adds note indexes 0 and 2 (bar 0) and 4 (slot 0 of bar
    // 1), and nothing more.
    EXPECT_EQ(form.noteIndexArray, (Ints{0, 2, 4, 0, 2, 4}));
    EXPECT_EQ(form.functionListIndexArray, (Ints{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(form.durInTicks, 5 * 3840);
    EXPECT_DOUBLE_EQ(form.durInSixteenths, 80.0);
    // Eight lead-in beats, then one entry per beat of every played chord.
    Ints expected(8, -1);
    for (int pass = 0; pass < 2; ++pass)
        for (qint64 m : {0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2})
            expected.push_back(m);
    EXPECT_EQ(form.beatToFunctionIndex, expected);
    EXPECT_EQ(form.finalFormNoteIndexes.size(), 24u);
    EXPECT_EQ(form.finalFormNoteIndexes[2], 2);
    EXPECT_EQ(form.finalFormNoteIndexes[11], 11);
    // There are twelve entries, one per beat of a pass. Each checked entry lists a beat and the
    // same beat twelve later, once per pass.
    ASSERT_EQ(form.noteIndexToBeatsList.size(), 12u);
    EXPECT_EQ(form.noteIndexToBeatsList[0], (Ints{0, 12}));
    EXPECT_EQ(form.noteIndexToBeatsList[5], (Ints{5, 17}));
}

TEST_F(QRVFormPlayedOrderTest, FormErrors)
{
    QRVForm empty;
    // An empty form with no chords yields no played order.
    EXPECT_FALSE(empty.computePlayedOrder(true, 0, chords({}), 1));

    // D.S. al Fine before the last bar: bar 5 is never played (the Fine
    // closes each of the three choruses).
    QRVForm fine = plainForm(6);
    fine.list[1]->hasSegnoLeft = true;
    fine.list[3]->hasFineRight = true;
    fine.list[4]->hasDSalFineRight = true;
    // unroll alone reports no error for this form. The failure and the flag come from
    // computePlayedOrder, since bar 5 is never played, while the full order is still kept.
    EXPECT_FALSE(fine.computePlayedOrder(true, 0, chords({{0, 4}}), 3));
    EXPECT_TRUE(fine.formHasAnError);
    EXPECT_EQ(fine.barIndexArray, (Ints{0, 1, 2, 3, 4, 1, 2, 3, 0, 1, 2, 3, 4, 1, 2, 3, 0, 1, 2, 3, 4, 1, 2, 3}));

    // A D.S. from bar 1 to a segno on bar 3 skips bar 2.
    QRVForm skipped = plainForm(5);
    skipped.list[3]->hasSegnoLeft = true;
    skipped.list[1]->hasDSalCodaRight = true;
    skipped.list[3]->hasToCodaRight = true;
    skipped.list[4]->hasCodaLeft = true;
    // Bar 2 is never reached, so this played order is refused too.
    EXPECT_FALSE(skipped.computePlayedOrder(true, 0, chords({{0, 4}}), 1));
}

TEST_F(QRVFormPlayedOrderTest, ThreeFourLeadInAndMeterLeftInTheSongs)
{
    QRVForm form = plainForm(2);
    // Meter code 2 has 3 slots a bar, so the chord at note 3 starts bar 1. The lead-in is two bars
    // of three beats, which gives six -1 entries, and each bar lasts 2880 ticks.
    ASSERT_TRUE(form.computePlayedOrder(true, 2, chords({{0, 3}, {3, 3}}), 1));
    EXPECT_EQ(form.beatToFunctionIndex, (Ints{-1, -1, -1, -1, -1, -1, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(form.durInTicks, 2 * 2880);
    EXPECT_EQ(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt(), 2);
}

TEST_F(QRVFormPlayedOrderTest, LoopPlayedOrder)
{
    QRVForm form = plainForm(4);
    const QRVFunctionsList list = chords({{0, 4}, {4, 4}, {8, 4}, {12, 4}});
    // Although 9 is passed, the loop from bar 1 stops at bar 3, the last of the four bars.
    // Repeated twice, this gives six bars of 3840 ticks.
    ASSERT_TRUE(form.computeLoopPlayedOrder(1, 9, list, 2, 0));
    EXPECT_EQ(form.barIndexArray, (Ints{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(form.noteIndexArray, (Ints{4, 8, 12, 4, 8, 12}));
    EXPECT_EQ(form.durInTicks, 6 * 3840);

    // A loop without a chord keeps the earlier maps.
    const QRVFunctionsList sparse = chords({{0, 4}});
    // A full played order first fills the beat map, so the check below can show that a failed loop
    // computation leaves the map as it was.
    ASSERT_TRUE(form.computePlayedOrder(true, 0, chords({{0, 16}}), 1));
    const Ints beats = form.beatToFunctionIndex;
    // The sparse list has its only chord in bar 0, so a loop over bars 2 and 3 finds no chord and
    // fails.
    EXPECT_FALSE(form.computeLoopPlayedOrder(2, 3, sparse, 1, 0));
    EXPECT_EQ(form.beatToFunctionIndex, beats);
    EXPECT_FALSE(QRVForm().computeLoopPlayedOrder(0, 1, sparse, 1, 0));
}

TEST_F(QRVFormPlayedOrderTest, ChordsPerBar)
{
    QRVForm form = plainForm(3);
    // The chord at index 2 lasts six beats, reaching into bar 1. With true, bar 1 is counted as
    // holding two chords although only index 5 starts in it.
    form.countFunctionsPerBar(chords({{0, 2}, {2, 6}, {5, 3}}), true);
    EXPECT_EQ(form.functionCountPerBar, (Ints{2, 2, 0}));
    // Index 99 lies past the twelve slots of the three bars.
    form.countFunctionsPerBar(chords({{0, 3}, {4, 2}, {99, 1}}), false);
    EXPECT_EQ(form.functionCountPerBar, (Ints{1, 2, 0}));
}

TEST_F(QRVFormPlayedOrderTest, GroovePlans)
{
    using Plan = std::vector<QRVGroovePart>;
    QRVForm song = plainForm(8);
    song.list[3]->endSectionRight = true;
    song.list[7]->hasFinalBarlineRight = true;
    // Bar 3 ends a section and bar 7 carries the final barline. The plan is built after unrolling
    // one chorus.
    song.unroll(true, 1);
    song.planGrooveParts(false, false, 1);
    EXPECT_EQ(song.curGrooveParts, (Plan{{2, 0}, {3, 1}, {1, 2}, {3, 1}, {1, 2}, {1, 7}}));
    // Giving bar 4 a section letter changes only the fourth and fifth parts of the plan. The first
    // three parts and the last stay the same.
    song.list[4]->sectionLetterID = 1;
    song.planGrooveParts(false, false, 1);
    EXPECT_EQ(song.curGrooveParts, (Plan{{2, 0}, {3, 1}, {1, 2}, {3, 4}, {1, 5}, {1, 7}}));

    QRVForm practice = plainForm(4);
    // For three choruses of four bars with the first flag set, the plan holds a three-bar part
    // followed by {1, 8} for each chorus, then {1, 7}.
    practice.resetRepeatState(false);
    practice.unroll(true, 3);
    practice.planGrooveParts(true, false, 3);
    EXPECT_EQ(practice.curGrooveParts, (Plan{{2, 0}, {3, 1}, {1, 8}, {3, 3}, {1, 8}, {3, 6}, {1, 8}, {1, 7}}));

    QRVForm loop = plainForm(4);
    // The loop plan has one {2, 1} part for each of the four repetitions of bars 0 and 1.
    loop.unrollLoop(0, 1, 4);
    loop.planGrooveParts(false, true, 4);
    EXPECT_EQ(loop.curGrooveParts, (Plan{{2, 0}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {1, 7}}));
}

TEST_F(QRVFormPlayedOrderTest, RegressionGroovePlanUsesTheCountOfTheUnrolling)
{
    // A 2-bar exercise played once while the settings' count is 3: one
    // repetition is the whole song (no division by zero).
    using Plan = std::vector<QRVGroovePart>;
    QRVForm exercise = plainForm(2);
    exercise.unroll(true, 1);
    exercise.planGrooveParts(true, false, 1);
    EXPECT_EQ(exercise.curGrooveParts, (Plan{{2, 0}, {1, 1}, {1, 8}, {1, 7}}));
    // Passing 0 as the last argument gives the same plan as passing 1, because the plan follows
    // the single chorus that was unrolled.
    exercise.planGrooveParts(true, true, 0);
    EXPECT_EQ(exercise.curGrooveParts, (Plan{{2, 0}, {1, 1}, {1, 8}, {1, 7}}));
    // Without the first flag, the two bars form a single {2, 1} part.
    exercise.planGrooveParts(false, true, 5); // more repetitions than bars
    EXPECT_EQ(exercise.curGrooveParts, (Plan{{2, 0}, {2, 1}, {1, 7}}));
}

} // namespace

namespace {

// Callers go on in the song's meter: the played order leaves the rhythm
// settings in it, and in it again after a step back to the previous meter.
TEST_F(QRVFormPlayedOrderTest, ThePlayedOrderLeavesTheSettingsInTheSongsMeter)
{
    struct Case {
        qint64 startMeter, songMeter;
        bool loop;
    };
    // Each case starts in one meter and computes in another, for both a full form and a loop. The
    // second chord is placed on slot 0 of bar 1 for whichever meter the song uses.
    for (const Case& c : {Case{0, 2, false}, Case{2, 0, false}, Case{0, 3, true}, Case{3, 2, true}}) {
        auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
        rhythm.setTimeSignatureInt(c.startMeter);
        QRVForm form = plainForm(2);
        const qint64 secondBar = QRVForm::slotsPerBar(c.songMeter);
        const QRVFunctionsList list = chords({{0, 2}, {secondBar, 2}});
        ASSERT_TRUE(c.loop ? form.computeLoopPlayedOrder(0, 1, list, 1, c.songMeter)
                           : form.computePlayedOrder(true, c.songMeter, list, 1))
            << c.songMeter;
        EXPECT_EQ(rhythm.realTimeSignatureInt, c.songMeter) << c.startMeter << " " << c.songMeter;
        // Stepping back once still gives the song's meter, so the starting meter is not the one
        // recorded as previous.
        rhythm.backToPreviousTimeSignature();
        EXPECT_EQ(rhythm.realTimeSignatureInt, c.songMeter) << c.startMeter << " " << c.songMeter;
    }
}

TEST_F(QRVFormPlayedOrderTest, GrooveNotesGoToTheirChords)
{
    // Chords start at beats 8, 10 and 12 (after the lead-in of 4/4).
    QRVForm form = plainForm(2);
    const QRVFunctionsList list = chords({{0, 2}, {2, 2}, {4, 4}});
    ASSERT_TRUE(form.computePlayedOrder(true, 0, list, 1));
    // The start beats count the 8 lead-in beats of two 4/4 bars: 8 + 0, 8 + 2 and 8 + 4.
    const Ints starts = form.playedChordStartBeats(0, list);
    EXPECT_EQ(starts, (Ints{8, 10, 12}));
    struct Case {
        double position;
        bool piano;
        qint64 chord;
    };
    // A note shortly before a chord start goes to that chord. For piano, 11.4 (0.6 beats before
    // 12) goes to chord 2, but 11.35 (0.65 before) goes to chord 1. Otherwise, 11.9 (0.1 before)
    // goes to chord 2, but 11.5 stays with chord 1. Before the first chord, piano gets chord 0 and
    // the rest get -1. Past the last start, every note goes to chord 2.
    for (const Case& c :
         {Case{11.5, true, 2}, Case{11.5, false, 1}, Case{11.35, true, 1}, Case{11.4, true, 2}, Case{11.9, false, 2},
          Case{7.5, true, 0}, Case{7.5, false, -1}, Case{15.0, false, 2}, Case{9.95, false, 1}})
        EXPECT_EQ(QRVForm::playedChordForNote(starts, c.position, c.piano), c.chord) << c.position << " " << c.piano;
}

} // namespace
