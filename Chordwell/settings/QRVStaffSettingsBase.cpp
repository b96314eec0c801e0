/*
 * Holds the staff fields shared by both staff-setting classes and moves them to and from the
 * standard user defaults, each key being the subclass's prefix followed by the field name.
 */
#include "Chordwell/settings/QRVStaffSettingsBase.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

#include <utility>

QRVStaffSettingsBase::QRVStaffSettingsBase(QString keyPrefix)
    : datix(&QRVData::sharedQRVData())
    , prefix(std::move(keyPrefix))
{
}

QString QRVStaffSettingsBase::key(const char* name) const
{
    // Example: prefix "SS" and "splitPoint" give "SSsplitPoint"; the empty prefix gives
    // "splitPoint".
    return prefix + QLatin1String(name);
}

void QRVStaffSettingsBase::saveDatos()
{
    plat::UserDefaults& store = plat::UserDefaults::standard();
    store.setInteger(key("splitPoint"), splitPoint);
    store.setBool(key("colorApproachStaffNotes"), colorApproachStaffNotes);
    store.setBool(key("colorStaffRoots"), colorStaffRoots);
    store.setBool(key("colorFirstInPattern"), colorFirstInPattern);
    store.setBool(key("isHarmonyOn"), isHarmonyOn);
}

void QRVStaffSettingsBase::loadDatos()
{
    plat::UserDefaults& store = plat::UserDefaults::standard();
    if (datix->isKeyPresentInUserDefaults(key("splitPoint")))
        splitPoint = store.integerForKey(key("splitPoint"));
    // Each name is paired with a pointer to its flag so the four bools share one present-key
    // check; splitPoint is read apart because it is an integer.
    for (auto [name, field] :
         {std::pair{"colorApproachStaffNotes", &colorApproachStaffNotes},
          std::pair{"colorStaffRoots", &colorStaffRoots}, std::pair{"colorFirstInPattern", &colorFirstInPattern},
          std::pair{"isHarmonyOn", &isHarmonyOn}}) {
        if (datix->isKeyPresentInUserDefaults(key(name)))
            *field = store.boolForKey(key(name));
    }
}
