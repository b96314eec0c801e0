#include "Brevant/menus/ui/QRVMenuPlaybackDelegate.h"

#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Platform/ui/Screen.h"

QRVMenuPlaybackDelegate* QRVMenuPlaybackDelegate::orMainScreen(QRVMenuPlaybackDelegate* given)
{
    if (given)
        return given;
    return dynamic_cast<QRVMenuPlaybackDelegate*>(QRVMasterControllerManager::sharedManager().masterVC());
}
