/*
 * Hands out the QRVInversionsPanelAccess for a screen. A screen that implements the interface
 * itself answers directly. An inversions panel is wrapped in a forwarder parented to it, which is
 * found again among the panel's children on later calls, so each panel gets at most one.
 * ofMainScreen applies this to the shared manager's main screen's inversions panel.
 */
#include "Brevant/shell/ui/QRVInversionsPanelAccess.h"

#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"

#include <QObject>

namespace {

// Answers the calls for one inversions panel; a child of that panel, so
// that it lives exactly as long as the panel.
class InversionsPanelCalls final : public QObject, public QRVInversionsPanelAccess {
public:
    explicit InversionsPanelCalls(QRVInversionsViewController* panel)
        : QObject(panel)
        , panel(panel)
    {
    }
    void selectInversionButton(int id) override { panel->selectInversionButton(id); }
    void detectBassMotion(int newBassMidi) override { panel->detectBassMotion(newBassMidi); }

private:
    QRVInversionsViewController* panel;
};

} // namespace

QRVInversionsPanelAccess* QRVInversionsPanelAccess::of(plat::Screen* screen)
{
    // Tested first, so a screen that answers the calls itself is never wrapped.
    if (auto* own = dynamic_cast<QRVInversionsPanelAccess*>(screen))
        return own;
    auto* panel = qobject_cast<QRVInversionsViewController*>(screen);
    if (!panel)
        return nullptr;
    for (QObject* child : panel->QObject::children())
        if (auto* calls = dynamic_cast<InversionsPanelCalls*>(child))
            return calls;
    return new InversionsPanelCalls(panel);
}

QRVInversionsPanelAccess* QRVInversionsPanelAccess::ofMainScreen()
{
    auto* main = qobject_cast<QRVMasterViewController*>(QRVMasterControllerManager::sharedManager().masterVC());
    // Null when the main screen is of another type or holds no inversions panel, since of turns a
    // null screen into null through both casts.
    return main ? of(main->inversionsPanelVC.data()) : nullptr;
}
