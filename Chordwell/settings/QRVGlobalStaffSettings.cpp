/*
 * Builds the staff view's settings with an empty key prefix, so they are stored under the bare
 * field names. It keeps one shared instance and picks spacing factors per staff style from KStaff
 * constants.
 */
#include "Chordwell/settings/QRVGlobalStaffSettings.h"

#include "Chordwell/core/KStaff.h"

QRVGlobalStaffSettings::QRVGlobalStaffSettings()
    : QRVStaffSettingsBase(QString())
{
}

QRVGlobalStaffSettings& QRVGlobalStaffSettings::sharedGlobalStaffSettings()
{
    static QRVGlobalStaffSettings shared;
    return shared;
}

double QRVGlobalStaffSettings::noteSpacingFactor(qint64 staffStyleInt) const
{
    // Only an exact match with KStaff::compressedStaffInt selects the compressed constants; any
    // other id, unknown ones included, gets the normal ones. The other two lookups follow the same
    // rule.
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
