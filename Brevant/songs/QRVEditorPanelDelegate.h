#pragma once

// Told by the song editor when a song was opened or created and when edit
// mode changed (the editor menu's cells retitle their buttons).
class QRVEditorPanelDelegate {
public:
    virtual ~QRVEditorPanelDelegate() = default;
    virtual void progressionChanged() = 0;
    virtual void editModeChanged() = 0;
};
