/*
 * Gathers the other settings singletons into one shared bundle when it is first asked for. It
 * reads the main staff clef from the store only when the key is present, so otherwise the default
 * of treble stays.
 */
#include "Chordwell/settings/QRVAppGlobalSettings.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/settings/QRVColorGlobalSettings.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/foundation/UserDefaults.h"

QRVAppGlobalSettings::QRVAppGlobalSettings()
    : datix(&QRVData::sharedQRVData())
    , mmGs(QRVGlobalMMSettings::sharedGlobalMMSettings())
    , cgs(&QRVColorGlobalSettings::sharedColorGlobalSettings())
    , grms(rhythmSettingsLink()())
{
    const QString clefKey = QStringLiteral("mainCircleStaffIsTreble");
    if (datix->isKeyPresentInUserDefaults(clefKey))
        mainCircleStaffIsTreble = plat::UserDefaults::standard().boolForKey(clefKey);
}

// A function-local static, so the link exists before any constructor reads it or installs it.
QRVUpwardLink<QRVGlobalRhythmSettings*>& QRVAppGlobalSettings::rhythmSettingsLink()
{
    static QRVUpwardLink<QRVGlobalRhythmSettings*> link;
    return link;
}

QRVAppGlobalSettings& QRVAppGlobalSettings::sharedAppGlobalSettings()
{
    static QRVAppGlobalSettings shared;
    return shared;
}
