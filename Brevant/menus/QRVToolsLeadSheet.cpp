#include "Brevant/menus/QRVToolsLeadSheet.h"

QRVToolsLeadSheet& QRVToolsLeadSheet::shared()
{
    static QRVToolsLeadSheet hooks;
    return hooks;
}

void QRVToolsLeadSheet::callLoadProgression() const
{
    if (loadProgression)
        loadProgression();
}

void QRVToolsLeadSheet::callRedrawScore() const
{
    if (redrawScore)
        redrawScore();
}

void QRVToolsLeadSheet::callSaveToProgression() const
{
    if (saveToProgression)
        saveToProgression();
}
