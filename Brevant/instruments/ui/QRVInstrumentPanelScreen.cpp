/*
 * Base of the instrument panels. While on screen, a panel registers itself in the shared player's
 * listener slot, reached through a pointer to member, and it keeps its open flag in the controller
 * manager.
 */
#include "Brevant/instruments/ui/QRVInstrumentPanelScreen.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"

QRVInstrumentPanelScreen::QRVInstrumentPanelScreen(int panelID, ListenerSlot slot, QWidget* parent)
    : plat::Screen(parent)
    , player(QRVAudioPlayer::shared())
    , panelID(panelID)
    , slot(slot)
{
}

QRVInstrumentPanelScreen::~QRVInstrumentPanelScreen()
{
    // Clears the slot only if it still holds this panel, so a panel that has taken the slot since
    // keeps it.
    if (player && (*player).*slot == this)
        (*player).*slot = nullptr;
}

void QRVInstrumentPanelScreen::markOpen()
{
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared())
        manager->setControllerOpen(panelID, true);
}

void QRVInstrumentPanelScreen::viewWillAppear(bool)
{
    (*player).*slot = this;
}

void QRVInstrumentPanelScreen::viewWillDisappear(bool)
{
    if ((*player).*slot == this)
        (*player).*slot = nullptr;
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared())
        manager->setControllerOpen(panelID, false);
}

void QRVInstrumentPanelScreen::viewDidDisappear(bool)
{
    // Leaving the screen dismisses what the panel presents.
    dismiss(false);
}

bool QRVInstrumentPanelScreen::containerMoved(const QWidget* container, QRectF& last)
{
    // A null container or an unchanged frame returns false without touching last.
    if (!container || QRectF(container->geometry()) == last)
        return false;
    last = container->geometry();
    return true;
}
