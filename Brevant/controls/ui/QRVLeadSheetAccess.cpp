/*
 * Finds the lead-sheet screen, panel 6 of the controller manager, as the lead-sheet interface.
 * current() may create it; currentIfCreated() only looks.
 */
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Platform/ui/Screen.h"

QRVLeadSheetAccess* QRVLeadSheetAccess::current()
{
    QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared();
    // Null when panel 6 does not implement the interface.
    return manager ? dynamic_cast<QRVLeadSheetAccess*>(manager->panelController(6)) : nullptr;
}

QRVLeadSheetAccess* QRVLeadSheetAccess::currentIfCreated()
{
    QRVControllerManagerAccess* manager = QRVControllerManagerAccess::sharedIfCreated();
    return manager ? dynamic_cast<QRVLeadSheetAccess*>(manager->createdPanel(6)) : nullptr;
}
