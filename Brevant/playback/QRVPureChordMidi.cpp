#include "Brevant/playback/QRVPureChordMidi.h"

#include <QStringList>

QRVPureChordMidi::QRVPureChordMidi(const QString& text, qint64 duration, qint64 index)
    : durInTicks(duration), noteIndex(index), midiString(text)
{
    for (const QString& part : text.split(QLatin1Char('-'))) {
        bool ok = false;
        const qint64 value = part.toLongLong(&ok, 10);
        midis.push_back(ok ? value : 60);
    }
}
