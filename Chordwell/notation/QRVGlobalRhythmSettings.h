#pragma once
#include <QString>
#include <QtGlobal>

class QRVData;

// The framework's source of musical time: the current meter, tempo, swing and
// metronome options and the tolerances of the rhythm report, with every
// conversion between ticks, sixteenths, beats, bars and seconds.
//
// Ticks: 3840 to the whole note, 960 to the quarter, whatever the meter. In a
// compound meter (a nominator that is a multiple of 3 over 8) the beat is a
// dotted quarter of 1440 ticks. The tempo counts metronome clicks per minute:
// the denominator's figure, or the longer click when half time is on.
//
// The meter is changed through the time-signature id, so that it is always
// one of the meters of KRhythms. The tempo is kept between minimumTempo and
// maximumTempo (tempos come from song files), so no conversion divides by zero
// or leaves the number range.
class QRVGlobalRhythmSettings {
public:
    static constexpr double minimumTempo = 10.0;
    static constexpr double maximumTempo = 500.0;
    static constexpr double defaultTempo = 60.0;
    // The largest nominator and denominator the plain accessors accept: a bar
    // and a denominator figure are at least one tick long.
    static constexpr qint64 maximumMeterNumber = 3840;

    // Defaults, then the stored keys.
    QRVGlobalRhythmSettings();

    // The shared instance, created on first use (safe against concurrent
    // first accesses). It lives for the whole process.
    static QRVGlobalRhythmSettings& sharedGlobalRhythmSettings();
    // Replaces the shared instance's state with that of a new instance (the
    // defaults, then the keys of the current store). References to the shared
    // instance stay valid. For tests.
    static void resetSharedGlobalRhythmSettings();

    QRVData* datix() const { return datix_; }

    double rhythmDeltaForEarlyInSixteenths = 0.430672;
    double rhythmDeltaForLateInSixteenths = 0.430672;
    double rhythmDeltaForMissedInSixteenths = 0.9;
    // A rhythm code ("-" for a shift to the left); empty means no shift.
    QString shiftRhythmString;
    // The id saved by changeTimeSignatureTemporarily().
    qint64 prevTimeSignature = 0;
    // The id last given to setTimeSignatureInt(), also where the meter is 4/4.
    qint64 realTimeSignatureInt = 0;
    // Share of the beat, in percent, given to the on-beat eighth; 50 is straight.
    qint64 swingPercentage = 50;
    bool metronomeIsOn = true;
    bool metronomeCountOffIsOn = true;
    // Stored flag; no conversion reads it.
    bool realMetronomeIsInHalfTime = false;
    // The click and the tempo refer to a longer beat.
    bool metronomeIsInHalfTime = false;
    qint64 metronomeBarsCountOff = 2;
    // MIDI volume of the metronome; no conversion reads it.
    qint64 metronomeMidiVol = 120;

    // Meter.
    qint64 timeSignatureNominator() const { return nominator; }
    qint64 timeSignatureDenominator() const { return denominator; }
    // Values outside 1 to maximumMeterNumber are ignored (the meter stays).
    void setTimeSignatureNominator(qint64 value);
    void setTimeSignatureDenominator(qint64 value);
    // The KRhythms id of the meter; 10 for a meter outside the table.
    qint64 timeSignatureInt() const;
    // The meter of a time-signature id as written ("3/4", "6/8"; 4/4 for an
    // id outside the table).
    static QString meterText(qint64 timeSignatureInt);
    // Stores the id in realTimeSignatureInt and sets the meter; any id outside
    // 1 to 9 gives 4/4.
    void setTimeSignatureInt(qint64 id);
    void changeTimeSignatureTemporarily(qint64 id);
    void backToPreviousTimeSignature();

    bool isTripleMeter() const;
    qint64 denominatorFigureInTicks() const;
    qint64 beatInTicks() const;
    qint64 metronomeClickInTicks() const;
    qint64 metronomeClickInSixteenths() const;
    qint64 barInTicks() const;
    double barInSeconds() const;
    double barInBeats() const;
    qint64 denominatorFigureToTicks(qint64 count) const;
    // The distance between the points where a bar is split for notation.
    qint64 imaginaryBarlineInTicks() const;
    // Whole bars in odd meters, half bars in even ones (compound meters
    // included, unlike imaginaryBarlineInTicks()).
    bool isTickFirstInImaginaryBarline(qint64 ticks) const;

    // Tempo in clicks per minute. The setter keeps it within minimumTempo and
    // maximumTempo; NaN gives defaultTempo.
    double tempo() const { return tempo_; }
    void setTempo(double value);
    // The tempo as shown: twice the tempo in half time, truncated.
    qint64 displayTempo() const;
    // In half time the tempo becomes value / 2 (integer division).
    void setDisplayTempo(qint64 value);
    // Quarter notes per minute, whatever the meter and the half-time flag.
    double tempoInQuarters() const;

    // Conversions.
    double ticksToSixteenths(qint64 ticks) const;
    // Nearest tick, halves away from zero.
    qint64 sixteenthsToTicks(double sixteenths) const;
    double sixteenthInSeconds() const;
    double ticksToSeconds(qint64 ticks) const;
    double sixteenthsToSeconds(double sixteenths) const;
    double secondsToSixteenths(double seconds) const;
    // Quarter notes, whatever the meter.
    double sixteenthsToBeats(double sixteenths) const;
    double beatToSixteenths(double beats) const;
    double beatToSeconds(double beats) const;
    // Metronome clicks.
    double ticksToBeats(qint64 ticks) const;
    // Whole quarter notes, whatever the meter.
    qint64 ticksToBeatsInt(qint64 ticks) const;
    // The beat count is taken to the nearest whole beat first (halves away
    // from zero): 1.5 beats in 4/4 give 1920 ticks.
    qint64 beatsToTicks(double beats) const;
    // Quarter beats left in the bar from the start, at most the duration's
    // quarters; the bar has 3 beats for id 2 (3/4) and 4 for any other id.
    // The stored meter plays no part.
    qint64 leftBarBeats(qint64 startInTicks, qint64 durationInTicks, qint64 timeSignatureInt) const;
    bool isTickOnDownbeat(qint64 ticks) const;
    bool isSixteenthOnDownbeat(double sixteenths) const;
    bool isTickFirstInBar(qint64 ticks) const;
    bool isSixteenthFirstInBar(double sixteenths) const;

    // Metronome and count-off.
    qint64 metronomeOneBarClickCount() const;
    qint64 metronomeTotalCountOffCount() const;
    qint64 metronomeTotalCountOffDurationInSixteenths() const;
    double metronomeTotalCountOffDurationInSeconds() const;

    // Swing: the two eighths of one click.
    qint64 swungDownBeatEighthDurationInTicks() const;
    qint64 swungUpBeatEighthDurationInTicks() const;
    qint64 swungEighthDurationInTicks(bool isDownBeat) const;

    // User defaults: "shiftRhythmString", "swingPercentage", "metronomeIsOn",
    // "metronomeCountOffIsOn", "metronomeIsInHalfTime", "metronomeBarsCountOff",
    // "tempo", "timeSignatureInt". Loading reads only the keys present.
    void saveDatos();
    void loadDatos();

private:
    qint64 clicksPerBar() const;

    QRVData* datix_;
    qint64 nominator = 4;
    qint64 denominator = 4;
    double tempo_ = defaultTempo;
};
