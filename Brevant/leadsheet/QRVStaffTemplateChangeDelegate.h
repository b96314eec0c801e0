#pragma once
#include <QtGlobal>

// Who hears of template changes made in the staff menu's cells. The staff
// menu adopts it and hands itself to the list, its rows and the editor; the
// cells do not call it (the lead sheet is refreshed directly).
class QRVStaffTemplateChangeDelegate {
public:
    virtual ~QRVStaffTemplateChangeDelegate() = default;
    virtual void staffTemplateWasSelected(qint64 index) = 0;
    virtual void staffTemplatesDidChange() = 0;
};
