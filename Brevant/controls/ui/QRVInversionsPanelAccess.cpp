#include "Brevant/controls/ui/QRVInversionsPanelAccess.h"

#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"

QRVInversionsPanelAccess* QRVInversionsPanelAccess::of(plat::Screen* screen)
{
    return dynamic_cast<QRVInversionsPanelAccess*>(screen);
}

QRVInversionsPanelAccess* QRVInversionsPanelAccess::ofMainScreen()
{
    auto* main = qobject_cast<QRVMasterViewController*>(QRVMasterControllerManager::sharedManager().masterVC());
    return main ? of(main->inversionsPanelVC.data()) : nullptr;
}
