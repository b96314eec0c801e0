#pragma once
#include "Brevant/playback/QRVPianoVoicingInPair.h"

#include <vector>

namespace voicingtest {

// A stored voicing shape with the values a test names.
inline QRVPianoVoicingInPair storedShape(std::vector<qint64> offsets, qint64 distance = 0, qint64 priority = 0,
                                         qint64 pair = 1, qint64 inversion = 0, qint64 index = 0)
{
    QRVPianoVoicingInPair v;
    v.pairCatID = pair;
    v.relativeMidis = std::move(offsets);
    v.distanceAboveRoot = distance;
    v.priorityValue = priority;
    v.myInversionID = inversion;
    v.myIndexInPVI = index;
    return v;
}

} // namespace voicingtest
