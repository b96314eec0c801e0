#pragma once
#include "Brevant/playback/QRVPianoVoicingInPair.h"

#include <vector>

// A player's voicings of one chord-scale pair, one list per inversion.
struct QRVPairPianoVoicings {
    qint64 pairCatID = -1;
    std::vector<QRVPianoVoicingInPair> pianoVoicingsRoot;
    std::vector<QRVPianoVoicingInPair> pianoVoicingsFirst;
    std::vector<QRVPianoVoicingInPair> pianoVoicingsSecond;
    std::vector<QRVPianoVoicingInPair> pianoVoicingsThird;

    // The list of an inversion: 0 root position, 1 first, 2 second, 3 third;
    // any other id (the pedal, none) the first-inversion list.
    const std::vector<QRVPianoVoicingInPair>& voicings(qint64 inversion) const;
    // The voicings of the inversion whose top note, placed on minMidi, is at
    // most maxMidi, in list order; when none fits, every voicing trimmed to
    // the range (a shape left with no note is dropped).
    std::vector<QRVPianoVoicingInPair> candidates(qint64 rootMidi, qint64 inversion, qint64 maxMidi,
                                                  qint64 minMidi) const;
};
