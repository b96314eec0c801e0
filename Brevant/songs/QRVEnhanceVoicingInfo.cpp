/*
 * Shows, reshapes and spells a voicing's MIDI notes. exactNotes builds on degreeNotes, which looks
 * up the stored chord pair by pairCatID, and it pairs the two lists index by index.
 */
#include "Brevant/songs/QRVEnhanceVoicingInfo.h"

#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <QStringList>
#include <algorithm>

QString QRVEnhanceVoicingInfo::midiString() const
{
    QStringList parts;
    for (quint8 m : midis)
        parts << QString::number(m);
    return parts.join(QLatin1Char('-'));
}

void QRVEnhanceVoicingInfo::keepAboveBass(qint64 bassMidiMod12, bool firstIsBass)
{
    // When firstIsBass, the bass note is skipped, so only the piano notes are raised, sorted and
    // deduplicated.
    const auto piano = midis.begin() + (firstIsBass && !midis.empty() ? 1 : 0);
    // Negative input is normalized: -1 gives class 11.
    const int bassClass = int(((bassMidiMod12 % 12) + 12) % 12);
    int lowestBass = 128;
    for (auto it = piano; it != midis.end(); ++it)
        if (*it % 12 == bassClass)
            lowestBass = std::min(lowestBass, int(*it));
    // 128 means no piano note has the bass's class, so the voicing is left as it is.
    if (lowestBass > 127)
        return;
    for (auto it = piano; it != midis.end(); ++it) {
        int note = *it;
        // Example: with the lowest bass-class note at 52, a note at 40 rises to 52 and then stops;
        // a note that would pass 127 stops below it.
        while (note < lowestBass && note + 12 <= 127)
            note += 12;
        *it = quint8(note);
    }
    std::sort(piano, midis.end());
    midis.erase(std::unique(piano, midis.end()), midis.end());
}

quint8 QRVEnhanceVoicingInfo::highestMidi() const
{
    return midis.empty() ? 0 : *std::max_element(midis.begin(), midis.end());
}

std::vector<QRVStoredDegreeNote> QRVEnhanceVoicingInfo::degreeNotes() const
{
    const auto pair = QRVStoredStructureChordPairs::sharedStoredStChordPairs().getPairByCatMID(pairCatID);
    std::vector<QRVStoredDegreeNote> result;
    for (quint8 m : midis)
        result.push_back(pair.degreeNoteByMidiMod12(m % 12, rootMidiMod12));
    return result;
}

std::vector<QRVStoredExactNote> QRVEnhanceVoicingInfo::exactNotes() const
{
    const auto degrees = degreeNotes();
    std::vector<QRVStoredExactNote> result;
    for (std::size_t j = 0; j < degrees.size(); ++j)
        result.push_back(degrees[j].exactNoteAboveMidi(int(midis[j]) - 1, int(rootMidiMod12), 0));
    return result;
}
