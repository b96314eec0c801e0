/*
 * Reaches the inversions panel's calls from a given screen, or through the shared controller
 * manager's main screen.
 */
#include "Brevant/controls/ui/QRVInversionsPanelAccess.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVMainScreenAccess.h"
#include "Platform/ui/Screen.h"

QRVInversionsPanelAccess* QRVInversionsPanelAccess::of(plat::Screen* screen)
{
    return dynamic_cast<QRVInversionsPanelAccess*>(screen);
}

QRVInversionsPanelAccess* QRVInversionsPanelAccess::ofMainScreen()
{
    QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared();
    // Each missing step, whether no manager or a master screen that is not the main screen, ends
    // in null.
    QRVMainScreenAccess* main = manager ? QRVMainScreenAccess::of(manager->masterVC()) : nullptr;
    return main ? main->inversionsPanel() : nullptr;
}
