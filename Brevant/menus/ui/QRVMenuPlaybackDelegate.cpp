/*
 * Picks the receiver for the play-along cells' playback requests: the one given, else the main
 * screen if it implements this interface, else null.
 */
#include "Brevant/menus/ui/QRVMenuPlaybackDelegate.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Platform/ui/Screen.h"

QRVMenuPlaybackDelegate* QRVMenuPlaybackDelegate::orMainScreen(QRVMenuPlaybackDelegate* given)
{
    if (given)
        return given;
    QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared();
    return manager ? dynamic_cast<QRVMenuPlaybackDelegate*>(manager->masterVC()) : nullptr;
}
