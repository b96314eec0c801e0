#include "Chordwell/settings/QRVGlobalStaffSettings.h"

#include "Chordwell/pitch/QRVData.h"
#include "Chordwell/settings/KStaff.h"
#include "Platform/foundation/UserDefaults.h"

QRVGlobalStaffSettings::QRVGlobalStaffSettings()
    : datix(&QRVData::sharedQRVData())
{
}

QRVGlobalStaffSettings& QRVGlobalStaffSettings::sharedGlobalStaffSettings()
{
    static QRVGlobalStaffSettings shared;
    return shared;
}

double QRVGlobalStaffSettings::noteSpacingFactor(qint64 staffStyleInt) const
{
    return staffStyleInt == KStaff::compressedStaffInt ? KStaff::noteSpacingFactorCompressed
                                                       : KStaff::noteSpacingFactorNormal;
}

double QRVGlobalStaffSettings::minSpacingFactor(qint64 staffStyleInt) const
{
    return staffStyleInt == KStaff::compressedStaffInt ? KStaff::minSpacingFactorCompressed
                                                       : KStaff::minSpacingFactorNormal;
}

double QRVGlobalStaffSettings::barlineSpacingFactor(qint64 staffStyleInt) const
{
    return staffStyleInt == KStaff::compressedStaffInt ? KStaff::barlineSpacingFactorCompressed
                                                       : KStaff::barlineSpacingFactorNormal;
}

void QRVGlobalStaffSettings::saveDatos()
{
    plat::UserDefaults& store = plat::UserDefaults::standard();
    store.setInteger(QStringLiteral("splitPoint"), splitPoint);
    store.setBool(QStringLiteral("colorApproachStaffNotes"), colorApproachStaffNotes);
    store.setBool(QStringLiteral("colorStaffRoots"), colorStaffRoots);
    store.setBool(QStringLiteral("colorFirstInPattern"), colorFirstInPattern);
    store.setBool(QStringLiteral("isHarmonyOn"), isHarmonyOn);
}

void QRVGlobalStaffSettings::loadDatos()
{
    plat::UserDefaults& store = plat::UserDefaults::standard();
    if (datix->isKeyPresentInUserDefaults(QStringLiteral("splitPoint")))
        splitPoint = store.integerForKey(QStringLiteral("splitPoint"));
    if (datix->isKeyPresentInUserDefaults(QStringLiteral("colorApproachStaffNotes")))
        colorApproachStaffNotes = store.boolForKey(QStringLiteral("colorApproachStaffNotes"));
    if (datix->isKeyPresentInUserDefaults(QStringLiteral("colorStaffRoots")))
        colorStaffRoots = store.boolForKey(QStringLiteral("colorStaffRoots"));
    if (datix->isKeyPresentInUserDefaults(QStringLiteral("colorFirstInPattern")))
        colorFirstInPattern = store.boolForKey(QStringLiteral("colorFirstInPattern"));
    if (datix->isKeyPresentInUserDefaults(QStringLiteral("isHarmonyOn")))
        isHarmonyOn = store.boolForKey(QStringLiteral("isHarmonyOn"));
}
