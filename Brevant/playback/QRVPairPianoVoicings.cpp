/*
 * Chooses a pair's voicing list by inversion and filters it to the shapes whose top note fits
 * under maxMidi; when none fits, it falls back to trimming every shape to the range.
 */
#include "Brevant/playback/QRVPairPianoVoicings.h"

const std::vector<QRVPianoVoicingInPair>& QRVPairPianoVoicings::voicings(qint64 inversion) const
{
    switch (inversion) {
    case 0:
        return pianoVoicingsRoot;
    case 2:
        return pianoVoicingsSecond;
    case 3:
        return pianoVoicingsThird;
    default:
        return pianoVoicingsFirst;
    }
}

std::vector<QRVPianoVoicingInPair> QRVPairPianoVoicings::candidates(qint64 rootMidi, qint64 inversion, qint64 maxMidi,
                                                                    qint64 minMidi) const
{
    const auto& list = voicings(inversion);
    std::vector<QRVPianoVoicingInPair> kept;
    for (const auto& voicing : list) {
        if (voicing.topMidi(rootMidi, minMidi) <= maxMidi)
            kept.push_back(voicing);
    }
    // Trimming runs only when the filter kept nothing from a non-empty list. For example, a list
    // where every voicing's topMidi lies above maxMidi is trimmed shape by shape instead.
    if (!kept.empty() || list.empty())
        return kept;
    // A range narrower than an octave can leave a shape no note at all; such
    // a shape is no candidate.
    for (const auto& voicing : list) {
        auto trimmedVoicing = voicing.trimmed(rootMidi, maxMidi, minMidi);
        if (!trimmedVoicing.relativeMidis.empty())
            kept.push_back(std::move(trimmedVoicing));
    }
    return kept;
}
