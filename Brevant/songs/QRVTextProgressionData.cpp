/*
 * Builds text-chart helpers for a progression: a guess of the meter from the written bars, and the
 * form marks written before and after a bar's chords.
 */
#include "Brevant/songs/QRVTextProgressionData.h"

#include <QStringList>

void QRVTextProgressionData::guessBeatsPerMeasure()
{
    // A bar's slots are its chords and dashes; marks (":", "1", "RA",
    // "{segno}") take none.
    static const QString roots = QStringLiteral("ABCDEFGabcdefg");
    qint64 threes = 0;
    qint64 fours = 0;
    // Counts each bar's slots, then votes between three and four beats per bar.
    for (const QString& bar : texto.split(QLatin1Char('|'))) {
        qint64 slotCount = 0;
        for (QString token : bar.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Removing colons lets a repeat sign attached to a chord, as in ":C", still count as
            // that chord.
            token.remove(QLatin1Char(':'));
            if (token == QLatin1String("-") || (!token.isEmpty() && roots.contains(token.at(0))))
                ++slotCount;
        }
        if (slotCount == 3)
            ++threes;
        else if (slotCount == 4)
            ++fours;
    }
    // Ties go to 4, including a text where no bar has exactly three or four slots; for "C - G7 - |
    // D - -" one bar of each gives 4.
    beatsPerMeasure = threes > fours ? 3 : 4;
}

QString QRVTextProgressionData::leftFormMarks(bool segno, bool coda)
{
    QString text;
    if (segno)
        text += QStringLiteral("{segno} ");
    if (coda)
        text += QStringLiteral("{coda} ");
    return text;
}

QString QRVTextProgressionData::rightFormMarks(bool toCoda, bool dsAlCoda, bool dsAlFine, bool fine, bool doubleBarline,
                                               qint64 endRepeatCount)
{
    QString text;
    if (toCoda)
        text += QStringLiteral("{tocoda} ");
    if (dsAlCoda)
        text += QStringLiteral("{ds-coda} ");
    if (dsAlFine)
        text += QStringLiteral("{ds-fine} ");
    if (fine)
        text += QStringLiteral("{fine} ");
    if (doubleBarline)
        text += QStringLiteral("{double} ");
    // A count of 2 writes "{x3} ", so the mark shows one more than the stored count; counts of 0
    // or 1 write nothing.
    if (endRepeatCount > 1)
        text += QStringLiteral("{x%1} ").arg(endRepeatCount + 1);
    return text;
}
