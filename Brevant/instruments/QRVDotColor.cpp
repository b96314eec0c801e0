/*
 * Holds one shared table from dot kind to theme colour, built on first use and rebuilt from the
 * current theme by refreshColors.
 */
#include "Brevant/instruments/QRVDotColor.h"

#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"

QRVDotColor& QRVDotColor::sharedDotColor()
{
    static QRVDotColor shared;
    return shared;
}

QRVDotColor::QRVDotColor()
    : colors(QRVColor::sharedQRVColor())
    , appColors(QRVAppColors::sharedAppColors())
{
    refreshColors();
}

// Only four kinds get an entry; Kdegrees has none.
void QRVDotColor::refreshColors()
{
    colorsDict = {{Knormal, appColors.GnormalCGColor()},
                  {Ktension, appColors.GtensionCGColor()},
                  {Kplaying, appColors.GdotPlayingCGColor()},
                  {Kroot, appColors.GrootCGColor()}};
}
