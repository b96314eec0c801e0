/*
 * One shared set of optional callbacks. Each call method forwards to its hook when that hook is
 * set; an empty hook does nothing, or returns null for the delegate getter.
 */
#include "Brevant/controls/ui/QRVSongEditorHooks.h"

QRVSongEditorHooks& QRVSongEditorHooks::shared()
{
    // Built on first use; function-local static initialisation is thread-safe in C++11.
    static QRVSongEditorHooks hooks;
    return hooks;
}

QRVEditorPanelDelegate* QRVSongEditorHooks::callEditorPanelDelegate() const
{
    return editorPanelDelegate ? editorPanelDelegate() : nullptr;
}

void QRVSongEditorHooks::callSetEditorPanelDelegate(QRVEditorPanelDelegate* delegate) const
{
    if (setEditorPanelDelegate)
        setEditorPanelDelegate(delegate);
}

// The proceed callback is moved through to the hook without a copy.
void QRVSongEditorHooks::callAskToSaveThen(QObject* owner, std::function<void()> proceed) const
{
    if (askToSaveThen)
        askToSaveThen(owner, std::move(proceed));
}

void QRVSongEditorHooks::callBeginNewProgression() const
{
    if (beginNewProgression)
        beginNewProgression();
}

void QRVSongEditorHooks::callEnterEditModeOnCurrentSong() const
{
    if (enterEditModeOnCurrentSong)
        enterEditModeOnCurrentSong();
}

void QRVSongEditorHooks::callPresentNewProgressionOptions(plat::Screen* from, QRVEditorPanelDelegate* delegate) const
{
    if (presentNewProgressionOptions)
        presentNewProgressionOptions(from, delegate);
}
