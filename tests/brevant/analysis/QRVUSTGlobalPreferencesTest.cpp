/*
 * Checks three things about the preferences. With no stored keys they take their defaults.
 * Construction reads whatever keys are already in the standard user defaults. save writes the nine
 * listed keys but leaves out randomizeUsts, so a later instance reads the saved values back while
 * that memory-only flag returns to false.
 */
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

TEST(USTGlobalPreferences, DefaultsWithoutStoredKeys)
{
    const QRVUSTGlobalPreferences prefs;
    EXPECT_FALSE(prefs.showUsts);
    EXPECT_EQ(prefs.ustTensionAmount, 0);
    EXPECT_TRUE(prefs.avoidTension13InMinor7);
    EXPECT_FALSE(prefs.randomizeUsts);
    EXPECT_EQ(prefs.enabledUstKinds(), (std::vector<qint64>{0, 1, 2, 3, 5, 4}));
}

TEST(USTGlobalPreferences, LoadReadsOnlyTheKeysPresentAndSaveWritesAllNine)
{
    auto& store = plat::UserDefaults::standard();
    store.setBool("showUsts", true);
    store.setInteger("ustTensionAmount", 2);
    store.setBool("minorUstOn", false);
    store.setBool("quartalmaj74UstOn", false);
    QRVUSTGlobalPreferences prefs;
    EXPECT_TRUE(prefs.showUsts);
    EXPECT_EQ(prefs.ustTensionAmount, 2);
    // Turning off minorUstOn and quartalmaj74UstOn drops two kinds from the default list 0, 1, 2,
    // 3, 5, 4. The rest keep their default order.
    EXPECT_EQ(prefs.enabledUstKinds(), (std::vector<qint64>{0, 2, 3, 4}));

    prefs.augmentedUstOn = false;
    prefs.randomizeUsts = true; // memory only
    prefs.save();
    for (const char* key : {"showUsts", "ustTensionAmount", "majorUstOn", "minorUstOn", "augmentedUstOn",
                            "quartal47UstOn", "quartalmaj74UstOn", "quartalmaj7S4UstOn", "avoidTension13InMinor7"})
        EXPECT_TRUE(store.contains(key)) << key;
    EXPECT_FALSE(store.contains("randomizeUsts"));
    const QRVUSTGlobalPreferences again;
    EXPECT_FALSE(again.augmentedUstOn);
    EXPECT_FALSE(again.randomizeUsts);
}

} // namespace
