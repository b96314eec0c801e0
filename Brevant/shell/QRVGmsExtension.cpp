/*
 * Holds one shared split setting, read from the stored user defaults at first use; without a
 * stored value the share stays at one half.
 */
#include "Brevant/shell/QRVGmsExtension.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

QRVGmsExtension& QRVGmsExtension::shared()
{
    static QRVGmsExtension instance;
    return instance;
}

QRVGmsExtension::QRVGmsExtension()
    : datix(QRVData::sharedQRVData())
{
    const QString key = QStringLiteral("splitTopPercentageHeight");
    if (datix.isKeyPresentInUserDefaults(key))
        splitTopPercentageHeight = plat::UserDefaults::standard().doubleForKey(key);
}
