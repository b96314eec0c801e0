// The song written in the text chord-chart notation of the chart input.
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"

namespace {

// "A" to "I" for the section ids 0 to 8 (the chart notation's letters).
QString chartLetter(qint64 id)
{
    // The id is added to 'A' as a UTF-16 unit, so 0 gives "A" and 8 gives "I". Any id outside 0 to
    // 8 gives an empty string, and a bar so marked writes "R" alone.
    return (id >= 0 && id <= 8) ? QString(QChar(u'A' + static_cast<char16_t>(id))) : QString();
}

// The marks at the right of a bar in the chart notation, after a space.
QString rightMarks(const QRVFormElement& bar)
{
    const QString marks =
        QRVTextProgressionData::rightFormMarks(bar.hasToCodaRight, bar.hasDSalCodaRight, bar.hasDSalFineRight,
                                               bar.hasFineRight, bar.endSectionRight, bar.endRepeatCount);
    // An empty result stays empty, so an unmarked bar adds no stray space.
    return marks.isEmpty() ? marks : QLatin1Char(' ') + marks;
}

} // namespace

// Recomputes each chord's display values for the given key with the current global notation
// options. A song without a function list is left alone, and null chords are skipped.
void QRVProgression::refreshChordTexts(qint64 keyRoot, qint64 keyAccID)
{
    if (!functionsList)
        return;
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    for (const auto& chord : functionsList->list)
        if (chord)
            chord->refreshDerivedValues(keyRoot, keyAccID, gms->simpleAccidentals(), gms->isTensionsOn(), gms->isJazzOn,
                                        false, gms->isBerkleeOn);
}

QRVTextProgressionData QRVProgression::textProgressionData()
{
    // Beats per bar for the slot grid: meter 0 gives 4, any other meter gives 3.
    const qint64 b = progHeader->timeSignature == 0 ? 4 : 3;
    const auto& bars = form->list;
    // Each bar is numbered with its position before the chart is built.
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i]->indexInForm = static_cast<qint64>(i);

    // The chords of the song on screen (the status's list), else this song's.
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    const auto& chords = status.curFunctionList ? status.curFunctionList->list : functionsList->list;
    // Example: 8 bars of 4 beats give 32 slots. A chord whose note index is 5 lands in bar 2, beat
    // 2, and chords outside the grid are dropped. Two chords on one slot keep the later one.
    std::vector<std::shared_ptr<QRVStoredFunction>> beatSlots(bars.size() * static_cast<size_t>(b));
    for (const auto& chord : chords) {
        const qint64 slot = chord->noteIndexFromProgressionXML;
        if (slot >= 0 && slot < static_cast<qint64>(beatSlots.size()))
            beatSlots[static_cast<size_t>(slot)] = chord;
    }

    QString text;
    qint64 barCounter = 0;
    // openBar closes the previous bar (right marks, a ':' for an end repeat, the bar line, and a
    // line break when that bar ends a system), then opens bar i with its left marks. barCounter
    // counts the bars opened, and i may run past the bar list, in which case only the bar line is
    // written.
    auto openBar = [&](qint64 i) {
        const QRVFormElement* previous =
            (i > 0 && i - 1 < static_cast<qint64>(bars.size())) ? bars[static_cast<size_t>(i - 1)].get() : nullptr;
        const QRVFormElement* bar = i < static_cast<qint64>(bars.size()) ? bars[static_cast<size_t>(i)].get() : nullptr;
        if (previous)
            text += rightMarks(*previous);
        if (previous && previous->endRepeatCount > 0)
            text += QLatin1Char(':');
        text += QLatin1Char('|');
        const bool lineBroke = previous && previous->rightBreaksSystem;
        if (lineBroke)
            text += QLatin1Char('\n');
        bool marked = false;
        if (bar && bar->hasStartRepeatLeft) {
            text += QLatin1Char(':');
            marked = true;
        }
        if (bar && bar->hasFirstEndingLeft) {
            text += QLatin1Char('1');
            marked = true;
        }
        if (bar && bar->sectionLetterID >= 0) {
            text += QLatin1Char('R') + chartLetter(bar->sectionLetterID);
            marked = true;
        }
        // After a line break the space is left out unless a mark follows. The clean-up below puts
        // "| " at the start of each new line.
        if (!lineBroke || marked)
            text += QLatin1Char(' ');
        if (bar)
            text += QRVTextProgressionData::leftFormMarks(bar->hasSegnoLeft, bar->hasCodaLeft);
        barCounter += 1;
    };

    const QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    qint64 j = 0;
    // j counts the beats written, and a bar opens whenever j reaches a multiple of b. Empty slots
    // do not advance j, so bar lines follow the chords' durations, not the slots the chords sat
    // in.
    for (const auto& chord : beatSlots) {
        if (!chord)
            continue;
        if (j % b == 0)
            openBar(barCounter);
        text += chord->displayChordSymbol();
        // Example with 4 beats: a 2-beat chord at j = 3 writes its symbol, sees (3 + 1) % 4 == 0,
        // opens the next bar, writes " - " and leaves j at 5. A duration under one beat gives n =
        // 0, and j does not move.
        const qint64 n = static_cast<qint64>(rhythm.ticksToBeats(chord->durationInTicks));
        if (n == 1) {
            text += QLatin1Char(' ');
            j += 1;
        } else if (n > 1) {
            for (qint64 k = 0; k < n - 1; ++k) {
                if ((j + 1) % b == 0)
                    openBar(barCounter);
                text += QStringLiteral(" - ");
                j += 1;
            }
            j += 1;
        }
    }

    // The last bar's marks and end repeat close the chart.
    if (barCounter > 0 && barCounter <= static_cast<qint64>(bars.size())) {
        const QRVFormElement& last = *bars[static_cast<size_t>(barCounter - 1)];
        text += rightMarks(last);
        if (last.endRepeatCount > 0)
            text += QStringLiteral(" :");
    }
    // The order of these replacements matters. Line starts get their bar line, doubled bar lines
    // and spaces collapse, then " :|" is parked as " +|" while every other " :" loses its space,
    // and it is put back.
    text.replace(QStringLiteral("|\n"), QStringLiteral("|\n| "));
    text += QLatin1Char('|');
    text.replace(QStringLiteral("||"), QStringLiteral("|"));
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    text.replace(QStringLiteral(" :|"), QStringLiteral(" +|"));
    text.replace(QStringLiteral(" :"), QStringLiteral(":"));
    text.replace(QStringLiteral(" +|"), QStringLiteral(" :|"));
    text.replace(QStringLiteral(" R"), QStringLiteral("R"));

    QRVTextProgressionData data;
    data.texto = text;
    // The map number comes from the status master's table for the header's map name, or 1 when the
    // name is not in it.
    data.suggestedMapInt1 = status.mapasMapInt1Dict.value(progHeader->mapXMLName, 1);
    data.songname = progHeader->songName;
    data.composer = progHeader->composerName;
    data.styleID = progHeader->styleID;
    // Here only meter 2 gives 3 beats per measure.
    data.beatsPerMeasure = progHeader->timeSignature == 2 ? 3 : 4;
    return data;
}
