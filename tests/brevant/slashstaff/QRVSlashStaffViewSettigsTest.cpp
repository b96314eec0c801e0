/*
 * Tests the shared slash-staff view settings: the values a first launch holds, a save and load
 * round trip through the user defaults store, and which tool IDs make an edit aim at the next bar.
 * The round trip shows that some fields are not written, some are written but not read back, and
 * layout factors return at single precision.
 */
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

TEST(QRVSlashStaffViewSettigs, FirstLaunchHoldsTheDefaults)
{
    const auto& s = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    EXPECT_EQ(s.curTemplateID, "HDJ6vO9BSbNcMMjT4edT");
    EXPECT_TRUE(s.isGrand && s.colorIsOn && s.autoStaffLayout && s.isRepeatOn && s.appCrashed);
    EXPECT_EQ(s.repeatCount, 3);
    EXPECT_EQ(s.visibleCount, 8);
    EXPECT_TRUE(s.needsToRecalcFormBeforePlaying);
    EXPECT_TRUE(s.needsToRecreateMidiGrooves);
    EXPECT_EQ(s.curProgressionCatID, "");
    EXPECT_DOUBLE_EQ(s.staffYFactor, 0.39);
}

TEST(QRVSlashStaffViewSettigs, SaveWritesFortyFourKeysAndFactorsComeBackInSinglePrecision)
{
    auto& store = plat::UserDefaults::standard();
    QRVSlashStaffViewSettigs s;
    s.isGuitarTab = true;
    s.showScales = false;
    // A negative repeat count is saved and loaded back as is, with no clamping in either
    // direction.
    s.repeatCount = -2;
    s.curProgressionCatID = "abcdefghijklmnopqrst";
    s.stageModeIsOn = true;
    s.save();
    const char* keys[] = {"drumHitsOnWorkouts",
                          "appCrashed",
                          "curProgressionCatID",
                          "isGrand",
                          "isGuitarTab",
                          "targetNoteID",
                          "slashStaffshowArrowsAndBrackets",
                          "slashminProportion",
                          "guitarChordsFactor",
                          "slashBarNumberFontFactor",
                          "forceDarkMode",
                          "curTemplateID"};
    for (const char* key : keys)
        EXPECT_TRUE(store.contains(key)) << key;

    QRVSlashStaffViewSettigs loaded;
    loaded.load();
    // The factor is stored as a float, so 0.39 comes back as the nearest single-precision value
    // widened to double, not as 0.39.
    EXPECT_EQ(loaded.staffYFactor, 0.38999998569488525);
    EXPECT_FALSE(loaded.isGuitarTab);  // never restored
    EXPECT_TRUE(loaded.showScales);    // not stored
    EXPECT_EQ(loaded.repeatCount, -2); // taken unchanged
    EXPECT_EQ(loaded.curProgressionCatID, "abcdefghijklmnopqrst");
    EXPECT_TRUE(loaded.stageModeIsOn);
}

TEST(QRVSlashStaffViewSettigs, ToolsWhoseMarkStandsLeftTargetTheNextBar)
{
    QRVSlashStaffViewSettigs s;
    // The sweep runs past both ends of the known IDs, so IDs outside any tool must also report
    // false.
    for (qint64 id = -3; id <= 21; ++id) {
        s.curToolID = id;
        const bool left = id == 1 || id == 4 || id == 9 || id == 10 || id == 18;
        EXPECT_EQ(s.curToolTargetsNextBar(), left) << id;
    }
}

} // namespace
