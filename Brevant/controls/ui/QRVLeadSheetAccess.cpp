#include "Brevant/controls/ui/QRVLeadSheetAccess.h"

#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Platform/ui/Screen.h"

QRVLeadSheetAccess* QRVLeadSheetAccess::current()
{
    return dynamic_cast<QRVLeadSheetAccess*>(QRVMasterControllerManager::sharedManager().panelController(6));
}

QRVLeadSheetAccess* QRVLeadSheetAccess::currentIfCreated()
{
    const auto& manager = QRVMasterControllerManager::shared();
    if (!manager || !manager->realMultiStaffController)
        return nullptr;
    return dynamic_cast<QRVLeadSheetAccess*>(manager->realMultiStaffController.data());
}
