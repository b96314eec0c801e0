/*
 * Embeds a root screen and keeps it filling this screen on every resize, dismissing whatever it
 * presents when it disappears; the blank screen closes all panels and resets the manager on load.
 */
#include "Brevant/shell/ui/QRVNavigationViewController.h"

#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Platform/ui/Application.h"

QRVNavigationViewController::QRVNavigationViewController(plat::Screen* rootScreen, QWidget* parent)
    : plat::Screen(parent)
    , appDel(plat::Application::shared())
    , root(rootScreen)
{
    if (root)
        embedChildScreen(root, this);
}

void QRVNavigationViewController::viewDidDisappear(bool)
{
    if (plat::Screen* presented = presentedScreen())
        presented->dismiss(false);
}

void QRVNavigationViewController::resizeEvent(QResizeEvent* event)
{
    plat::Screen::resizeEvent(event);
    // A null root is never embedded, so resizes skip it.
    if (root)
        root->setGeometry(rect());
}

void QRVBlankViewController::viewDidLoad()
{
    QRVMasterControllerManager::sharedManager().closeAllPanels();
    QRVMasterControllerManager::shared().reset();
}
