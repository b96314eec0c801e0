/*
 * Makes the simple staff's settings, keyed under the prefix "SS", and keeps one process-wide
 * instance of them.
 */
#include "Chordwell/settings/QRVGlobalSimpleStaffSettings.h"

QRVGlobalSimpleStaffSettings::QRVGlobalSimpleStaffSettings()
    : QRVStaffSettingsBase(QStringLiteral("SS"))
{
}

QRVGlobalSimpleStaffSettings& QRVGlobalSimpleStaffSettings::sharedGlobalSimpleStaffSettings()
{
    static QRVGlobalSimpleStaffSettings shared;
    return shared;
}
