#pragma once

// What the screens outside song editing (the lead sheet after a header
// change, the chart input after it made a song) ask of the song editor: to
// save the loaded song, and to keep the song's one saved mark. The song
// editor (QRVMasterProgressionEditor) implements it; the controller manager
// hands it over.
class QRVProgressionSaveDelegate {
public:
    virtual ~QRVProgressionSaveDelegate() = default;
    // Saves the loaded song and marks it saved; false when the file could
    // not be written. After a header change the whole song is written.
    virtual bool saveCurrentProgression(bool headerChanged = false) = 0;
    // Stores the saved mark and redraws the title's "*".
    virtual void updateSavedState(bool saved) = 0;
};
