/*
 * Casts screens to the map interface and guards chord-label refreshes.
 */
#include "Brevant/controls/ui/QRVMapScreenAccess.h"

#include "Brevant/map/QRVChordInMap.h"
#include "Platform/ui/Screen.h"

bool QRVMapScreenAccess::refreshChordLabel(qint64 index)
{
    std::vector<QRVChordInMap>* labels = chordLabels();
    // With no label list, or an index below 0 or at or past its size, nothing is done.
    if (!labels || index < 0 || index >= qint64(labels->size()))
        return false;
    (*labels)[size_t(index)].refreshLabel(index);
    return true;
}

QRVMapScreenAccess* QRVMapScreenAccess::of(plat::Screen* screen)
{
    return dynamic_cast<QRVMapScreenAccess*>(screen);
}
