#pragma once
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"

#include <memory>
#include <utility>

namespace playbacktest {

// Puts a voicing master in the shared place for the scope's life, then puts
// back the one that was there. The chord player keeps the master it was made
// with, so it is pointed at the replacement and back as well: a test that
// only emptied the shared place when it ended left the player voicing every
// later song with the test's master, while the player choice, the voicing
// range and the resets of the next tests went to a new one.
class SharedVoicingsMasterScope {
public:
    explicit SharedVoicingsMasterScope(std::shared_ptr<QRVPairVoicingsMaster> replacement)
        : previous(QRVPairVoicingsMaster::sharedPairVoicingsMaster())
        , chordPlayerPrevious(QRVProgressionChordMidiPlayer::shared().pairVoicingsMaster)
    {
        QRVPairVoicingsMaster::setShared(replacement);
        QRVProgressionChordMidiPlayer::shared().pairVoicingsMaster = std::move(replacement);
    }
    ~SharedVoicingsMasterScope()
    {
        QRVPairVoicingsMaster::setShared(std::move(previous));
        QRVProgressionChordMidiPlayer::shared().pairVoicingsMaster = std::move(chordPlayerPrevious);
    }
    SharedVoicingsMasterScope(const SharedVoicingsMasterScope&) = delete;
    SharedVoicingsMasterScope& operator=(const SharedVoicingsMasterScope&) = delete;

private:
    std::shared_ptr<QRVPairVoicingsMaster> previous;
    std::shared_ptr<QRVPairVoicingsMaster> chordPlayerPrevious;
};

} // namespace playbacktest
