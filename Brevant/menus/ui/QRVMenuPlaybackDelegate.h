#pragma once

// What the play-along cells ask of the main screen: start or stop the song
// as its play button does, and stop a running song once the current event
// is over. The main screen adopts it; a cell without its own receiver asks
// the controller manager's main screen.
class QRVMenuPlaybackDelegate {
public:
    virtual ~QRVMenuPlaybackDelegate() = default;
    virtual void togglePlaybackFromMenu() = 0;
    virtual void stopPlaybackOnMainQueue() = 0;

    // The given receiver, else the controller manager's main screen (created
    // on first use) when it offers this interface.
    static QRVMenuPlaybackDelegate* orMainScreen(QRVMenuPlaybackDelegate* given);
};
