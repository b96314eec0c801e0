/*
 * Checks QRVGlobalRhythmSettings against hand-worked numbers. For each meter of the id table in
 * kMeters, with the half-time metronome off and on, it checks the tick, beat, sixteenth and second
 * conversions, bar and beat positions, swing lengths and count-off sizes. Further tests cover the
 * clamping of tempos, meter numbers and huge inputs, and the one-level temporary meter. They also
 * check which fields saveDatos writes and which loadDatos or a fresh instance reads back from
 * plat::UserDefaults. Each test first builds a MusicSettingsGuard, and the fresh-store and load
 * tests rely on the store being empty under it. The QRVMidiClockMaster conversions are checked at
 * the end.
 */
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/KRhythms.h"
#include "Chordwell/notation/QRVMidiClockMaster.h"
#include "Platform/foundation/UserDefaults.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// One row per meter of the id table, worked out by hand from the meter:
// "off" columns with the half-time metronome off, "on" columns with it on.
// Seconds are at tempo 60.
struct MeterRow {
    // The table's ticks put a quarter at 960 and a sixteenth at 240, so every tick column divided
    // by 240 gives sixteenths.
    qint64 id, n, d;
    bool compound;
    // denominatorFigure is 3840 / d, which is 960 for a quarter and 480 for an eighth. beat is
    // that figure except in compound meters, where it is three eighths, 1440. bar is n ×
    // denominatorFigure, so 12/8 gives 12 × 480 = 5760.
    qint64 denominatorFigure, beat, bar, imaginaryBarline, imaginarySplit;
    qint64 clickOff, clickOn; // metronomeClickInTicks
    // Half time changes the click only where the rows say so. In 4/4 and 2/4 it goes from 960 to
    // 1920, and in compound meters from an eighth to the 1440 dotted quarter, while 3/4, 5/4, 7/4,
    // 5/8 and 7/8 keep their click.
    qint64 clickSixteenthsOff, clickSixteenthsOn;
    // clicksPerBar is bar / click, so 4/4 in half time has 3840 / 1920 = 2.
    qint64 clicksPerBarOff, clicksPerBarOn;
    // A click lasts one second at tempo 60, so a sixteenth lasts 1 / clickSixteenths seconds, as
    // in 6/8 half time at 1/6. A quarter is four sixteenths, so 6/8 half time has 60 / (4 × 1/6) =
    // 90 per minute, and a bar is bar / 240 sixteenths, so 4/4 off lasts 16 × 0.25 = 4 s.
    double sixteenthSecondsOff, sixteenthSecondsOn;
    double quartersPerMinuteOff, quartersPerMinuteOn;
    double barSecondsOff, barSecondsOn;
    // countOffSixteenths is 2 × bar / 240, so 4/4 gives 2 × 16 = 32.
    qint64 countOffSixteenths; // two bars, the same with or without half time
    // At 66% swing the downbeat eighth is click × 66 / 100 with the fraction dropped, and the
    // upbeat is the rest of the click. 4/4 off gives 960 × 0.66 = 633.6, so 633 and 960 − 633 =
    // 327. 6/8 on gives 1440 × 0.66 = 950.4, so 950 and 490.
    qint64 swing66DownOff, swing66UpOff, swing66DownOn, swing66UpOn;
};

// clang-format off
const MeterRow kMeters[] = {
    // id n  d  cmpd   fig  beat  bar   imag  split  click    c16   clicks  16th s         q/min      bar s    cnt  swing 66 off / on
    {0, 4, 4, false, 960, 960, 3840, 1920, 1920, 960, 1920, 4, 8, 4, 2, 0.25, 0.125, 60, 120, 4, 2, 32, 633, 327, 1267, 653},
    {1, 2, 4, false, 960, 960, 1920, 960, 960, 960, 1920, 4, 8, 2, 1, 0.25, 0.125, 60, 120, 2, 1, 16, 633, 327, 1267, 653},
    {2, 3, 4, false, 960, 960, 2880, 2880, 2880, 960, 960, 4, 4, 3, 3, 0.25, 0.25, 60, 60, 3, 3, 24, 633, 327, 633, 327},
    {3, 6, 8, true, 480, 1440, 2880, 960, 1440, 480, 1440, 2, 6, 6, 2, 0.5, 1.0 / 6, 30, 90, 6, 2, 24, 316, 164, 950, 490},
    {4, 12, 8, true, 480, 1440, 5760, 2880, 2880, 480, 1440, 2, 6, 12, 4, 0.5, 1.0 / 6, 30, 90, 12, 4, 48, 316, 164, 950, 490},
    {5, 9, 8, true, 480, 1440, 4320, 1440, 4320, 480, 1440, 2, 6, 9, 3, 0.5, 1.0 / 6, 30, 90, 9, 3, 36, 316, 164, 950, 490},
    {6, 5, 4, false, 960, 960, 4800, 4800, 4800, 960, 960, 4, 4, 5, 5, 0.25, 0.25, 60, 60, 5, 5, 40, 633, 327, 633, 327},
    {7, 7, 4, false, 960, 960, 6720, 6720, 6720, 960, 960, 4, 4, 7, 7, 0.25, 0.25, 60, 60, 7, 7, 56, 633, 327, 633, 327},
    {8, 5, 8, false, 480, 480, 2400, 2400, 2400, 480, 480, 2, 2, 5, 5, 0.5, 0.5, 30, 30, 5, 5, 20, 316, 164, 316, 164},
    {9, 7, 8, false, 480, 480, 3360, 3360, 3360, 480, 480, 2, 2, 7, 7, 0.5, 0.5, 30, 30, 7, 7, 28, 316, 164, 316, 164},
};
// clang-format on

QString meterName(const MeterRow& m)
{
    return QStringLiteral("%1/%2").arg(m.n).arg(m.d);
}

} // namespace

TEST(QRVGlobalRhythmSettings, FreshStoreGivesTheDefaults)
{
    const testenv::MusicSettingsGuard musicSettings;
    // The shared instance takes the state of the store, which is fresh.
    QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
    // The reset reloads the shared instance from the store in place, so values an earlier test set
    // on it do not carry over here.
    const QRVGlobalRhythmSettings& s = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    EXPECT_EQ(s.timeSignatureNominator(), 4);
    EXPECT_EQ(s.timeSignatureDenominator(), 4);
    EXPECT_EQ(s.timeSignatureInt(), KRhythms::exTimeSignature44);
    EXPECT_EQ(s.tempo(), 60.0);
    EXPECT_EQ(s.swingPercentage, 50);
    EXPECT_TRUE(s.metronomeIsOn);
    EXPECT_TRUE(s.metronomeCountOffIsOn);
    EXPECT_FALSE(s.metronomeIsInHalfTime);
    EXPECT_EQ(s.metronomeBarsCountOff, 2);
    EXPECT_TRUE(s.shiftRhythmString.isEmpty());
    EXPECT_DOUBLE_EQ(s.rhythmDeltaForEarlyInSixteenths, 0.430672);
    EXPECT_DOUBLE_EQ(s.rhythmDeltaForMissedInSixteenths, 0.9);
    EXPECT_EQ(s.metronomeMidiVol, 120);

    // The fresh 4/4 at tempo 60 of the conversions.
    EXPECT_DOUBLE_EQ(s.sixteenthInSeconds(), 0.25);
    EXPECT_DOUBLE_EQ(s.barInSeconds(), 4.0);
    EXPECT_DOUBLE_EQ(s.tempoInQuarters(), 60.0);
    EXPECT_EQ(s.barInTicks(), 3840);
    EXPECT_DOUBLE_EQ(s.barInBeats(), 4.0);
    // At 4/4 and tempo 60 a click is four sixteenths. The two-bar count-off is 2 × 4 = 8 clicks
    // and 2 × 16 = 32 sixteenths, which take 32 × 0.25 = 8 s.
    EXPECT_EQ(s.metronomeClickInSixteenths(), 4);
    EXPECT_EQ(s.metronomeTotalCountOffCount(), 8);
    EXPECT_EQ(s.metronomeTotalCountOffDurationInSixteenths(), 32);
    EXPECT_DOUBLE_EQ(s.metronomeTotalCountOffDurationInSeconds(), 8.0);
}

TEST(QRVGlobalRhythmSettings, MeterQuantitiesInEveryMeter)
{
    const testenv::MusicSettingsGuard musicSettings;
    // One instance serves every meter. Each pass relies on setTimeSignatureInt replacing the whole
    // meter, and on half time being cleared at the end of the pass.
    QRVGlobalRhythmSettings s;
    for (const MeterRow& m : kMeters) {
        SCOPED_TRACE(meterName(m).toStdString());
        s.setTimeSignatureInt(m.id);
        ASSERT_EQ(s.timeSignatureNominator(), m.n);
        ASSERT_EQ(s.timeSignatureDenominator(), m.d);
        EXPECT_EQ(s.timeSignatureInt(), m.id);
        EXPECT_EQ(s.isTripleMeter(), m.compound);
        EXPECT_EQ(s.denominatorFigureInTicks(), m.denominatorFigure);
        EXPECT_EQ(s.barInTicks(), m.bar);
        EXPECT_EQ(s.imaginaryBarlineInTicks(), m.imaginaryBarline);
        EXPECT_EQ(s.denominatorFigureToTicks(3), 3 * m.denominatorFigure);

        for (bool halfTime : {false, true}) {
            SCOPED_TRACE(halfTime ? "half time" : "normal time");
            s.metronomeIsInHalfTime = halfTime;
            // Tempo is set again in each pass because every seconds column in the table is worked
            // at tempo 60.
            s.setTempo(60);
            const qint64 click = halfTime ? m.clickOn : m.clickOff;
            const qint64 clicks = halfTime ? m.clicksPerBarOn : m.clicksPerBarOff;
            // The beat does not follow the half-time click.
            EXPECT_EQ(s.beatInTicks(), m.beat);
            EXPECT_EQ(s.metronomeClickInTicks(), click);
            EXPECT_EQ(s.metronomeClickInSixteenths(), halfTime ? m.clickSixteenthsOn : m.clickSixteenthsOff);
            EXPECT_EQ(s.metronomeOneBarClickCount(), clicks);
            // barInBeats counts metronome clicks, not the meter's beats. 6/8 gives 6 with half
            // time off and 2 with it on, while beatInTicks stays 1440.
            EXPECT_DOUBLE_EQ(s.barInBeats(), static_cast<double>(clicks));
            EXPECT_EQ(s.metronomeTotalCountOffCount(), 2 * clicks);
            EXPECT_EQ(s.metronomeTotalCountOffDurationInSixteenths(), m.countOffSixteenths);

            const double sixteenth = halfTime ? m.sixteenthSecondsOn : m.sixteenthSecondsOff;
            EXPECT_DOUBLE_EQ(s.sixteenthInSeconds(), sixteenth);
            EXPECT_DOUBLE_EQ(s.tempoInQuarters(), halfTime ? m.quartersPerMinuteOn : m.quartersPerMinuteOff);
            EXPECT_DOUBLE_EQ(s.barInSeconds(), halfTime ? m.barSecondsOn : m.barSecondsOff);
            EXPECT_DOUBLE_EQ(s.metronomeTotalCountOffDurationInSeconds(), m.countOffSixteenths * sixteenth);
            // One click lasts 60 / tempo seconds.
            EXPECT_DOUBLE_EQ(s.beatToSeconds(1.0), 1.0);
            // ticksToSeconds of one click is one second at tempo 60. secondsToSixteenths(1.0) is
            // then one click in sixteenths, click / 240, which is 2 for 6/8 off.
            EXPECT_DOUBLE_EQ(s.ticksToSeconds(click), 1.0);
            EXPECT_DOUBLE_EQ(s.secondsToSixteenths(1.0), click / 240.0);

            s.swingPercentage = 66;
            EXPECT_EQ(s.swungDownBeatEighthDurationInTicks(), halfTime ? m.swing66DownOn : m.swing66DownOff);
            EXPECT_EQ(s.swungUpBeatEighthDurationInTicks(), halfTime ? m.swing66UpOn : m.swing66UpOff);
            EXPECT_EQ(s.swungEighthDurationInTicks(true), s.swungDownBeatEighthDurationInTicks());
            EXPECT_EQ(s.swungEighthDurationInTicks(false), s.swungUpBeatEighthDurationInTicks());
            s.swingPercentage = 50;
            // At 50% the two eighths split the click evenly. For an odd click the upbeat would
            // take the extra tick, since it is click − click / 2.
            EXPECT_EQ(s.swungDownBeatEighthDurationInTicks(), click / 2);
            EXPECT_EQ(s.swungUpBeatEighthDurationInTicks(), click - click / 2);
        }
        // Clearing half time lets the next meter start in normal time, as its first assertions
        // expect.
        s.metronomeIsInHalfTime = false;
    }
}

TEST(QRVGlobalRhythmSettings, BeatAndTickConversionsInEveryMeter)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings s;
    for (const MeterRow& m : kMeters) {
        SCOPED_TRACE(meterName(m).toStdString());
        s.setTimeSignatureInt(m.id);
        for (bool halfTime : {false, true}) {
            SCOPED_TRACE(halfTime ? "half time" : "normal time");
            s.metronomeIsInHalfTime = halfTime;
            const qint64 click = halfTime ? m.clickOn : m.clickOff;
            const qint64 click16 = halfTime ? m.clickSixteenthsOn : m.clickSixteenthsOff;

            // Whole-beat rounding first, halves away from zero.
            EXPECT_EQ(s.beatsToTicks(2.5), 3 * click);
            // Here the beat is the metronome click, so in 4/4 half time beatsToTicks(2.5) is 3 ×
            // 1920 = 5760.
            EXPECT_EQ(s.beatsToTicks(1.5), 2 * click);
            EXPECT_EQ(s.beatsToTicks(1.49), click);
            EXPECT_EQ(s.beatsToTicks(-1.5), -2 * click);
            // click × 3 / 2 is exact for every click in the table, since all of them are even.
            EXPECT_DOUBLE_EQ(s.ticksToBeats(click * 3 / 2), 1.5);
            EXPECT_DOUBLE_EQ(s.beatToSixteenths(1.5), 1.5 * click16);

            // Quarter-note counts and tick/sixteenth steps ignore the meter.
            EXPECT_EQ(s.ticksToBeatsInt(1439), 1);
            // ticksToBeatsInt drops the fraction of a 960-tick quarter, so 1439 ticks (about 1.5
            // quarters) gives 1.
            EXPECT_EQ(s.ticksToBeatsInt(1920), 2);
            EXPECT_DOUBLE_EQ(s.sixteenthsToBeats(6.0), 1.5);
            EXPECT_DOUBLE_EQ(s.ticksToSixteenths(320), 320 / 240.0);
            // 4/3 sixteenths are 4/3 × 240 = 320 ticks.
            EXPECT_EQ(s.sixteenthsToTicks(4.0 / 3.0), 320);
            EXPECT_EQ(s.sixteenthsToTicks(1.0 / 480.0), 1); // half a tick rounds away from zero
            EXPECT_EQ(s.sixteenthsToTicks(-1.0 / 480.0), -1);
            // These results depend only on the arguments, because they must be the same for every
            // meter and half-time setting s holds.
            EXPECT_EQ(s.leftBarBeats(1920, 3840, KRhythms::exTimeSignature44), 2);
            EXPECT_EQ(s.leftBarBeats(1920, 3840, KRhythms::exTimeSignature34), 1);
            EXPECT_EQ(s.leftBarBeats(0, 960, KRhythms::exTimeSignature68), 1);
            EXPECT_EQ(s.leftBarBeats(4800, 9600, KRhythms::exTimeSignature68), 3);
        }
        s.metronomeIsInHalfTime = false;
    }
}

TEST(QRVGlobalRhythmSettings, BarAndBeatPositionsInEveryMeter)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings s;
    for (const MeterRow& m : kMeters) {
        SCOPED_TRACE(meterName(m).toStdString());
        s.setTimeSignatureInt(m.id);
        // Negative multiples, as with k = −2, must also count as beat, bar and split starts.
        for (qint64 k : {0, 1, 3, -2}) {
            EXPECT_TRUE(s.isTickOnDownbeat(k * m.beat));
            EXPECT_TRUE(s.isTickFirstInBar(k * m.bar));
            EXPECT_TRUE(s.isTickFirstInImaginaryBarline(k * m.imaginarySplit));
            // The sixteenth forms take positions in sixteenths, which are ticks / 240, so 6/8's
            // 1440-tick beat is 6 sixteenths.
            EXPECT_TRUE(s.isSixteenthOnDownbeat(k * m.beat / 240.0));
            EXPECT_TRUE(s.isSixteenthFirstInBar(k * m.bar / 240.0));
        }
        // One sixteenth (240 ticks) off the grid is never a start.
        EXPECT_FALSE(s.isTickOnDownbeat(m.beat + 240));
        EXPECT_FALSE(s.isTickFirstInBar(m.bar - 240));
        EXPECT_FALSE(s.isTickFirstInImaginaryBarline(m.imaginarySplit - 240));
        EXPECT_FALSE(s.isSixteenthOnDownbeat(m.beat / 240.0 + 0.5));
        EXPECT_FALSE(s.isSixteenthFirstInBar(m.bar / 240.0 - 1.0));
        // A sixteenth a hair off the bar line still lands on its tick.
        EXPECT_TRUE(s.isSixteenthFirstInBar(m.bar / 240.0 + 0.001));
        // The imaginary-barline test has no compound case.
        EXPECT_EQ(s.isTickFirstInImaginaryBarline(m.imaginaryBarline), m.imaginaryBarline % m.imaginarySplit == 0);
    }
}

TEST(QRVGlobalRhythmSettings, SixEightAtTempo120)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings s;
    s.setTimeSignatureInt(KRhythms::exTimeSignature68);
    // In 6/8 at tempo 120 the click is an eighth, two sixteenths, lasting 0.5 s. A sixteenth then
    // lasts 0.25 s and a quarter 1 s, which is 60 per minute.
    s.setTempo(120);
    EXPECT_TRUE(s.isTripleMeter());
    EXPECT_EQ(s.beatInTicks(), 1440);
    EXPECT_EQ(s.metronomeClickInTicks(), 480);
    EXPECT_EQ(s.barInTicks(), 2880);
    EXPECT_DOUBLE_EQ(s.barInBeats(), 6.0);
    EXPECT_DOUBLE_EQ(s.sixteenthInSeconds(), 0.25);
    EXPECT_DOUBLE_EQ(s.tempoInQuarters(), 60.0);
    EXPECT_EQ(s.imaginaryBarlineInTicks(), 960);
    // 6/8's imaginary bar line at 960 is not a split point; the split falls on the dotted quarter
    // at 1440.
    EXPECT_FALSE(s.isTickFirstInImaginaryBarline(960));
    EXPECT_TRUE(s.isTickFirstInImaginaryBarline(1440));
    EXPECT_EQ(s.displayTempo(), 120);

    s.metronomeIsInHalfTime = true;
    // In half time the click becomes the 1440-tick dotted quarter, six sixteenths lasting 0.5 s,
    // so a sixteenth lasts 1/12 s.
    EXPECT_EQ(s.metronomeClickInTicks(), 1440);
    EXPECT_EQ(s.metronomeOneBarClickCount(), 2);
    EXPECT_DOUBLE_EQ(s.sixteenthInSeconds(), 1.0 / 12.0);
    EXPECT_DOUBLE_EQ(s.beatToSeconds(1.0), 0.5); // a dotted quarter
    // displayTempo shows twice the stored tempo in half time.
    EXPECT_EQ(s.displayTempo(), 240);
    // The tempo now counts dotted quarters: 120 of them are 180 quarters.
    EXPECT_DOUBLE_EQ(s.tempoInQuarters(), 180.0);
}

TEST(QRVGlobalRhythmSettings, DisplayTempoInHalfTimeLosesTheOddHalf)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings s;
    s.metronomeIsInHalfTime = true;
    // In half time the display tempo is halved into the stored tempo, so 121 becomes 60, and
    // doubling back shows 120.
    s.setDisplayTempo(121);
    EXPECT_EQ(s.tempo(), 60.0);
    EXPECT_EQ(s.displayTempo(), 120);
    s.metronomeIsInHalfTime = false;
    s.setDisplayTempo(121);
    EXPECT_EQ(s.tempo(), 121.0);
    s.setTempo(99.9);
    // displayTempo drops the fraction, so 99.9 shows as 99.
    EXPECT_EQ(s.displayTempo(), 99);
}

TEST(QRVGlobalRhythmSettings, TimeSignatureIdSetterAndGetter)
{
    const testenv::MusicSettingsGuard musicSettings;
    struct Row {
        qint64 id, n, d, getter;
    };
    // Ids outside 0 to 9 set 4/4 and the getter reads 0. realTimeSignatureInt still keeps the id
    // as given, even −1 or 1000.
    const Row rows[] = {
        {0, 4, 4, 0}, {1, 2, 4, 1}, {2, 3, 4, 2}, {3, 6, 8, 3},  {4, 12, 8, 4}, {5, 9, 8, 5},  {6, 5, 4, 6},
        {7, 7, 4, 7}, {8, 5, 8, 8}, {9, 7, 8, 9}, {10, 4, 4, 0}, {11, 4, 4, 0}, {-1, 4, 4, 0}, {1000, 4, 4, 0},
    };
    QRVGlobalRhythmSettings s;
    for (const Row& r : rows) {
        s.setTimeSignatureInt(3); // start from another meter each time
        s.setTimeSignatureInt(r.id);
        EXPECT_EQ(s.timeSignatureNominator(), r.n) << r.id;
        EXPECT_EQ(s.timeSignatureDenominator(), r.d) << r.id;
        EXPECT_EQ(s.timeSignatureInt(), r.getter) << r.id;
        EXPECT_EQ(s.realTimeSignatureInt, r.id) << r.id;
    }
    // Meters outside the table read as "other".
    for (auto [n, d] : {std::pair<qint64, qint64>{6, 4}, {8, 8}, {10, 8}, {11, 8}, {3, 8}, {4, 2}, {4, 16}}) {
        // timeSignatureInt follows the numerator and denominator now held, so any pair not in the
        // table reads as Other.
        s.setTimeSignatureNominator(n);
        s.setTimeSignatureDenominator(d);
        EXPECT_EQ(s.timeSignatureInt(), KRhythms::exTimeSignatureOther) << n << "/" << d;
    }
}

TEST(QRVGlobalRhythmSettings, TemporaryMeterIsAOneLevelStack)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings s;
    // changeTimeSignatureTemporarily saves the current id before switching, and
    // backToPreviousTimeSignature sets that id again.
    s.changeTimeSignatureTemporarily(KRhythms::exTimeSignature34);
    EXPECT_EQ(s.timeSignatureInt(), 2);
    s.backToPreviousTimeSignature();
    EXPECT_EQ(s.timeSignatureInt(), 0);

    s.setTimeSignatureInt(KRhythms::exTimeSignature78);
    s.changeTimeSignatureTemporarily(KRhythms::exTimeSignature34);
    // The second temporary change overwrites the one saved id with 3/4, so the earlier 7/8 cannot
    // come back.
    s.changeTimeSignatureTemporarily(KRhythms::exTimeSignature44);
    s.backToPreviousTimeSignature();
    EXPECT_EQ(s.timeSignatureInt(), KRhythms::exTimeSignature34); // 7/8 is lost

    // The id given, not the meter, is what comes back.
    s.setTimeSignatureInt(KRhythms::exTimeSignatureOther);
    s.changeTimeSignatureTemporarily(KRhythms::exTimeSignature68);
    s.backToPreviousTimeSignature();
    // Restoring Other sets that id again, and like any id outside the table it gives 4/4, so the
    // numbers read as id 0.
    EXPECT_EQ(s.realTimeSignatureInt, KRhythms::exTimeSignatureOther);
    EXPECT_EQ(s.timeSignatureInt(), KRhythms::exTimeSignature44);
}

// Tempos come from song files; whatever they hold, the conversions stay finite.
TEST(QRVGlobalRhythmSettings, TempoIsKeptInItsRange)
{
    const testenv::MusicSettingsGuard musicSettings;
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double given, kept;
    };
    // The rows keep tempos within 10 to 500, and zero of either sign or below counts as too low.
    // NaN is set to 60 rather than clamped.
    const Row rows[] = {
        {0.0, 10.0},    {-0.0, 10.0},   {-120.0, 10.0}, {9.99, 10.0}, {10.0, 10.0}, {233.5, 233.5},
        {500.0, 500.0}, {500.5, 500.0}, {1e300, 500.0}, {inf, 500.0}, {-inf, 10.0}, {std::nan(""), 60.0},
    };
    QRVGlobalRhythmSettings s;
    for (const MeterRow& m : kMeters) {
        s.setTimeSignatureInt(m.id);
        for (bool halfTime : {false, true}) {
            s.metronomeIsInHalfTime = halfTime;
            for (const Row& r : rows) {
                s.setTempo(r.given);
                ASSERT_EQ(s.tempo(), r.kept) << r.given;
                EXPECT_TRUE(std::isfinite(s.sixteenthInSeconds()) && s.sixteenthInSeconds() > 0) << r.given;
                EXPECT_TRUE(std::isfinite(s.tempoInQuarters()) && s.tempoInQuarters() > 0) << r.given;
                EXPECT_TRUE(std::isfinite(s.secondsToSixteenths(1.0))) << r.given;
                // displayTempo doubles the kept tempo in half time, so the largest shown here is
                // 1000.
                EXPECT_EQ(s.displayTempo(), static_cast<qint64>(halfTime ? 2 * r.kept : r.kept)) << r.given;
            }
        }
    }
    s.metronomeIsInHalfTime = false;
    // setDisplayTempo also clamps, so 0 gives minimumTempo and the largest qint64 gives
    // maximumTempo.
    s.setDisplayTempo(0);
    EXPECT_EQ(s.tempo(), QRVGlobalRhythmSettings::minimumTempo);
    s.setDisplayTempo(std::numeric_limits<qint64>::max());
    EXPECT_EQ(s.tempo(), QRVGlobalRhythmSettings::maximumTempo);
}

TEST(QRVGlobalRhythmSettings, ImpossibleMeterNumbersAreIgnored)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings s;
    // 3841 is one above maximumMeterNumber, 3840. Each rejected value leaves both numbers as they
    // were, here the default 4/4.
    for (qint64 bad : {qint64(0), qint64(-4), qint64(3841), std::numeric_limits<qint64>::max()}) {
        s.setTimeSignatureNominator(bad);
        s.setTimeSignatureDenominator(bad);
        EXPECT_EQ(s.timeSignatureNominator(), 4) << bad;
        EXPECT_EQ(s.timeSignatureDenominator(), 4) << bad;
    }
    // The extremes that are accepted still give bars and clicks of at least a tick.
    s.setTimeSignatureNominator(1);
    // 1/3840 makes a denominator note 3840 / 3840 = 1 tick, so the bar and the half-time click are
    // 1 tick each and every tick, 7 included, starts a bar and a split.
    s.setTimeSignatureDenominator(3840);
    s.metronomeIsInHalfTime = true;
    EXPECT_EQ(s.barInTicks(), 1);
    EXPECT_EQ(s.metronomeClickInTicks(), 1);
    EXPECT_TRUE(s.isTickFirstInImaginaryBarline(7));
    EXPECT_TRUE(s.isTickFirstInBar(7));
    EXPECT_TRUE(std::isfinite(s.ticksToBeats(5)));
}

TEST(QRVGlobalRhythmSettings, HugeValuesSaturateInsteadOfWrapping)
{
    const testenv::MusicSettingsGuard musicSettings;
    const qint64 maxInt = std::numeric_limits<qint64>::max();
    const qint64 minInt = std::numeric_limits<qint64>::min();
    QRVGlobalRhythmSettings s;
    // Results past the qint64 range stop at its ends, and NaN gives 0.
    EXPECT_EQ(s.beatsToTicks(1e300), maxInt);
    EXPECT_EQ(s.beatsToTicks(-1e300), minInt);
    EXPECT_EQ(s.beatsToTicks(std::nan("")), 0);
    // maxInt / 900 whole beats times the 960-tick click exceeds qint64, so the result saturates.
    EXPECT_EQ(s.beatsToTicks(double(maxInt / 900)), maxInt); // rounds fine, the product does not fit
    EXPECT_EQ(s.sixteenthsToTicks(1e300), maxInt);
    EXPECT_EQ(s.sixteenthsToTicks(-std::numeric_limits<double>::infinity()), minInt);
    EXPECT_EQ(s.sixteenthsToTicks(std::nan("")), 0);
    EXPECT_GT(s.denominatorFigureToTicks(maxInt), 0);
    EXPECT_LT(s.denominatorFigureToTicks(minInt), 0);

    s.swingPercentage = maxInt; // a damaged store
    // Even at a huge swing percentage the downbeat eighth stays positive, and the upbeat is the
    // rest of the 960-tick click of the default 4/4.
    EXPECT_GT(s.swungDownBeatEighthDurationInTicks(), 0);
    EXPECT_EQ(s.swungUpBeatEighthDurationInTicks(), 960 - s.swungDownBeatEighthDurationInTicks());
    s.metronomeBarsCountOff = maxInt;
    // Two bars of count-off at maxInt bars overflow, so both counts saturate at the maximum.
    EXPECT_EQ(s.metronomeTotalCountOffCount(), maxInt);
    EXPECT_EQ(s.metronomeTotalCountOffDurationInSixteenths(), maxInt);
}

TEST(QRVGlobalRhythmSettings, SavedKeysComeBackInAFreshInstance)
{
    const testenv::MusicSettingsGuard musicSettings;
    {
        QRVGlobalRhythmSettings s;
        s.shiftRhythmString = QStringLiteral("-e");
        s.swingPercentage = 66;
        s.metronomeIsOn = false;
        s.metronomeCountOffIsOn = false;
        s.metronomeIsInHalfTime = true;
        s.metronomeBarsCountOff = 1;
        s.setTempo(97.25);
        // The persisted fields are the shift string, swing, metronome and count-off switches, half
        // time, count-off bars, tempo and meter id.
        s.setTimeSignatureInt(KRhythms::exTimeSignature98);
        // Not persisted.
        s.rhythmDeltaForEarlyInSixteenths = 0.1;
        s.metronomeMidiVol = 10;
        s.realMetronomeIsInHalfTime = true;
        s.changeTimeSignatureTemporarily(KRhythms::exTimeSignature128);
        // Changing and going back restores 9/8 before the save, so the store gets id 5 and no
        // prevTimeSignature key.
        s.backToPreviousTimeSignature();
        // The block ends right after the save, so a new instance, not s, is what reads the values
        // back.
        s.saveDatos();
    }
    const plat::UserDefaults& store = plat::UserDefaults::standard();
    EXPECT_EQ(store.integerForKey(QStringLiteral("timeSignatureInt")), 5);
    EXPECT_EQ(store.doubleForKey(QStringLiteral("tempo")), 97.25);
    EXPECT_FALSE(store.contains(QStringLiteral("metronomeMidiVol")));
    EXPECT_FALSE(store.contains(QStringLiteral("prevTimeSignature")));

    // A new instance loads the store as it is built. The fields that are not persisted come back
    // at their defaults, and prevTimeSignature reads 0.
    const QRVGlobalRhythmSettings fresh;
    EXPECT_EQ(fresh.shiftRhythmString, QStringLiteral("-e"));
    EXPECT_EQ(fresh.swingPercentage, 66);
    EXPECT_FALSE(fresh.metronomeIsOn);
    EXPECT_FALSE(fresh.metronomeCountOffIsOn);
    EXPECT_TRUE(fresh.metronomeIsInHalfTime);
    EXPECT_EQ(fresh.metronomeBarsCountOff, 1);
    EXPECT_EQ(fresh.tempo(), 97.25);
    EXPECT_EQ(fresh.timeSignatureNominator(), 9);
    EXPECT_EQ(fresh.timeSignatureDenominator(), 8);
    EXPECT_EQ(fresh.realTimeSignatureInt, 5);
    EXPECT_DOUBLE_EQ(fresh.rhythmDeltaForEarlyInSixteenths, 0.430672);
    EXPECT_EQ(fresh.metronomeMidiVol, 120);
    EXPECT_FALSE(fresh.realMetronomeIsInHalfTime);
    EXPECT_EQ(fresh.prevTimeSignature, 0);

    // The shared instance takes the stored state on a reset, in place.
    QRVGlobalRhythmSettings& shared = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    shared.swingPercentage = 12;
    // The reset reloads the same object, so a reference taken before it stays valid and now shows
    // the stored 66 in place of 12.
    QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
    EXPECT_EQ(&shared, &QRVGlobalRhythmSettings::sharedGlobalRhythmSettings());
    EXPECT_EQ(shared.swingPercentage, 66);
    EXPECT_EQ(shared.timeSignatureInt(), 5);
}

TEST(QRVGlobalRhythmSettings, MeterOutsideTheTableIsSavedAsOther)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings s;
    s.setTimeSignatureInt(KRhythms::exTimeSignature68);
    s.setTimeSignatureNominator(6);
    s.setTimeSignatureDenominator(4);
    s.saveDatos();
    // 6/4 has no table id, so saveDatos stores Other (10) and not the numbers. A fresh instance
    // then maps 10 to 4/4 while keeping 10 as realTimeSignatureInt.
    EXPECT_EQ(plat::UserDefaults::standard().integerForKey(QStringLiteral("timeSignatureInt")), 10);
    const QRVGlobalRhythmSettings fresh;
    EXPECT_EQ(fresh.timeSignatureNominator(), 4);
    EXPECT_EQ(fresh.timeSignatureDenominator(), 4);
    EXPECT_EQ(fresh.realTimeSignatureInt, 10);
}

TEST(QRVGlobalRhythmSettings, MetronomeKeySharedWithTheMusicSettings)
{
    const testenv::MusicSettingsGuard musicSettings;
    plat::UserDefaults& store = plat::UserDefaults::standard();
    // Written by the music settings alone.
    store.setBool(QStringLiteral("metronomeIsOn"), false);
    // The instance reads metronomeIsOn even when it is the only key present, and every other field
    // keeps its default.
    QRVGlobalRhythmSettings s;
    EXPECT_FALSE(s.metronomeIsOn);
    EXPECT_TRUE(s.metronomeCountOffIsOn);
    EXPECT_EQ(s.tempo(), 60.0);
    EXPECT_EQ(s.timeSignatureInt(), 0);
    EXPECT_EQ(s.swingPercentage, 50);
    EXPECT_TRUE(s.shiftRhythmString.isEmpty());

    // The last writer's value stays.
    s.metronomeIsOn = true;
    s.saveDatos();
    EXPECT_TRUE(store.boolForKey(QStringLiteral("metronomeIsOn")));
    store.setBool(QStringLiteral("metronomeIsOn"), false);
    // loadDatos replaces the value held in memory with the store's, so whoever wrote the key last
    // wins.
    s.loadDatos();
    EXPECT_FALSE(s.metronomeIsOn);
}

TEST(QRVGlobalRhythmSettings, LoadReadsOnlyThePresentKeys)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings s;
    s.swingPercentage = 70;
    s.setTempo(150);
    s.setTimeSignatureInt(KRhythms::exTimeSignature54);
    s.metronomeCountOffIsOn = false;
    // Keys absent from the store leave the fields as they were instead of resetting them to
    // defaults.
    s.loadDatos(); // empty store
    EXPECT_EQ(s.swingPercentage, 70);
    EXPECT_EQ(s.tempo(), 150.0);
    EXPECT_EQ(s.timeSignatureInt(), 6);
    EXPECT_FALSE(s.metronomeCountOffIsOn);

    plat::UserDefaults& store = plat::UserDefaults::standard();
    store.setInteger(QStringLiteral("timeSignatureInt"), 7);
    store.setDouble(QStringLiteral("tempo"), 0.0); // a damaged song tempo
    s.loadDatos();
    EXPECT_EQ(s.timeSignatureInt(), 7);
    EXPECT_EQ(s.realTimeSignatureInt, 7);
    // A stored tempo of 0 is clamped on load to minimumTempo.
    EXPECT_EQ(s.tempo(), QRVGlobalRhythmSettings::minimumTempo);
    EXPECT_EQ(s.swingPercentage, 70);
}

TEST(QRVMidiClockMaster, Conversions)
{
    const testenv::MusicSettingsGuard musicSettings;
    const QRVMidiClockMaster& clock = QRVMidiClockMaster::sharedMidiClockMaster();
    EXPECT_EQ(&clock, &QRVMidiClockMaster::sharedMidiClockMaster());
    // 24 MIDI clocks make a beat, so 36 clocks are 1.5 beats and −24 clocks are −1.
    EXPECT_EQ(clock.midiClocksToBeats(36), 1.5f);
    EXPECT_EQ(clock.midiClocksToBeats(-24), -1.0f);
    // These results fit beats × the second argument: 36 clocks × 2 give 3.0, and × 0 give 0.
    EXPECT_EQ(clock.midiClocksToMusicTimeStamp(36, 2), 3.0);
    EXPECT_EQ(clock.midiClocksToMusicTimeStamp(36, 0), 0.0);
    // Single precision, widened: one clock is not 1/24 in double.
    EXPECT_EQ(clock.midiClocksToMusicTimeStamp(1, 1), static_cast<double>(1.0f / 24.0f));
    EXPECT_NE(clock.midiClocksToMusicTimeStamp(1, 1), 1.0 / 24.0);

    struct Row {
        double stamp;
        qint64 clocks;
    };
    const Row rows[] = {
        {1.99, 47},
        {2.0, 48},
        {-1.99, -47},
        {0.0, 0},
        {0.04, 0},
        {std::nan(""), 0},
        {1e300, std::numeric_limits<qint64>::max()},
        {-1e300, std::numeric_limits<qint64>::min()},
    };
    // musicTimeStampToMidiClocks drops the fraction toward zero. 1.99 × 24 = 47.76 gives 47,
    // −47.76 gives −47, and 0.04 × 24 = 0.96 gives 0. NaN gives 0, and values past qint64
    // saturate.
    for (const Row& r : rows)
        EXPECT_EQ(clock.musicTimeStampToMidiClocks(r.stamp), r.clocks) << r.stamp;
}

// The upper bound itself is a possible number for both halves of the meter.
TEST(QRVGlobalRhythmSettings, MeterNumbersAtTheUpperBoundAreAccepted)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings s;
    s.setTimeSignatureNominator(QRVGlobalRhythmSettings::maximumMeterNumber);
    EXPECT_EQ(s.timeSignatureNominator(), 3840);
    EXPECT_EQ(s.timeSignatureDenominator(), 4);
    // At 3840/4 the bar is 3840 quarters of 960 ticks. At 3840/3840 a denominator note is 3840 /
    // 3840 = 1 tick, so the bar is 3840.
    EXPECT_EQ(s.barInTicks(), 3840 * 960);
    s.setTimeSignatureDenominator(QRVGlobalRhythmSettings::maximumMeterNumber);
    EXPECT_EQ(s.timeSignatureDenominator(), 3840);
    EXPECT_EQ(s.barInTicks(), 3840);
    // One past it is ignored, the bound kept.
    s.setTimeSignatureNominator(QRVGlobalRhythmSettings::maximumMeterNumber + 1);
    s.setTimeSignatureDenominator(QRVGlobalRhythmSettings::maximumMeterNumber + 1);
    EXPECT_EQ(s.timeSignatureNominator(), 3840);
    // 3841 for either number is rejected, and the 3840 already set stays.
    EXPECT_EQ(s.timeSignatureDenominator(), 3840);
}
