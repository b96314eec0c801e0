/*
 * Picks the playback delegate a menu uses: the one it was given, or else the main screen when that
 * screen implements the delegate.
 */
#include "Brevant/menus/QRVMenuPlaybackDelegate.h"

#include "Brevant/shell/QRVMasterControllerManager.h"
#include "Platform/ui/Screen.h"

QRVMenuPlaybackDelegate* QRVMenuPlaybackDelegate::orMainScreen(QRVMenuPlaybackDelegate* given)
{
    if (given)
        return given;
    // Null when the master view is missing or is not a playback delegate.
    return dynamic_cast<QRVMenuPlaybackDelegate*>(QRVMasterControllerManager::sharedManager().masterVC());
}
