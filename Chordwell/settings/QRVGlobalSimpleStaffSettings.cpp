#include "Chordwell/settings/QRVGlobalSimpleStaffSettings.h"

#include "Chordwell/pitch/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

QRVGlobalSimpleStaffSettings::QRVGlobalSimpleStaffSettings()
    : datix(&QRVData::sharedQRVData())
{
}

QRVGlobalSimpleStaffSettings& QRVGlobalSimpleStaffSettings::sharedGlobalSimpleStaffSettings()
{
    static QRVGlobalSimpleStaffSettings shared;
    return shared;
}

void QRVGlobalSimpleStaffSettings::saveDatos()
{
    plat::UserDefaults& store = plat::UserDefaults::standard();
    store.setInteger(QStringLiteral("SSsplitPoint"), splitPoint);
    store.setBool(QStringLiteral("SScolorApproachStaffNotes"), colorApproachStaffNotes);
    store.setBool(QStringLiteral("SScolorStaffRoots"), colorStaffRoots);
    store.setBool(QStringLiteral("SScolorFirstInPattern"), colorFirstInPattern);
    store.setBool(QStringLiteral("SSisHarmonyOn"), isHarmonyOn);
}

void QRVGlobalSimpleStaffSettings::loadDatos()
{
    plat::UserDefaults& store = plat::UserDefaults::standard();
    if (datix->isKeyPresentInUserDefaults(QStringLiteral("SSsplitPoint")))
        splitPoint = store.integerForKey(QStringLiteral("SSsplitPoint"));
    if (datix->isKeyPresentInUserDefaults(QStringLiteral("SScolorApproachStaffNotes")))
        colorApproachStaffNotes = store.boolForKey(QStringLiteral("SScolorApproachStaffNotes"));
    if (datix->isKeyPresentInUserDefaults(QStringLiteral("SScolorStaffRoots")))
        colorStaffRoots = store.boolForKey(QStringLiteral("SScolorStaffRoots"));
    if (datix->isKeyPresentInUserDefaults(QStringLiteral("SScolorFirstInPattern")))
        colorFirstInPattern = store.boolForKey(QStringLiteral("SScolorFirstInPattern"));
    if (datix->isKeyPresentInUserDefaults(QStringLiteral("SSisHarmonyOn")))
        isHarmonyOn = store.boolForKey(QStringLiteral("SSisHarmonyOn"));
}
