/*
 * Helpers for the map colours: colour texts become colours through the shared theme-text parser,
 * each theme index gets its lists of background image names, and map levels are grouped into the
 * four bands by which those lists are indexed.
 */
#include "Brevant/map/QRVBRVColorFunctions.h"

#include "Chordwell/settings/QRVColorThemes.h"

QColor uiColorFromComponents(const QString& text)
{
    return QRVColorThemes::stringToCGColor(text);
}

// Gives the same colour as uiColorFromComponents, as both go through one parser.
QColor cgColorFromComponents(const QString& text)
{
    return QRVColorThemes::stringToCGColor(text);
}

std::pair<QStringList, QStringList> backgroundImageNames(qint64 themeIndex)
{
    // Each list holds four names in band order, levels 1, 2, 3 and All; level 5, for example,
    // falls in band 2 and so takes "maplevel3darkmajor" from the dark major list.
    if (themeIndex == 1)
        return {{QStringLiteral("maplevel1darkmajor"), QStringLiteral("maplevel2darkmajor"),
                 QStringLiteral("maplevel3darkmajor"), QStringLiteral("maplevelAlldarkmajor")},
                {QStringLiteral("maplevel1darkminor"), QStringLiteral("maplevel2darkminor"),
                 QStringLiteral("maplevel3darkminor"), QStringLiteral("maplevelAlldarkminor")}};
    if (themeIndex == 2)
        return {{QStringLiteral("maplevel1lightmajor"), QStringLiteral("maplevel2lightmajor"),
                 QStringLiteral("maplevel3lightmajor"), QStringLiteral("maplevelAlllightmajor")},
                {QStringLiteral("maplevel1lightminor"), QStringLiteral("maplevel2lightminor"),
                 QStringLiteral("maplevel3lightminor"), QStringLiteral("maplevelAlllightminor")}};
    // The Quillon names write "all" in lower case.
    return {{QStringLiteral("maplevel1major"), QStringLiteral("maplevel2major"), QStringLiteral("maplevel3major"),
             QStringLiteral("maplevelallmajor")},
            {QStringLiteral("maplevel1minor"), QStringLiteral("maplevel2minor"), QStringLiteral("maplevel3minor"),
             QStringLiteral("maplevelallminor")}};
}

std::tuple<double, double, double> hueSaturationBrightness(const QColor& color)
{
    const QColor hsv = color.toHsv();
    // Qt reports a hue of -1 for greys, whites and blacks, which is turned into 0, so a grey gives
    // hue 0 and saturation 0.
    const double hue = hsv.hsvHueF() < 0 ? 0.0 : hsv.hsvHueF();
    return {hue, hsv.hsvSaturationF(), hsv.valueF()};
}

qint64 backgroundBandOfLevel(qint64 level)
{
    switch (level) {
    case 2:
    case 3:
        return 1;
    case 4:
    case 5:
        return 2;
    case 6:
    case 7:
    case 8:
        return 3;
    default:
        return 0;
    }
}
