#pragma once
#include "Brevant/songs/QRVStatusMaster.h"

namespace playbacktest {

// The whole process's voicing range and piano approaches, kept when made and
// put back when it ends: a test that sets them for its own voicings (or
// chooses a player, which sets the range) otherwise leaves every later song
// voiced in its range.
class StatusVoicingRange {
public:
    StatusVoicingRange()
    {
        const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
        minMidi = status.nonTransposedVoicingsMinMidi;
        maxMidi = status.nonTransposedVoicingsMaxMidi;
        pianoApproaches = status.playerUsesChromaticeApproaches;
    }
    ~StatusVoicingRange()
    {
        QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
        status.nonTransposedVoicingsMinMidi = minMidi;
        status.nonTransposedVoicingsMaxMidi = maxMidi;
        status.playerUsesChromaticeApproaches = pianoApproaches;
    }
    StatusVoicingRange(const StatusVoicingRange&) = delete;
    StatusVoicingRange& operator=(const StatusVoicingRange&) = delete;

private:
    qint64 minMidi = 0, maxMidi = 0;
    bool pianoApproaches = true;
};

} // namespace playbacktest
