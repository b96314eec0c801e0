#include "Brevant/playback/QRVPureChordMidi.h"

#include "Brevant/playback/QRVPairVoicingPlayerProilfeParser.h"

#include <QStringList>

QRVPureChordMidi::QRVPureChordMidi(const QString& text, qint64 duration, qint64 index)
    : durInTicks(duration)
    , noteIndex(index)
    , midiString(text)
{
    // A part with blanks around its digits is no decimal integer either.
    for (const QString& part : text.split(QLatin1Char('-')))
        midis.push_back(QRVPairVoicingPlayerProilfeParser::strictInteger(part).value_or(60));
}
