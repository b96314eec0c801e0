#pragma once

// Told by the lead sheet when a song ended without looping (the main screen
// adopts it), and when the open song's header (style, tempo, meter) changed,
// so that what the main screen shows of the song follows at once.
class QRVMultiStaffAnnouncementDelegate {
public:
    virtual ~QRVMultiStaffAnnouncementDelegate() = default;
    virtual void stopPlaybackOnMainQueue() = 0;
    virtual void songHeaderChanged() {}
};
