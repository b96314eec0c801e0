/*
 * Lays pure notes end to end from startInTicks. Each added note starts where the previous one
 * ends. Figures are then paired with notes by index, and staff and clef are written on every note.
 * Trailing rest figures can be trimmed. Text output covers pitches and lengths, and the total
 * length comes from the last note's figure, converted to seconds by the shared rhythm settings.
 */
#include "Chordwell/notation/QRVPureNotesList.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVPureNote.h"

#include <QStringList>

QRVPureNotesList::QRVPureNotesList(qint64 startTicks)
    : startInTicks(startTicks)
    , grms_(&QRVGlobalRhythmSettings::sharedGlobalRhythmSettings())
{
}

double QRVPureNotesList::startInSixteenths() const
{
    return double(startInTicks) / 240.0;
}

void QRVPureNotesList::removeAll()
{
    list.clear();
}

void QRVPureNotesList::addEnotes(const std::vector<QRVStoredExactNote>& eNotes, qint64 durTicks, qint64 staffStyleID,
                                 const QString& chordSymbol, const QString& functionSymbol,
                                 const QString& chordScaleName, qint64 arrowBracketid)
{
    // For example, with a start of 0, notes of 960 and 480 ticks start at 0 and 960, and the next
    // one at 1440.
    const qint64 start = list.empty() ? startInTicks : list.back()->startInTicks + list.back()->durationInTicks;
    // Passing false builds no placeholder figure, so fwsl stays null until addFWSLs supplies one.
    list.push_back(std::make_shared<QRVPureNote>(eNotes, start, durTicks, false, staffStyleID, chordSymbol,
                                                 functionSymbol, chordScaleName, arrowBracketid));
}

void QRVPureNotesList::addFWSLs(const std::vector<std::shared_ptr<QRVNotaFigureWithStartAndLength>>& figuresArray)
{
    // Stops at the shorter of the two lists, so neither is read past its end.
    for (std::size_t i = 0; i < list.size() && i < figuresArray.size(); ++i)
        list[i]->fwsl = figuresArray[i];
}

void QRVPureNotesList::setStaff(bool asGrand, qint64 clefId)
{
    for (const auto& note : list) {
        note->isInGrandStaff = asGrand;
        note->clefInt = clefId;
    }
}

void QRVPureNotesList::removeAllRestsAtEnd()
{
    while (!list.empty()) {
        // Stops at the first note from the end whose figure is missing or is not a rest; an empty
        // list also ends the loop.
        const auto& figure = list.back()->fwsl;
        if (!figure || !figure->isRest())
            break;
        list.pop_back();
    }
}

QString QRVPureNotesList::midiString() const
{
    QString text;
    for (const auto& note : list) {
        QStringList midis;
        for (const QRVStoredExactNote& exact : note->enotas)
            midis << QString::number(exact.midi);
        // Separators go only between chords: chords {60,64} and {67} give "60-64 67", and an empty
        // list gives an empty string.
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += midis.join(QLatin1Char('-'));
    }
    return text;
}

QString QRVPureNotesList::durationsString(qint64 swingPercentage) const
{
    Q_UNUSED(swingPercentage)
    QStringList durations;
    for (const auto& note : list)
        durations << QRVData::cgFloatText(double(note->durationInTicks) / 240.0 * 240.0);
    return durations.join(QLatin1Char(' '));
}

double QRVPureNotesList::totalDurationInSixteenths() const
{
    // The total comes from the end of the last figure, not from the last note's own start plus
    // length.
    if (list.empty() || !list.back()->fwsl)
        return 0;
    return double(list.back()->fwsl->endInTicks()) / 240.0;
}

double QRVPureNotesList::totalDurationInSeconds() const
{
    return grms_->sixteenthsToSeconds(totalDurationInSixteenths());
}
