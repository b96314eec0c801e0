// Sounding rhythms: swing of eighths and sixteenths in meters over 4, the
// rhythm shift of the settings, gaps filled with rests, a random one-beat
// figure and the variation of a duration string.
#include "Chordwell/notation/QRVRhythmMaster.h"

#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Platform/foundation/RandomSource.h"

#include <cstdlib>

namespace {

// Enough copies for any string whose figures last whole ticks: the beat
// divided by the greatest common divisor is at most 1440.
constexpr int kMaximumCopies = 1440;

} // namespace

// Swing applies only under a denominator of 4 and a swing percentage other than 50.
bool QRVRhythmMaster::swingIsInForce() const
{
    return grms_->timeSignatureDenominator() == 4 && grms_->swingPercentage != 50;
}

// Each swung case swaps one straight eighth or sixteenth inside the figure for its swung share.
// With straight eighth E and swung down-beat eighth D, a dotted quarter on the beat becomes 3E − E
// + D = 2E + D. Unmatched figures keep their length and, off the beat, pass previousWasSwung on.
QRVRhythmMaster::SwungDuration QRVRhythmMaster::durationInTicksWithSwing(const QRVRhythmElement& re, bool isDownBeat,
                                                                         bool isFourthSixteenth,
                                                                         bool previousWasSwung) const
{
    const qint64 ticks = re.durationInTicks;
    if (!swingIsInForce())
        return {ticks, false};
    const qint64 eighthTicks = eighth->durationInTicks;
    const qint64 sixteenthTicks = sixteenth->durationInTicks;
    const QString& name = re.name;
    if (isDownBeat) {
        if (name == QLatin1String("eighth") || name == QLatin1String("dquarter") || name == QLatin1String("reighth") ||
            name == QLatin1String("rdquarter"))
            return {ticks - eighthTicks + grms_->swungDownBeatEighthDurationInTicks(), true};
        return {ticks, false};
    }
    const qint64 upBeatEighth = grms_->swungUpBeatEighthDurationInTicks();
    // On the last sixteenth of a beat only wholes and halves keep their length; anything else
    // gives up a sixteenth for half the swung up-beat eighth.
    if (isFourthSixteenth) {
        if (name == QLatin1String("whole") || name.contains(QLatin1String("half")))
            return {ticks, previousWasSwung};
        return {ticks - sixteenthTicks + upBeatEighth / 2, true};
    }
    if (name == QLatin1String("dquarter") || name.contains(QLatin1String("eighth")))
        return {ticks - eighthTicks + upBeatEighth, true};
    if (name == QLatin1String("sixteenth"))
        return {ticks - sixteenthTicks + upBeatEighth / 2, true};
    return {ticks, previousWasSwung};
}

// Repeats the string until its total is a whole number of beats: a string of 3 units against a
// 2-unit beat needs two copies. The repeating stops at kMaximumCopies, and the result is empty
// when swing is off.
QString QRVRhythmMaster::multiplyRhythmStringUntilEndsOnDownBeat(const QString& rString) const
{
    if (!swingIsInForce())
        return QString();
    const qint64 beat = grms_->beatInTicks();
    const qint64 copyTicks = totalDurationInTicksForRhythmsString(rString);
    QStringList copies{rString};
    qint64 total = copyTicks;
    while (total % beat != 0 && copies.size() < kMaximumCopies) {
        copies << rString;
        total += copyTicks;
    }
    return copies.join(QLatin1Char(' '));
}

qint64 QRVRhythmMaster::getRhythmShiftInTicks() const
{
    // A '-' anywhere negates the code's length; every '-' is stripped before the lookup.
    const QString& shift = grms_->shiftRhythmString;
    if (shift.isEmpty())
        return 0;
    QString code = shift;
    code.remove(QLatin1Char('-'));
    const qint64 ticks = elementForCode(code, eighth)->durationInTicks;
    return shift.contains(QLatin1Char('-')) ? -ticks : ticks;
}

QString QRVRhythmMaster::getSwungShiftDurationInTicks(const QString& rString) const
{
    QString code = rString;
    code.remove(QLatin1Char('-'));
    const Element element = elementForCode(code, eighth);
    // Under a denominator of 4, or for an eighth, the swung up-beat eighth is used whatever the
    // code's own length.
    const qint64 value = grms_->timeSignatureDenominator() == 4 || element->name == QLatin1String("eighth")
        ? grms_->swungUpBeatEighthDurationInTicks()
        : element->durationInTicks;
    return (rString.contains(QLatin1Char('-')) ? QStringLiteral("-") : QString()) + QString::number(value);
}

QString QRVRhythmMaster::getSwungDurationStringInTicks(const QString& rString) const
{
    // A string with '-' is stripped, never repeated, written negative and walked backwards;
    // otherwise, with swing in force, it is first repeated until it ends on a beat.
    const bool negative = rString.contains(QLatin1Char('-'));
    QString rhythm = rString;
    if (negative)
        rhythm.remove(QLatin1Char('-'));
    else if (swingIsInForce())
        rhythm = multiplyRhythmStringUntilEndsOnDownBeat(rhythm);

    qint64 position = getRhythmShiftInTicks();
    // A shift of exactly one eighth either way makes the first figure count as following a swung
    // one.
    bool swung = std::llabs(position) == eighth->durationInTicks;
    const bool overFour = grms_->timeSignatureDenominator() == 4;
    QStringList values;
    for (const QString& token : rhythm.split(QLatin1Char(' '))) {
        const Element element = elementForCode(token);
        qint64 value = element->durationInTicks;
        if (overFour) {
            // Beats are multiples of 960 straight ticks, and the fourth sixteenth starts 240
            // before one. A figure is swung on a beat or after a swung figure; with swing off,
            // durationInTicksWithSwing returns false, which ends the chain.
            const bool onBeat = position % 960 == 0;
            if (onBeat || swung) {
                const SwungDuration result =
                    durationInTicksWithSwing(*element, onBeat, (position + 240) % 960 == 0, true);
                value = result.newSwungDurationInTicks;
                swung = result.wasSwung;
            } else {
                swung = false;
            }
        }
        values << (negative ? QStringLiteral("-") : QString()) + QString::number(value);
        // Positions advance by straight lengths, so the beat tests stay on the straight grid.
        position += negative ? -element->durationInTicks : element->durationInTicks;
    }
    return values.join(QLatin1Char(' '));
}

// Rests with MIDI 0 fill the gaps: one before a first note that starts after 0, and one after any
// note whose end, moved by findNextTickOnBeat, is still before the next start. A note whose moved
// end passes the next start is cut there. Only the shortest input's length is used, and the last
// note is copied unchanged.
QRVRhythmMaster::NoteLists QRVRhythmMaster::fillGapsWithRests(const std::vector<qint64>& midis,
                                                              const std::vector<qint64>& startInTicks,
                                                              const std::vector<qint64>& durationInTicks) const
{
    NoteLists result;
    const std::size_t count = std::min({midis.size(), startInTicks.size(), durationInTicks.size()});
    if (count == 0)
        return result;
    auto write = [&result](qint64 midi, qint64 start, qint64 length) {
        result.midis.push_back(midi);
        result.startInTicks.push_back(start);
        result.durationInTicks.push_back(length);
    };
    if (startInTicks[0] > 0)
        write(0, 0, startInTicks[0]);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const qint64 start = startInTicks[i];
        const qint64 end = findNextTickOnBeat(start + durationInTicks[i], true);
        const qint64 nextStart = startInTicks[i + 1];
        // For example, a note at 0 whose end moves to b, followed by a note at n > b, gives a span
        // from 0 to b and then a rest from b to n.
        if (nextStart >= end) {
            write(midis[i], start, end - start);
            if (nextStart > end)
                write(0, end, nextStart - end);
        } else {
            write(midis[i], start, nextStart - start);
        }
    }
    write(midis[count - 1], startInTicks[count - 1], durationInTicks[count - 1]);
    return result;
}

QString QRVRhythmMaster::randomRhythmFigure() const
{
    // No figures gives value(0)'s empty string; a single figure is returned directly.
    if (beatFiguresArray.size() < 2)
        return beatFiguresArray.value(0);
    const auto index = plat::RandomSource::uniform(quint64(beatFiguresArray.size() - 1));
    return beatFiguresArray.at(qsizetype(index));
}

namespace {

// Exchanges one figure of `single` ticks with an adjacent pair of half its
// length (both notes, not rests), at random positions of each kind.
void exchangeWithPair(std::vector<qint64>& lengths, std::vector<qint64>& midis, qint64 single)
{
    const qint64 halfLength = single / 2;
    std::vector<std::size_t> singles;
    std::vector<std::size_t> pairs;
    for (std::size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i] == single && midis[i] != 0)
            singles.push_back(i);
    // Pairs are scanned without overlap, so three equal halves make one pair; with no single or no
    // pair nothing changes.
    for (std::size_t i = 0; i + 1 < lengths.size();) {
        if (lengths[i] == halfLength && lengths[i + 1] == halfLength && midis[i] != 0 && midis[i + 1] != 0) {
            pairs.push_back(i);
            i += 2;
        } else {
            ++i;
        }
    }
    if (singles.empty() || pairs.empty())
        return;
    const std::size_t one = singles[plat::RandomSource::uniform(singles.size())];
    const std::size_t pair = pairs[plat::RandomSource::uniform(pairs.size())];
    std::vector<qint64> newLengths;
    std::vector<qint64> newMidis;
    // The single's slot takes the pair, the pair's first slot takes the single, and its second
    // slot is dropped. Lengths 1920 960 960 with MIDI a b c become 960 960 1920 with b c a.
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (i == one) {
            newLengths.insert(newLengths.end(), {lengths[pair], lengths[pair + 1]});
            newMidis.insert(newMidis.end(), {midis[pair], midis[pair + 1]});
        } else if (i == pair) {
            newLengths.push_back(lengths[one]);
            newMidis.push_back(midis[one]);
        } else if (i != pair + 1) {
            newLengths.push_back(lengths[i]);
            newMidis.push_back(midis[i]);
        }
    }
    lengths = std::move(newLengths);
    midis = std::move(newMidis);
}

} // namespace

std::pair<QString, std::vector<qint64>>
QRVRhythmMaster::durationStringVariation(const QString& durationString, qint64 howMany, bool isRhythms,
                                         const std::vector<qint64>& originalMidis) const
{
    std::vector<qint64> lengths;
    // Tokens are truncated to whole ticks, so the returned text loses any fractions.
    for (const QString& token : durationString.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        lengths.push_back(qint64(token.toDouble()));
    // The MIDI list must cover every length; otherwise nothing is varied.
    if (originalMidis.size() < lengths.size())
        return {durationString, originalMidis};
    std::vector<qint64> midis(originalMidis.begin(), originalMidis.begin() + qsizetype(lengths.size()));
    // MIDI numbers past the last length are appended back unchanged.
    std::vector<qint64> extraMidis(originalMidis.begin() + qsizetype(lengths.size()), originalMidis.end());

    auto currentText = [&lengths]() {
        QStringList texts;
        for (qint64 length : lengths)
            texts << QString::number(length);
        return texts.join(QLatin1Char(' '));
    };
    // Runs howMany + 1 passes. Each pass exchanges a 1920 for two 960s, then, always for rhythms
    // or else on a draw over 50 out of 100, another 1920 and a 960. Once the text contains 320
    // every remaining pass is skipped, since a skipped pass changes nothing.
    for (qint64 pass = 0; pass <= howMany; ++pass) {
        if (currentText().contains(QLatin1String("320")))
            continue;
        exchangeWithPair(lengths, midis, 1920);
        if (plat::RandomSource::uniform(100) > 50 || isRhythms)
            exchangeWithPair(lengths, midis, 1920);
        if (plat::RandomSource::uniform(100) > 50 || isRhythms)
            exchangeWithPair(lengths, midis, 960);
    }
    midis.insert(midis.end(), extraMidis.begin(), extraMidis.end());
    return {currentText(), midis};
}
