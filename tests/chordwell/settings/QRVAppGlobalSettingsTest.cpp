#include "Chordwell/settings/QRVAppGlobalSettings.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVColorGlobalSettings.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/foundation/UserDefaults.h"
#include "common/FirstStartSettings.h"

#include <gtest/gtest.h>

namespace {
plat::UserDefaults& store()
{
    return plat::UserDefaults::standard();
}
} // namespace

TEST(QRVAppGlobalSettings, BundlesTheSharedSettings)
{
    EXPECT_EQ(&QRVAppGlobalSettings::sharedAppGlobalSettings(), &QRVAppGlobalSettings::sharedAppGlobalSettings());
    // A bundle made now, over this test's store: the shared one was made at
    // the first use in the process, before tests that drop the shared
    // spelling settings.
    const QRVAppGlobalSettings settings;
    EXPECT_EQ(settings.datix, &QRVData::sharedQRVData());
    EXPECT_EQ(settings.mmGs, QRVGlobalMMSettings::sharedGlobalMMSettings());
    EXPECT_EQ(settings.cgs, &QRVColorGlobalSettings::sharedColorGlobalSettings());
    EXPECT_EQ(settings.grms, &QRVGlobalRhythmSettings::sharedGlobalRhythmSettings());
    EXPECT_EQ(settings.structuresXMLName, QStringLiteral("mcircleall"));
    // Nothing stored: treble, and creation writes nothing.
    EXPECT_TRUE(settings.mainCircleStaffIsTreble);
    EXPECT_FALSE(store().contains("mainCircleStaffIsTreble"));
}

TEST(QRVAppGlobalSettings, ClefIsReadOnceAtCreation)
{
    for (bool stored : {false, true}) {
        store().setBool("mainCircleStaffIsTreble", stored);
        QRVAppGlobalSettings settings;
        EXPECT_EQ(settings.mainCircleStaffIsTreble, stored);
        store().setBool("mainCircleStaffIsTreble", !stored);
        EXPECT_EQ(settings.mainCircleStaffIsTreble, stored);
    }
}

TEST(QRVAppGlobalSettings, CreationLoadsTheSpellingAndRhythmSettings)
{
    const testenv::FirstStartSettings firstStart;
    store().setBool("useKeySignature", false);
    store().setBool("metronomeIsOn", false);
    // Made as at the program's start: the shared rhythm settings are made
    // with the stored keys, the spelling settings on the bundle's creation.
    QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
    const QRVAppGlobalSettings settings;
    EXPECT_FALSE(settings.mmGs->useKeySignature);
    EXPECT_FALSE(settings.grms->metronomeIsOn);
}
