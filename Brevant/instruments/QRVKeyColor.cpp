/*
 * Keeps one colour table for piano keys, keyed by colour code, and rebuilds it whenever the shared
 * theme object is replaced. The root takes a fixed colour and the other nine come from the app
 * colours.
 */
#include "Brevant/instruments/QRVKeyColor.h"

#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"

QRVKeyColor& QRVKeyColor::shared()
{
    static QRVKeyColor instance;
    return instance;
}

QRVKeyColor::QRVKeyColor()
{
    refreshColors();
}

void QRVKeyColor::refreshColors()
{
    const QRVAppColors& app = QRVAppColors::sharedAppColors();
    tableTheme = QRVColor::sharedQRVColor().theme;
    colorsDict = {
        {KnormalWhite, app.KnormalWhiteCGColor()},
        {KnormalBlack, app.KnormalBlackCGColor()},
        {KselectedWhite, app.KselectedWhiteCGColor()},
        {KselectedBlack, app.KselectedBlackCGColor()},
        {Kplaying, app.KplayingCGColor()},
        {KtensionWhite, app.KtensionWhiteCGColor()},
        {KtensionBlack, app.KtensionBlackCGColor()},
        {Kroot, rootColorBRV},
        {KavoidWhite, app.KavoidWhiteCGColor()},
        {KavoidBlack, app.KavoidBlackCGColor()},
    };
}

QColor QRVKeyColor::color(qint64 forType, bool isBlack)
{
    const std::shared_ptr<QRVColorTheme>& theme = QRVColor::sharedQRVColor().theme;
    if (tableTheme.expired() || tableTheme.lock() != theme)
        refreshColors();
    // Playing and root keep their kind as code on both key colours; other kinds add 10 on white
    // keys, e.g. selected (1) on a white key gives 11.
    const qint64 code = (forType == Kplaying || forType == Kroot || isBlack) ? forType : forType + KWhite;
    const auto found = colorsDict.constFind(code);
    // A code with no entry, e.g. kind 6 on a white key (16), falls back to normal white.
    return found != colorsDict.constEnd() ? *found : QRVAppColors::sharedAppColors().KnormalWhiteCGColor();
}
