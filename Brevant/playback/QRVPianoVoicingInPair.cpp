/*
 * Places a stored voicing shape on a chord root and a lowest allowed note: baseMidi finds the
 * shape's lowest placed note, and every other method builds its notes from that base without
 * changing the shape.
 */
#include "Brevant/playback/QRVPianoVoicingInPair.h"

#include <QStringList>

// Example: root 0 gives 40 + (80 % 12) = 48, root 4 gives 40, root -1 gives 47.
qint64 QRVPianoVoicingInPair::rootPositionMidi(qint64 rootMidi)
{
    // The remainder of a negative root stays from 0 to 11 as well.
    return 40 + (((rootMidi + 80) % 12) + 12) % 12;
}

// Moves the natural note by octaves to the first one at or above minMidi: root 0, first offset 0
// and distance 4 give 52, which stays 52 for minMidi 48 and becomes 64 for minMidi 55.
qint64 QRVPianoVoicingInPair::baseMidi(qint64 rootMidiMod12, qint64 minMidi) const
{
    const qint64 first = relativeMidis.empty() ? 0 : relativeMidis.front();
    const qint64 natural = rootPositionMidi(rootMidiMod12) + first + distanceAboveRoot;
    return minMidi + (((natural - minMidi + 120) % 12) + 12) % 12;
}

std::vector<qint64> QRVPianoVoicingInPair::midis(qint64 rootMidiMod12, qint64 minMidi) const
{
    std::vector<qint64> notes;
    // An empty shape places no notes.
    if (relativeMidis.empty())
        return notes;
    const qint64 base = baseMidi(rootMidiMod12, minMidi);
    notes.push_back(base);
    for (std::size_t i = 1; i < relativeMidis.size(); ++i)
        notes.push_back(base + relativeMidis[i]);
    return notes;
}

QString QRVPianoVoicingInPair::midiString(qint64 rootMidiMod12, qint64 minMidi) const
{
    QStringList parts;
    for (qint64 note : midis(rootMidiMod12, minMidi))
        parts << QString::number(note);
    // Notes joined by hyphens, e.g. "52-55-59".
    return parts.join(QLatin1Char('-'));
}

QRVEnhanceVoicingInfo QRVPianoVoicingInPair::voicingInfo(qint64 rootMidiMod12, qint64 bassMidi,
                                                         const QString& scaleName, const QString& chordSymbol,
                                                         qint64 minMidi, bool addBass) const
{
    QRVEnhanceVoicingInfo info;
    info.pairCatID = pairCatID;
    info.inversionID = myInversionID;
    info.indexInPVI = myIndexInPVI;
    info.rootMidiMod12 = rootMidiMod12;
    info.chordSymbol = chordSymbol;
    info.scaleName = scaleName;
    // The bass, placed like a root, lies from 40 to 51 and comes ahead of the voicing's notes.
    if (addBass)
        info.midis.push_back(static_cast<quint8>(rootPositionMidi(bassMidi)));
    const qint64 base = baseMidi(rootMidiMod12, minMidi);
    for (qint64 offset : relativeMidis)
        info.midis.push_back(static_cast<quint8>(base + offset));
    return info;
}

QRVPianoVoicingInPair QRVPianoVoicingInPair::trimmed(qint64 rootMidiMod12, qint64 maxMidi, qint64 minMidi) const
{
    // The copy keeps every other field, including distanceAboveRoot and its list index.
    QRVPianoVoicingInPair copy = *this;
    copy.relativeMidis.clear();
    const qint64 base = baseMidi(rootMidiMod12, minMidi);
    for (qint64 offset : relativeMidis) {
        const qint64 note = base + offset;
        if (note >= minMidi && note <= maxMidi)
            copy.relativeMidis.push_back(offset);
    }
    return copy;
}

qint64 QRVPianoVoicingInPair::topMidi(qint64 rootMidiMod12, qint64 minMidi) const
{
    if (relativeMidis.empty())
        return baseMidi(rootMidiMod12, minMidi);
    return baseMidi(rootMidiMod12, minMidi) + relativeMidis.back();
}
