#include "Chordwell/settings/QRVAppGlobalSettings.h"

#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/pitch/QRVData.h"
#include "Chordwell/settings/QRVColorGlobalSettings.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/foundation/UserDefaults.h"

QRVAppGlobalSettings::QRVAppGlobalSettings()
    : datix(&QRVData::sharedQRVData())
    , mmGs(QRVGlobalMMSettings::sharedGlobalMMSettings())
    , cgs(&QRVColorGlobalSettings::sharedColorGlobalSettings())
    , grms(&QRVGlobalRhythmSettings::sharedGlobalRhythmSettings())
{
    const QString clefKey = QStringLiteral("mainCircleStaffIsTreble");
    if (datix->isKeyPresentInUserDefaults(clefKey))
        mainCircleStaffIsTreble = plat::UserDefaults::standard().boolForKey(clefKey);
}

QRVAppGlobalSettings& QRVAppGlobalSettings::sharedAppGlobalSettings()
{
    static QRVAppGlobalSettings shared;
    return shared;
}
