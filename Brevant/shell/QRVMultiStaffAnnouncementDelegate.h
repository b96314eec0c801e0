#pragma once

// Told by the lead sheet when a song ended without looping; the main screen
// adopts it.
class QRVMultiStaffAnnouncementDelegate {
public:
    virtual ~QRVMultiStaffAnnouncementDelegate() = default;
    virtual void stopPlaybackOnMainQueue() = 0;
};
