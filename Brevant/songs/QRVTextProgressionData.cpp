#include "Brevant/songs/QRVTextProgressionData.h"

#include <QStringList>

void QRVTextProgressionData::guessBeatsPerMeasure()
{
    // A bar's slots are its chords and dashes; marks (":", "1", "RA",
    // "{segno}") take none.
    static const QString roots = QStringLiteral("ABCDEFGabcdefg");
    qint64 threes = 0;
    qint64 fours = 0;
    for (const QString& bar : texto.split(QLatin1Char('|'))) {
        qint64 slotCount = 0;
        for (QString token : bar.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            token.remove(QLatin1Char(':'));
            if (token == QLatin1String("-") || (!token.isEmpty() && roots.contains(token.at(0))))
                ++slotCount;
        }
        if (slotCount == 3)
            ++threes;
        else if (slotCount == 4)
            ++fours;
    }
    beatsPerMeasure = threes > fours ? 3 : 4;
}
