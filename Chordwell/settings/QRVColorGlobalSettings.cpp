/*
 * Holds the colour theme index in memory and copies it to and from the user defaults store on
 * request. Loading happens at construction.
 */
#include "Chordwell/settings/QRVColorGlobalSettings.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

namespace {
const QString kColorThemeIndex = QStringLiteral("colorThemeIndex");
}

QRVColorGlobalSettings::QRVColorGlobalSettings()
    : datix(&QRVData::sharedQRVData())
{
    loadDatos();
}

QRVColorGlobalSettings& QRVColorGlobalSettings::sharedColorGlobalSettings()
{
    static QRVColorGlobalSettings shared;
    return shared;
}

void QRVColorGlobalSettings::saveDatos()
{
    plat::UserDefaults::standard().setInteger(kColorThemeIndex, colorThemeIndex);
}

void QRVColorGlobalSettings::loadDatos()
{
    // When the key is absent, the current value stays, which is 0 on first construction.
    if (datix->isKeyPresentInUserDefaults(kColorThemeIndex))
        colorThemeIndex = plat::UserDefaults::standard().integerForKey(kColorThemeIndex);
}
