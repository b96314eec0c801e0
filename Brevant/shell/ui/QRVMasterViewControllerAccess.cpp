// What the other screens read of the main screen (QRVMainScreenAccess).
#include "Brevant/shell/ui/QRVMasterViewController.h"

#include "Brevant/controls/ui/QRVInversionsPanelAccess.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"

// QPointer clears itself when the button is destroyed, so callers get null rather than a dangling
// pointer once the edit button is gone.
QRVOnOffButtonTwoImages* QRVMasterViewController::editModeButton()
{
    return editButton.data();
}

std::shared_ptr<QRVPairVoicingsMaster> QRVMasterViewController::voicingPlayers() const
{
    return voicingsPairMaster;
}

bool QRVMasterViewController::initialProgressionLoadingRequested() const
{
    return initialProgressionLoadingWasRequested;
}

// The QPointer yields null when the inversions panel was never created or has been destroyed, and
// that null is what goes to QRVInversionsPanelAccess::of.
QRVInversionsPanelAccess* QRVMasterViewController::inversionsPanel()
{
    return QRVInversionsPanelAccess::of(inversionsPanelVC.data());
}
