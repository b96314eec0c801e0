#include "Chordwell/settings/QRVAppGlobalSettings.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVColorGlobalSettings.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {
plat::UserDefaults& store()
{
    return plat::UserDefaults::standard();
}
} // namespace

TEST(QRVAppGlobalSettings, BundlesTheSharedSettings)
{
    const QRVAppGlobalSettings& settings = QRVAppGlobalSettings::sharedAppGlobalSettings();
    EXPECT_EQ(&settings, &QRVAppGlobalSettings::sharedAppGlobalSettings());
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
    store().setBool("useKeySignature", false);
    store().setBool("metronomeIsOn", false);
    const QRVAppGlobalSettings& settings = QRVAppGlobalSettings::sharedAppGlobalSettings();
    EXPECT_FALSE(settings.mmGs->useKeySignature);
    EXPECT_FALSE(settings.grms->metronomeIsOn);
}
