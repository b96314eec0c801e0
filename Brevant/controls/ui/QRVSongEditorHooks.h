#pragma once
#include <QString>
#include <functional>

class QObject;
class QRVEditorPanelDelegate;
namespace plat {
class Screen;
}

// What the editor menu's chord-chart cell (a cell of the menus) asks of the
// song editor, the new-song options screen and the lead sheet, which belong
// to the songs and the lead sheet. The shell fills the hooks when it
// registers the screens; an empty hook does nothing and answers nothing.
struct QRVSongEditorHooks {
    // The cell the song editor tells of a new song or of edit mode
    // (QRVMasterProgressionEditor::editorPanelDelegate), read and set.
    std::function<QRVEditorPanelDelegate*()> editorPanelDelegate;
    std::function<void(QRVEditorPanelDelegate*)> setEditorPanelDelegate;
    // The save question when the song is unsaved or being edited, then
    // proceed; nothing when `owner` is gone by then.
    std::function<void(QObject* owner, std::function<void()> proceed)> askToSaveThen;
    // A new empty song becomes the current one.
    std::function<void()> beginNewProgression;
    // Edit mode on the current song.
    std::function<void()> enterEditModeOnCurrentSong;
    // The new-song options presented over `from` (only loaded when there is
    // none); `delegate` hears of the new song.
    std::function<void(plat::Screen* from, QRVEditorPanelDelegate* delegate)> presentNewProgressionOptions;

    static QRVSongEditorHooks& shared();

    QRVEditorPanelDelegate* callEditorPanelDelegate() const;
    void callSetEditorPanelDelegate(QRVEditorPanelDelegate* delegate) const;
    void callAskToSaveThen(QObject* owner, std::function<void()> proceed) const;
    void callBeginNewProgression() const;
    void callEnterEditModeOnCurrentSong() const;
    void callPresentNewProgressionOptions(plat::Screen* from, QRVEditorPanelDelegate* delegate) const;
};
