/*
 * Holds one shared set of optional lead-sheet hooks. Each call method runs its hook when set and
 * does nothing when it is not.
 */
#include "Brevant/menus/QRVToolsLeadSheet.h"

#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVStatusMaster.h"

QRVToolsLeadSheet& QRVToolsLeadSheet::shared()
{
    // A function-local static, created on first use and shared by every caller.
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

void QRVToolsLeadSheet::callRefreshAfterProgressionChange() const
{
    if (refreshAfterProgressionChange)
        refreshAfterProgressionChange();
    else
        callLoadProgression();
}

void QRVToolsLeadSheet::showChangedSong(const std::shared_ptr<QRVProgression>& song) const
{
    // For a null song the chords on screen are left alone, but the rebuild still runs.
    if (song)
        QRVStatusMaster::sharedStatusMaster().curFunctionList = song->functionsList;
    callLoadProgression();
}
