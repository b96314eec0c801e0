/*
 * Holds the single map-colour master: it builds the three map themes, each reading its colours
 * from the shared theme files, restores which one is current from the user-defaults store and, on
 * save, writes that index and every theme's colours back. Map background names come from the
 * current theme and the level's band.
 */
#include "Brevant/map/QRVBRVColorMaster.h"

#include "Brevant/map/QRVBRVColorThemeMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/UserDefaults.h"

namespace {
const QString kThemeKey = QStringLiteral("curBRVColorTheme");
}

QRVBRVColorMaster& QRVBRVColorMaster::sharedColorMaster()
{
    // Built on first use; later calls return the same object.
    static QRVBRVColorMaster shared;
    return shared;
}

QRVBRVColorMaster::QRVBRVColorMaster()
    : colorThemeMaster(&QRVBRVColorThemeMaster::sharedColorThemeMaster())
    , sss(&QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs())
    , datix(&QRVData::sharedQRVData())
{
    quillon = std::make_shared<QRVBRVColorTheme>(0);
    dark = std::make_shared<QRVBRVColorTheme>(1);
    light = std::make_shared<QRVBRVColorTheme>(2);
    colorThemesArray = {quillon, dark, light};
    // Without a stored key the default of 1, the dark theme, stays.
    if (datix->isKeyPresentInUserDefaults(kThemeKey)) {
        const qint64 stored = plat::UserDefaults::standard().integerForKey(kThemeKey);
        // Only 0 to 2 name a theme; anything else would index past the list
        // at every launch, so the dark theme is taken.
        if (stored >= 0 && stored < qint64(colorThemesArray.size())) {
            curBRVColorTheme = stored;
        } else {
            plat::Console::warning(
                QStringLiteral("Stored map theme %1 is not a theme; using the dark theme").arg(stored));
            curBRVColorTheme = 1;
        }
    }
    // Stage mode on selects index 1 of the shared colour set, off selects 0.
    QRVColor::sharedQRVColor().setThemeIndex(sss->stageModeIsOn ? 1 : 0);
}

const QRVBRVColorTheme& QRVBRVColorMaster::currentTheme() const
{
    // Relies on curBRVColorTheme being 0 to 2, the three entries of the list.
    return *colorThemesArray[size_t(curBRVColorTheme)];
}

QString QRVBRVColorMaster::backgroundImageName(bool isMinor, qint64 level) const
{
    const QRVBRVColorTheme& theme = currentTheme();
    const QStringList& names = isMinor ? theme.mapaMinorImageNamesArray : theme.mapaMajorImageNamesArray;
    // The band is always 0 to 3, matching the four names each list holds.
    return names.value(int(backgroundBandOfLevel(level)));
}

void QRVBRVColorMaster::resetTheme(qint64 index)
{
    if (index < 0 || index >= qint64(colorThemesArray.size()))
        return;
    // The delivered theme is restored first, so that loading it and reloading the map theme below
    // both read the restored colours.
    colorThemeMaster->restoreDeliveredTheme(index);
    colorThemeMaster->loadThemeIndex = index;
    colorThemeMaster->loadTheme(index);
    colorThemesArray[size_t(index)]->loadColors(index);
}

void QRVBRVColorMaster::saveThemes()
{
    plat::UserDefaults::standard().setInteger(kThemeKey, curBRVColorTheme);
    for (const std::shared_ptr<QRVBRVColorTheme>& theme : colorThemesArray)
        theme->storeColors();
}
