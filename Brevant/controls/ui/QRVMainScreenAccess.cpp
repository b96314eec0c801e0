/*
 * Casts a screen to the main screen's interface, or gives null.
 */
#include "Brevant/controls/ui/QRVMainScreenAccess.h"

#include "Platform/ui/Screen.h"

QRVMainScreenAccess* QRVMainScreenAccess::of(plat::Screen* screen)
{
    return dynamic_cast<QRVMainScreenAccess*>(screen);
}
