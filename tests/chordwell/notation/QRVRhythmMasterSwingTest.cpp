/*
 * Checks swing in the shared rhythm master. Rhythm strings become tick durations stretched by the
 * swing percentage, and single figures are swung by their position in the beat. Strings are
 * repeated until they end on a down beat, rhythm shifts are read from the settings, gaps between
 * notes are filled with rests, and random figures and duration variations keep their totals.
 * setSwing writes the meter, percentage and shift into the shared global rhythm settings, which
 * every call here follows, so it runs before each conversion. Tests that draw random values seed
 * the random source first so their outcomes repeat.
 */
#include "Chordwell/notation/KRhythms.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Platform/foundation/RandomSource.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

QRVRhythmMaster& master()
{
    return QRVRhythmMaster::sharedRhythmMaster();
}

QRVGlobalRhythmSettings& settings()
{
    return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
}

void setSwing(qint64 meter, qint64 percentage, const QString& shift = QString())
{
    settings().setTimeSignatureInt(meter);
    settings().swingPercentage = percentage;
    settings().shiftRhythmString = shift;
}

} // namespace

TEST(QRVRhythmMasterSwing, SwungDurationStrings)
{
    const testenv::MusicSettingsGuard musicSettings;
    struct Case {
        qint64 percentage;
        const char* rhythm;
        const char* swung;
    };
    // At 66% a pair of eighths (960) becomes 633 and 327 (960 · 0.66 = 633.6, and the offbeat gets
    // the remaining 327); at 60% it becomes 576 and 384. A dotted quarter takes the swung eighth's
    // place: 1440 - 480 + 633 = 1593. An odd string such as e e e comes back repeated until it
    // ends on a down beat, while sixteenths keep their written lengths.
    const Case cases[] = {
        {66, "e e", "633 327"},       {66, "dq e", "1593 327"},           {66, "e e e", "633 327 633 327 633 327"},
        {66, "e s s", "633 163 163"}, {66, "s s s s", "240 240 240 240"}, {66, "q", "960"},
        {66, "E e", "633 327"},       {66, "h e e", "1920 633 327"},      {60, "e e", "576 384"},
        {60, "de s", "720 240"},
    };
    for (const Case& c : cases) {
        setSwing(KRhythms::exTimeSignature44, c.percentage);
        EXPECT_EQ(master().getSwungDurationStringInTicks(c.rhythm), c.swung) << c.rhythm;
    }
}

// Straight swing, or a meter not over 4, leaves the written durations.
TEST(QRVRhythmMasterSwing, NoSwingGivesThePlainDurations)
{
    const testenv::MusicSettingsGuard musicSettings;
    for (const auto& [meter, percentage] : {std::pair<qint64, qint64>{KRhythms::exTimeSignature44, 50},
                                            {KRhythms::exTimeSignature68, 66},
                                            {KRhythms::exTimeSignature128, 70}}) {
        setSwing(meter, percentage);
        for (const char* rhythm : {"e e", "dq e", "e e e", "e s s", "q e e dq e", "ddq s_q"})
            EXPECT_EQ(master().getSwungDurationStringInTicks(rhythm), master().getDurationStringInTicks(rhythm))
                << rhythm << " in " << meter;
        // Without swing, nothing is repeated and the result is an empty string.
        EXPECT_EQ(master().multiplyRhythmStringUntilEndsOnDownBeat("e e e"), "");
    }
}

TEST(QRVRhythmMasterSwing, SwingOfOneFigure)
{
    const testenv::MusicSettingsGuard musicSettings;
    setSwing(KRhythms::exTimeSignature44, 66);
    const auto& m = master();
    struct Case {
        std::shared_ptr<QRVRhythmElement> element;
        bool downBeat, fourthSixteenth, previous;
        qint64 ticks;
        bool swung;
    };
    // Worked cases off the beat: an eighth on the fourth sixteenth gets half the swung offbeat
    // plus a sixteenth (327 / 2 + 240 = 403). A quarter there gives 960 - 240 + 163 = 883. A
    // dotted quarter drops a straight eighth and gains a swung one: 1440 - 480 + 327 = 1287.
    const Case cases[] = {
        {m.eighth, true, false, false, 633, true},
        {m.rdquarter, true, false, false, 1593, true},
        {m.sixteenth, true, false, true, 240, false},
        {m.eighth, false, true, false, 327 / 2 + 240, true},
        {m.half, false, true, true, 1920, true},
        {m.whole, false, true, false, 3840, false},
        {m.quarter, false, true, false, 960 - 240 + 163, true},
        {m.deighth, false, false, false, 720 - 480 + 327, true},
        {m.dquarter, false, false, false, 1440 - 480 + 327, true},
        {m.sixteenth, false, false, false, 163, true},
        {m.quarter, false, false, true, 960, true},
        {m.quarter, false, false, false, 960, false},
    };
    for (const Case& c : cases) {
        const auto result = master().durationInTicksWithSwing(*c.element, c.downBeat, c.fourthSixteenth, c.previous);
        EXPECT_EQ(result.newSwungDurationInTicks, c.ticks) << c.element->name.toStdString();
        EXPECT_EQ(result.wasSwung, c.swung) << c.element->name.toStdString();
    }
    // At 50% the eighth keeps its 480 ticks and is reported as not swung.
    setSwing(KRhythms::exTimeSignature44, 50);
    const auto straight = master().durationInTicksWithSwing(*m.eighth, true, false, true);
    EXPECT_EQ(straight.newSwungDurationInTicks, 480);
    EXPECT_FALSE(straight.wasSwung);
}

TEST(QRVRhythmMasterSwing, RepeatingUntilTheDownBeat)
{
    const testenv::MusicSettingsGuard musicSettings;
    setSwing(KRhythms::exTimeSignature44, 66);
    // Copies are added until the total is a whole number of quarters (960): e e e is 1440, and two
    // copies give 2880.
    EXPECT_EQ(master().multiplyRhythmStringUntilEndsOnDownBeat("e e e"), "e e e e e e");
    EXPECT_EQ(master().multiplyRhythmStringUntilEndsOnDownBeat("q e e"), "q e e");
    // A dotted sixteenth is 360 ticks; 8 · 360 = 2880 is the first such total.
    EXPECT_EQ(master().multiplyRhythmStringUntilEndsOnDownBeat("ds"), "ds ds ds ds ds ds ds ds");
    // The double-dotted quarter (2450 ticks) needs 96 copies.
    EXPECT_EQ(master().multiplyRhythmStringUntilEndsOnDownBeat("ddq").split(' ').size(), 96);
}

TEST(QRVRhythmMasterSwing, RhythmShift)
{
    const testenv::MusicSettingsGuard musicSettings;
    struct Case {
        qint64 meter;
        const char* shift;
        qint64 ticks;
        const char* swungShift;
    };
    // In 4/4 at 66% the swung shift is 327 in size whether the shift string is empty, an eighth or
    // a quarter, and only the sign follows a leading minus. An unknown shift counts as an eighth
    // (480).
    const Case cases[] = {
        {KRhythms::exTimeSignature44, "", 0, "327"},       {KRhythms::exTimeSignature44, "e", 480, "327"},
        {KRhythms::exTimeSignature44, "-e", -480, "-327"}, {KRhythms::exTimeSignature44, "-q", -960, "-327"},
        {KRhythms::exTimeSignature44, "nope", 480, "327"}, {KRhythms::exTimeSignature68, "-s", -240, "-240"},
        {KRhythms::exTimeSignature68, "e", 480, "164"},    {KRhythms::exTimeSignature68, "dq", 1440, "1440"},
    };
    for (const Case& c : cases) {
        setSwing(c.meter, 66, c.shift);
        EXPECT_EQ(master().getRhythmShiftInTicks(), c.ticks) << c.shift;
        EXPECT_EQ(master().getSwungShiftDurationInTicks(c.shift), c.swungShift) << c.shift;
    }
}

TEST(QRVRhythmMasterSwing, ShiftedAndNegativeStrings)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Shifted by an eighth: the first figure sounds as a swung up-beat.
    setSwing(KRhythms::exTimeSignature44, 66, "e");
    EXPECT_EQ(master().getSwungDurationStringInTicks("e e"), "327 633");
    // A minus sign writes negative values, without repeating the string.
    setSwing(KRhythms::exTimeSignature44, 66);
    EXPECT_EQ(master().getSwungDurationStringInTicks("-e e e"), "-633 -327 -633");
    setSwing(KRhythms::exTimeSignature68, 66);
    // 6/8 is not swung, so only the signs change.
    EXPECT_EQ(master().getSwungDurationStringInTicks("-e q"), "-480 -960");
}

TEST(QRVRhythmMasterSwing, GapsBecomeRests)
{
    const testenv::MusicSettingsGuard musicSettings;
    settings().setTimeSignatureInt(KRhythms::exTimeSignature44);
    // The 480 ticks before the first note become a rest, the 300-tick note is written as 480, and
    // the gap from 960 to 1920 becomes a 960 rest. MIDI 0 marks each rest.
    auto result = master().fillGapsWithRests({64, 67}, {480, 1920}, {300, 960});
    EXPECT_EQ(result.midis, (std::vector<qint64>{0, 64, 0, 67}));
    EXPECT_EQ(result.startInTicks, (std::vector<qint64>{0, 480, 960, 1920}));
    EXPECT_EQ(result.durationInTicks, (std::vector<qint64>{480, 480, 960, 960}));
    // A note that the next one cuts reaches exactly to it; no gap, no rest.
    result = master().fillGapsWithRests({60, 62, 64}, {0, 700, 960}, {500, 100, 960});
    EXPECT_EQ(result.midis, (std::vector<qint64>{60, 62, 64}));
    // The first note is lengthened from 500 to 700 and the second from 100 to 260, so each reaches
    // the next start (700, then 960).
    EXPECT_EQ(result.durationInTicks, (std::vector<qint64>{700, 260, 960}));
    EXPECT_TRUE(master().fillGapsWithRests({}, {}, {}).midis.empty());
    // Lists of different lengths use the common part.
    EXPECT_EQ(master().fillGapsWithRests({60, 62}, {0}, {960, 960}).midis, (std::vector<qint64>{60}));
}

TEST(QRVRhythmMasterSwing, RandomFigureNeverTakesTheLastEntry)
{
    const testenv::MusicSettingsGuard musicSettings;
    // The seed makes the 2000 draws, and so the set of figures seen, the same on every run.
    plat::RandomSource::seed(7);
    std::set<QString> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(master().randomRhythmFigure());
    // "de s e" is the last of the twelve one-beat figures the master lists, and the other eleven
    // all turn up.
    EXPECT_EQ(seen.count("de s e"), 0u);
    EXPECT_EQ(seen.size(), 11u);
}

TEST(QRVRhythmMasterSwing, DurationVariationExchangesFigures)
{
    const testenv::MusicSettingsGuard musicSettings;
    plat::RandomSource::seed(3);
    const std::vector<qint64> midis{60, 62, 64, 65, 67};
    for (int run = 0; run < 50; ++run) {
        // Whatever exchanges a run draws, the total time and the set of notes must be kept: 1920 +
        // 960 + 960 + 480 + 480 = 4800.
        const auto [durations, newMidis] = master().durationStringVariation("1920 960 960 480 480", 2, true, midis);
        QStringList parts = durations.split(' ');
        ASSERT_EQ(qsizetype(newMidis.size()), parts.size());
        // The lengths still fill the same time and the notes are the same.
        qint64 total = 0;
        for (const QString& part : parts)
            total += part.toLongLong();
        EXPECT_EQ(total, 4800);
        auto sorted = newMidis;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, midis);
    }
    // With one half and one pair of quarters, isRhythms exchanges them twice
    // in a pass (back where they were); without it the second exchange
    // happens about every other time.
    const auto twice = master().durationStringVariation("1920 960 960", 0, true, {60, 62, 64});
    EXPECT_EQ(twice.first, "1920 960 960");
    EXPECT_EQ(twice.second, (std::vector<qint64>{60, 62, 64}));
    std::set<QString> outcomes;
    for (int run = 0; run < 40; ++run) {
        const auto varied = master().durationStringVariation("1920 960 960", 0, false, {60, 62, 64});
        outcomes.insert(varied.first);
        // When the half moves behind the quarters, its note 60 moves with it, so the notes read
        // 62, 64, 60.
        if (varied.first == "960 960 1920") {
            EXPECT_EQ(varied.second, (std::vector<qint64>{62, 64, 60}));
        }
    }
    EXPECT_EQ(outcomes, (std::set<QString>{"1920 960 960", "960 960 1920"}));
    // Triplets, rests and impossible exchanges leave the string as it is.
    EXPECT_EQ(master().durationStringVariation("1920 320 960 960", 3, true, {60, 62, 64, 65}).first,
              "1920 320 960 960");
    EXPECT_EQ(master().durationStringVariation("1920 960 960", 3, true, {60, 0, 64}).first, "1920 960 960");
    // Decimal durations come back as whole numbers.
    EXPECT_EQ(master().durationStringVariation("960.0 480.0", 3, true, {60, 62}).first, "960 480");
    // A single MIDI value for three durations leaves the string unchanged.
    EXPECT_EQ(master().durationStringVariation("1920 960 960", 3, true, {60}).first, "1920 960 960");
    EXPECT_EQ(master().durationStringVariation("", 3, true, {}).first, "");
}
