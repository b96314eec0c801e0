/*
 * Holds the process-wide rhythm state: the meter as nominator and denominator, plus tempo,
 * metronome and swing settings. Every duration is derived from this state on a grid of 960 ticks
 * per quarter note, converting ticks to sixteenths (240 ticks each) and then to seconds through
 * sixteenthInSeconds. The constructor loads saved values from the user defaults store, and
 * saveDatos writes them back with the meter stored as its time-signature id.
 */
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/KRhythms.h"
#include "Chordwell/settings/QRVAppGlobalSettings.h"
#include "Platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

// The settings bundle, below this folder, holds the shared rhythm settings.
const bool linkedToAppSettings = [] {
    // The link stores a function, so the shared object is only built when the app settings first
    // call it, not during static initialisation.
    QRVAppGlobalSettings::rhythmSettingsLink().install(
        [] { return &QRVGlobalRhythmSettings::sharedGlobalRhythmSettings(); });
    return true;
}();

const QString kShiftRhythmString = QStringLiteral("shiftRhythmString");
const QString kSwingPercentage = QStringLiteral("swingPercentage");
const QString kMetronomeIsOn = QStringLiteral("metronomeIsOn");
const QString kMetronomeCountOffIsOn = QStringLiteral("metronomeCountOffIsOn");
const QString kMetronomeIsInHalfTime = QStringLiteral("metronomeIsInHalfTime");
const QString kMetronomeBarsCountOff = QStringLiteral("metronomeBarsCountOff");
const QString kTempo = QStringLiteral("tempo");
const QString kTimeSignatureInt = QStringLiteral("timeSignatureInt");

// A whole note is 3840 ticks, so a quarter is 960, a sixteenth 240 and a dotted quarter 1440; the
// literal 240.0 below is that sixteenth.
constexpr qint64 kWholeInTicks = 3840;
constexpr qint64 kQuarterInTicks = 960;
constexpr qint64 kSixteenthInTicks = 240;
constexpr qint64 kDottedQuarterInTicks = 1440;

constexpr qint64 kMaxInt = std::numeric_limits<qint64>::max();
constexpr qint64 kMinInt = std::numeric_limits<qint64>::min();

// Products of caller or store values (counts, swing, count-off bars) stay in
// the integer range instead of wrapping.
qint64 saturatingProduct(qint64 a, qint64 b)
{
    // __builtin_mul_overflow (GCC and Clang) reports the overflow, and the saturated value takes
    // the sign of the true product, so -3 times kMaxInt gives kMinInt.
    qint64 result = 0;
    if (!__builtin_mul_overflow(a, b, &result))
        return result;
    return ((a < 0) != (b < 0)) ? kMinInt : kMaxInt;
}

// A double taken to an integer (rounded or truncated beforehand); values
// beyond the integer range saturate, NaN gives 0.
qint64 toInteger(double value)
{
    // 9223372036854775807.0 rounds to 2^63 as a double, so any value that cannot be cast saturates
    // instead.
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return kMaxInt;
    if (value <= -9223372036854775808.0)
        return kMinInt;
    return static_cast<qint64>(value);
}

struct Meter {
    qint64 nominator, denominator;
};

// Indexed by time-signature id 0 to 10; 10 ("other") sets 4/4.
constexpr Meter kMeters[] = {
    {4, 4}, {2, 4}, {3, 4}, {6, 8}, {12, 8}, {9, 8}, {5, 4}, {7, 4}, {5, 8}, {7, 8}, {4, 4},
};

} // namespace

QString QRVGlobalRhythmSettings::meterText(qint64 timeSignatureInt)
{
    // An id outside 0 to 10 falls back to 4/4; for example 3 gives "6/8", while 10 and 42 both
    // give "4/4".
    const qint64 count = qint64(sizeof(kMeters) / sizeof(kMeters[0]));
    const Meter meter = timeSignatureInt >= 0 && timeSignatureInt < count ? kMeters[timeSignatureInt] : kMeters[0];
    return QStringLiteral("%1/%2").arg(meter.nominator).arg(meter.denominator);
}

QRVGlobalRhythmSettings::QRVGlobalRhythmSettings()
    : datix_(&QRVData::sharedQRVData())
{
    loadDatos();
}

// The shared object itself lives for the whole process, so a reference taken
// by one of its holders never dangles; a reset only replaces its state.
QRVGlobalRhythmSettings& QRVGlobalRhythmSettings::sharedGlobalRhythmSettings()
{
    static QRVGlobalRhythmSettings shared;
    return shared;
}

void QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings()
{
    // A freshly constructed object, which reloads from the store, is assigned into the existing
    // instance, so held references and the app settings link still reach it.
    sharedGlobalRhythmSettings() = QRVGlobalRhythmSettings();
}

// Meter

void QRVGlobalRhythmSettings::setTimeSignatureNominator(qint64 value)
{
    // Values outside 1 to maximumMeterNumber are ignored; the lower bound keeps the divisions by
    // denominator below from dividing by zero.
    if (value >= 1 && value <= maximumMeterNumber)
        nominator = value;
}

void QRVGlobalRhythmSettings::setTimeSignatureDenominator(qint64 value)
{
    if (value >= 1 && value <= maximumMeterNumber)
        denominator = value;
}

// The search skips the 4/4 copy at id 10; 6/8 gives 3, and 11/8 matches nothing and gives 10.
qint64 QRVGlobalRhythmSettings::timeSignatureInt() const
{
    for (qint64 id = KRhythms::exTimeSignature44; id < KRhythms::exTimeSignatureOther; ++id) {
        if (kMeters[id].nominator == nominator && kMeters[id].denominator == denominator)
            return id;
    }
    return KRhythms::exTimeSignatureOther;
}

// The id is recorded as given, but only ids 1 to 9 select their own meter; 0, 10 and any other id
// all set 4/4.
void QRVGlobalRhythmSettings::setTimeSignatureInt(qint64 id)
{
    realTimeSignatureInt = id;
    const Meter meter =
        (id >= KRhythms::exTimeSignature24 && id <= KRhythms::exTimeSignature78) ? kMeters[id] : kMeters[0];
    nominator = meter.nominator;
    denominator = meter.denominator;
}

// The saved id is the last one passed to setTimeSignatureInt; it does not follow meters set
// through the nominator and denominator setters.
void QRVGlobalRhythmSettings::changeTimeSignatureTemporarily(qint64 id)
{
    prevTimeSignature = realTimeSignatureInt;
    setTimeSignatureInt(id);
}

void QRVGlobalRhythmSettings::backToPreviousTimeSignature()
{
    setTimeSignatureInt(prevTimeSignature);
}

bool QRVGlobalRhythmSettings::isTripleMeter() const
{
    return nominator % 3 == 0 && denominator == 8;
}

qint64 QRVGlobalRhythmSettings::denominatorFigureInTicks() const
{
    return kWholeInTicks / denominator;
}

qint64 QRVGlobalRhythmSettings::beatInTicks() const
{
    // Compound meters beat in dotted quarters (1440 ticks); other meters beat in the denominator's
    // note, for example 960 in 3/4 and 480 in 7/8.
    return isTripleMeter() ? kDottedQuarterInTicks : kWholeInTicks / denominator;
}

qint64 QRVGlobalRhythmSettings::metronomeClickInTicks() const
{
    // 6/8 clicks every 480 ticks, or every 1440 in half time; 4/4 clicks every 960, or every 1920
    // in half time.
    const qint64 figure = kWholeInTicks / denominator;
    if (!metronomeIsInHalfTime)
        return figure;
    if (isTripleMeter())
        return kDottedQuarterInTicks;
    // Odd meters (3/4, 5/4, 7/8) keep the denominator's click.
    return nominator % 2 == 0 ? 2 * figure : figure;
}

qint64 QRVGlobalRhythmSettings::metronomeClickInSixteenths() const
{
    return metronomeClickInTicks() / kSixteenthInTicks;
}

// This mirrors metronomeClickInTicks so that clicks times click length fill the bar: 6/8 in half
// time gives 2 clicks of 1440.
qint64 QRVGlobalRhythmSettings::clicksPerBar() const
{
    if (!metronomeIsInHalfTime)
        return nominator;
    if (isTripleMeter())
        return nominator / 3;
    return nominator % 2 != 0 ? nominator : nominator / 2;
}

qint64 QRVGlobalRhythmSettings::barInTicks() const
{
    return (nominator * kWholeInTicks) / denominator;
}

double QRVGlobalRhythmSettings::barInSeconds() const
{
    return sixteenthsToSeconds(static_cast<double>(barInTicks()) / 240.0);
}

double QRVGlobalRhythmSettings::barInBeats() const
{
    return ticksToBeats(barInTicks());
}

qint64 QRVGlobalRhythmSettings::denominatorFigureToTicks(qint64 count) const
{
    return saturatingProduct(count, kWholeInTicks) / denominator;
}

// Even meters split at half the bar (4/4 at 1920) and odd ones not at all (3/4 at 2880). Compound
// meters other than 12/8 split every nominator × 160 ticks, so 6/8 gives 960; 12/8 takes the
// half-bar split.
qint64 QRVGlobalRhythmSettings::imaginaryBarlineInTicks() const
{
    if (isTripleMeter() && nominator != 12)
        return (nominator * kWholeInTicks) / 24;
    if (nominator % 2 != 0)
        return barInTicks();
    return barInTicks() / 2;
}

bool QRVGlobalRhythmSettings::isTickFirstInImaginaryBarline(qint64 ticks) const
{
    if (nominator % 2 != 0)
        return ticks % barInTicks() == 0;
    return ticks % (barInTicks() / 2) == 0;
}

// Tempo

void QRVGlobalRhythmSettings::setTempo(double value)
{
    // std::clamp would return NaN unchanged, so NaN is mapped to the default first; infinities
    // clamp to the limits.
    if (std::isnan(value))
        tempo_ = defaultTempo;
    else
        tempo_ = std::clamp(value, minimumTempo, maximumTempo);
}

qint64 QRVGlobalRhythmSettings::displayTempo() const
{
    // The shown tempo is twice the stored tempo in half time and is truncated: 60.5 shows as 121,
    // and 120.9 shows as 120 in normal time.
    return toInteger(metronomeIsInHalfTime ? tempo_ * 2.0 : tempo_);
}

void QRVGlobalRhythmSettings::setDisplayTempo(qint64 value)
{
    setTempo(static_cast<double>(metronomeIsInHalfTime ? value / 2 : value));
}

double QRVGlobalRhythmSettings::tempoInQuarters() const
{
    return 60.0 / sixteenthsToSeconds(4.0);
}

// Conversions

double QRVGlobalRhythmSettings::ticksToSixteenths(qint64 ticks) const
{
    return static_cast<double>(ticks) / 240.0;
}

qint64 QRVGlobalRhythmSettings::sixteenthsToTicks(double sixteenths) const
{
    return toInteger(std::round(sixteenths * 240.0));
}

double QRVGlobalRhythmSettings::sixteenthInSeconds() const
{
    // denominator × 30 / (tempo × 8) is the sixteenth's length when the tempo counts the
    // denominator's note per minute: 4/4 at 120 gives 0.125 s, and 6/8 at 120 gives 0.25 s. Half
    // time then divides by 3 for compound meters or by 2 for even ones.
    double seconds = static_cast<double>(denominator * 30) / (tempo_ * 8.0);
    if (metronomeIsInHalfTime) {
        if (isTripleMeter())
            seconds /= 3.0;
        else if (nominator % 2 == 0)
            seconds /= 2.0;
    }
    return seconds;
}

double QRVGlobalRhythmSettings::ticksToSeconds(qint64 ticks) const
{
    return sixteenthsToSeconds(static_cast<double>(ticks) / 240.0);
}

double QRVGlobalRhythmSettings::sixteenthsToSeconds(double sixteenths) const
{
    return sixteenthInSeconds() * sixteenths;
}

double QRVGlobalRhythmSettings::secondsToSixteenths(double seconds) const
{
    return seconds / sixteenthInSeconds();
}

double QRVGlobalRhythmSettings::sixteenthsToBeats(double sixteenths) const
{
    return sixteenths * 0.25;
}

double QRVGlobalRhythmSettings::beatToSixteenths(double beats) const
{
    return static_cast<double>(metronomeClickInSixteenths()) * beats;
}

double QRVGlobalRhythmSettings::beatToSeconds(double beats) const
{
    return sixteenthsToSeconds(static_cast<double>(metronomeClickInSixteenths()) * beats);
}

double QRVGlobalRhythmSettings::ticksToBeats(qint64 ticks) const
{
    // The result is counted in clicks, so a 2880-tick 6/8 bar is 6 beats, or 2 in half time.
    return static_cast<double>(ticks) / static_cast<double>(metronomeClickInTicks());
}

qint64 QRVGlobalRhythmSettings::ticksToBeatsInt(qint64 ticks) const
{
    return ticks / kQuarterInTicks;
}

qint64 QRVGlobalRhythmSettings::beatsToTicks(double beats) const
{
    return saturatingProduct(toInteger(std::round(beats)), metronomeClickInTicks());
}

qint64 QRVGlobalRhythmSettings::leftBarBeats(qint64 startInTicks, qint64 durationInTicks, qint64 timeSignatureInt) const
{
    // Beats here are quarter notes, 3 per bar for the 3/4 id and 4 for every other id; starting at
    // tick 1920 in 4/4 with 4800 ticks left gives min(2, 5) = 2.
    const qint64 beatsInBar = timeSignatureInt == KRhythms::exTimeSignature34 ? 3 : 4;
    const qint64 startBeat = startInTicks / kQuarterInTicks;
    return std::min(beatsInBar - startBeat % beatsInBar, durationInTicks / kQuarterInTicks);
}

bool QRVGlobalRhythmSettings::isTickOnDownbeat(qint64 ticks) const
{
    return ticks % beatInTicks() == 0;
}

bool QRVGlobalRhythmSettings::isSixteenthOnDownbeat(double sixteenths) const
{
    return isTickOnDownbeat(sixteenthsToTicks(sixteenths));
}

bool QRVGlobalRhythmSettings::isTickFirstInBar(qint64 ticks) const
{
    return ticks % barInTicks() == 0;
}

bool QRVGlobalRhythmSettings::isSixteenthFirstInBar(double sixteenths) const
{
    return isTickFirstInBar(sixteenthsToTicks(sixteenths));
}

// Metronome and count-off

qint64 QRVGlobalRhythmSettings::metronomeOneBarClickCount() const
{
    return clicksPerBar();
}

qint64 QRVGlobalRhythmSettings::metronomeTotalCountOffCount() const
{
    return saturatingProduct(metronomeBarsCountOff, clicksPerBar());
}

qint64 QRVGlobalRhythmSettings::metronomeTotalCountOffDurationInSixteenths() const
{
    return saturatingProduct(metronomeClickInSixteenths() * clicksPerBar(), metronomeBarsCountOff);
}

double QRVGlobalRhythmSettings::metronomeTotalCountOffDurationInSeconds() const
{
    return sixteenthsToSeconds(static_cast<double>(metronomeTotalCountOffDurationInSixteenths()));
}

// Swing

qint64 QRVGlobalRhythmSettings::swungDownBeatEighthDurationInTicks() const
{
    // swingPercentage is the down-beat eighth's share of one click: 66 with a 960-tick click gives
    // 633 ticks after integer division, leaving 327 for the up beat.
    return saturatingProduct(metronomeClickInTicks(), swingPercentage) / 100;
}

qint64 QRVGlobalRhythmSettings::swungUpBeatEighthDurationInTicks() const
{
    // Saturated down-beat values stay far from the range limits after / 100,
    // so this difference cannot wrap.
    return metronomeClickInTicks() - swungDownBeatEighthDurationInTicks();
}

qint64 QRVGlobalRhythmSettings::swungEighthDurationInTicks(bool isDownBeat) const
{
    return isDownBeat ? swungDownBeatEighthDurationInTicks() : swungUpBeatEighthDurationInTicks();
}

// Persistence

void QRVGlobalRhythmSettings::saveDatos()
{
    plat::UserDefaults& store = plat::UserDefaults::standard();
    // The meter is saved as its id, so a meter outside the table is stored as 10 and loads back as
    // 4/4.
    store.setString(kShiftRhythmString, shiftRhythmString);
    store.setInteger(kSwingPercentage, swingPercentage);
    store.setBool(kMetronomeIsOn, metronomeIsOn);
    store.setBool(kMetronomeCountOffIsOn, metronomeCountOffIsOn);
    store.setBool(kMetronomeIsInHalfTime, metronomeIsInHalfTime);
    store.setInteger(kMetronomeBarsCountOff, metronomeBarsCountOff);
    store.setDouble(kTempo, tempo_);
    store.setInteger(kTimeSignatureInt, timeSignatureInt());
}

void QRVGlobalRhythmSettings::loadDatos()
{
    // A value is read only when its key is present, otherwise the current value is kept. Tempo and
    // meter go through their setters, which clamp and map them, while swing and count-off bars are
    // taken as stored.
    const plat::UserDefaults& store = plat::UserDefaults::standard();
    // The store keeps every value as text, so any value under
    // "shiftRhythmString" reads as its text.
    if (datix_->isKeyPresentInUserDefaults(kShiftRhythmString))
        shiftRhythmString = store.stringForKey(kShiftRhythmString);
    if (datix_->isKeyPresentInUserDefaults(kSwingPercentage))
        swingPercentage = store.integerForKey(kSwingPercentage);
    if (datix_->isKeyPresentInUserDefaults(kMetronomeIsOn))
        metronomeIsOn = store.boolForKey(kMetronomeIsOn);
    if (datix_->isKeyPresentInUserDefaults(kMetronomeCountOffIsOn))
        metronomeCountOffIsOn = store.boolForKey(kMetronomeCountOffIsOn);
    if (datix_->isKeyPresentInUserDefaults(kMetronomeIsInHalfTime))
        metronomeIsInHalfTime = store.boolForKey(kMetronomeIsInHalfTime);
    if (datix_->isKeyPresentInUserDefaults(kMetronomeBarsCountOff))
        metronomeBarsCountOff = store.integerForKey(kMetronomeBarsCountOff);
    if (datix_->isKeyPresentInUserDefaults(kTempo))
        setTempo(store.doubleForKey(kTempo));
    if (datix_->isKeyPresentInUserDefaults(kTimeSignatureInt))
        setTimeSignatureInt(store.integerForKey(kTimeSignatureInt));
}
