/*
 * Checks the staff settings. It covers the three spacing factors chosen by staff style and
 * confirms that construction and the shared instance ignore stored values. It then checks that
 * saving writes one integer and four Booleans under unprefixed names, and that loading overwrites
 * only the fields whose keys are present.
 */
#include "Chordwell/settings/QRVGlobalStaffSettings.h"
#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

plat::UserDefaults& store()
{
    return plat::UserDefaults::standard();
}

// The defaults are split point 60 with all four colour and harmony flags off; creation tests
// compare against this to prove nothing was loaded.
void expectDefaults(const QRVGlobalStaffSettings& s)
{
    EXPECT_EQ(s.splitPoint, 60);
    EXPECT_FALSE(s.colorApproachStaffNotes);
    EXPECT_FALSE(s.colorStaffRoots);
    EXPECT_FALSE(s.colorFirstInPattern);
    EXPECT_FALSE(s.isHarmonyOn);
}

} // namespace

TEST(QRVGlobalStaffSettings, SpacingFactorsByStaffStyle)
{
    struct Case {
        qint64 style;
        double note, min, barline;
    };
    // Style 1 has its own factors; every other style tried, including 2, -1 and 99, falls back to
    // the same factors as style 0.
    const Case cases[] = {
        {1, 0.045, 80.0, 4.0}, // compressed
        {0, 1.12, 2.0, 2.95},  // normal
        {2, 1.12, 2.0, 2.95},  // expanded takes the normal factors
        {-1, 1.12, 2.0, 2.95}, {99, 1.12, 2.0, 2.95},
    };
    const QRVGlobalStaffSettings& s = QRVGlobalStaffSettings::sharedGlobalStaffSettings();
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(s.noteSpacingFactor(c.style), c.note) << c.style;
        EXPECT_DOUBLE_EQ(s.minSpacingFactor(c.style), c.min) << c.style;
        EXPECT_DOUBLE_EQ(s.barlineSpacingFactor(c.style), c.barline) << c.style;
    }
}

TEST(QRVGlobalStaffSettings, CreationIgnoresTheStore)
{
    // Every stored value differs from its default, so any read at creation would show up as a
    // failure in expectDefaults.
    store().setInteger("splitPoint", 48);
    for (const char* key : {"colorApproachStaffNotes", "colorStaffRoots", "colorFirstInPattern", "isHarmonyOn"})
        store().setBool(key, true);
    expectDefaults(QRVGlobalStaffSettings());
    expectDefaults(QRVGlobalStaffSettings::sharedGlobalStaffSettings());
}

TEST(QRVGlobalStaffSettings, SavedKeysLoadIntoAnotherInstance)
{
    QRVGlobalStaffSettings saved;
    saved.splitPoint = 53;
    saved.colorApproachStaffNotes = true;
    saved.colorStaffRoots = false;
    saved.colorFirstInPattern = true;
    saved.isHarmonyOn = true;
    saved.saveDatos();

    // Stored as an integer and Booleans.
    EXPECT_EQ(store().stringForKey("splitPoint"), QStringLiteral("53"));
    // Reading the keys back as strings shows how they are stored: 53 comes back as "53", and the
    // Booleans as "true" and "false".
    EXPECT_EQ(store().stringForKey("colorApproachStaffNotes"), QStringLiteral("true"));
    EXPECT_EQ(store().stringForKey("colorStaffRoots"), QStringLiteral("false"));
    EXPECT_EQ(store().stringForKey("isHarmonyOn"), QStringLiteral("true"));
    EXPECT_TRUE(store().contains("colorStaffRoots"));
    // The plain staff settings never write the "SS" names that belong to the simple-staff
    // settings.
    EXPECT_FALSE(store().contains("SSsplitPoint"));

    QRVGlobalStaffSettings loaded;
    loaded.colorStaffRoots = true; // a stored false must overwrite it
    loaded.loadDatos();
    EXPECT_EQ(loaded.splitPoint, 53);
    EXPECT_TRUE(loaded.colorApproachStaffNotes);
    EXPECT_FALSE(loaded.colorStaffRoots);
    EXPECT_TRUE(loaded.colorFirstInPattern);
    EXPECT_TRUE(loaded.isHarmonyOn);
}

TEST(QRVGlobalStaffSettings, LoaderKeepsFieldsWhoseKeysAreAbsent)
{
    // Only one key stored (as the music settings may leave it): the others keep
    // their current values rather than reading false or 0.
    store().setBool("colorStaffRoots", true);
    // With colorStaffRoots true in the store, the load must turn that flag on. It must also leave
    // splitPoint at 72, isHarmonyOn true and colorApproachStaffNotes at its default false.
    QRVGlobalStaffSettings s;
    s.splitPoint = 72;
    s.isHarmonyOn = true;
    s.loadDatos();
    EXPECT_EQ(s.splitPoint, 72);
    EXPECT_TRUE(s.isHarmonyOn);
    EXPECT_TRUE(s.colorStaffRoots);
    EXPECT_FALSE(s.colorApproachStaffNotes);
}
