/*
 * Checks that the simple-staff settings start from fixed defaults, save each field to the shared
 * user-defaults store under names carrying an "SS" prefix, and stay apart from the plain staff
 * settings, which use the unprefixed names. Every test reaches the store through store(), so a
 * save in one object and a load in another meet in the same place.
 */
#include "Chordwell/settings/QRVGlobalSimpleStaffSettings.h"
#include "Chordwell/settings/QRVGlobalStaffSettings.h"
#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {
// Returns the one standard instance, so values written by any settings object here are visible to
// every other one.
plat::UserDefaults& store()
{
    return plat::UserDefaults::standard();
}
} // namespace

TEST(QRVGlobalSimpleStaffSettings, StartsFromDefaultsWhateverTheStoreHolds)
{
    // The expected split point 60 and false flags show that stored values are not read when the
    // shared instance is created.
    store().setInteger("SSsplitPoint", 40);
    store().setBool("SSisHarmonyOn", true);
    const QRVGlobalSimpleStaffSettings& s = QRVGlobalSimpleStaffSettings::sharedGlobalSimpleStaffSettings();
    EXPECT_EQ(s.splitPoint, 60);
    EXPECT_FALSE(s.colorApproachStaffNotes);
    EXPECT_FALSE(s.colorStaffRoots);
    EXPECT_FALSE(s.colorFirstInPattern);
    EXPECT_FALSE(s.isHarmonyOn);
}

TEST(QRVGlobalSimpleStaffSettings, SavesUnderPrefixedKeysOnly)
{
    QRVGlobalSimpleStaffSettings s;
    s.splitPoint = 48;
    s.colorFirstInPattern = true;
    s.saveDatos();

    EXPECT_EQ(store().integerForKey("SSsplitPoint"), 48);
    EXPECT_TRUE(store().boolForKey("SScolorFirstInPattern"));
    // Fields left false are still written as keys, so a later load overwrites a true value rather
    // than skipping an absent key.
    for (const char* key : {"SScolorApproachStaffNotes", "SScolorStaffRoots", "SSisHarmonyOn"}) {
        EXPECT_TRUE(store().contains(key)) << key;
        EXPECT_FALSE(store().boolForKey(key)) << key;
    }
    for (const char* key :
         {"splitPoint", "colorApproachStaffNotes", "colorStaffRoots", "colorFirstInPattern", "isHarmonyOn"})
        EXPECT_FALSE(store().contains(key)) << key;
}

TEST(QRVGlobalSimpleStaffSettings, TheTwoStaffSettingsKeepTheirOwnKeys)
{
    QRVGlobalStaffSettings staff;
    staff.splitPoint = 55;
    staff.colorStaffRoots = true;
    staff.saveDatos();

    QRVGlobalSimpleStaffSettings simple;
    // The staff values 55 and true sit under the unprefixed names, so this load leaves the simple
    // settings at their defaults.
    simple.loadDatos(); // nothing under "SS" yet
    EXPECT_EQ(simple.splitPoint, 60);
    EXPECT_FALSE(simple.colorStaffRoots);

    simple.splitPoint = 48;
    simple.isHarmonyOn = true;
    simple.saveDatos();
    QRVGlobalSimpleStaffSettings reloaded;
    reloaded.loadDatos();
    EXPECT_EQ(reloaded.splitPoint, 48);
    EXPECT_TRUE(reloaded.isHarmonyOn);
    EXPECT_FALSE(reloaded.colorStaffRoots);

    // Saving the simple settings with 48 must not disturb the staff values 55 and true that were
    // stored earlier under the other names.
    QRVGlobalStaffSettings staffReloaded;
    staffReloaded.loadDatos();
    EXPECT_EQ(staffReloaded.splitPoint, 55);
    EXPECT_FALSE(staffReloaded.isHarmonyOn);
    EXPECT_TRUE(staffReloaded.colorStaffRoots);
}
