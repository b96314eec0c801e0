/*
 * Exercises QRVGlobalMMSettings, the key-spelling settings kept in the UserDefaults store. It
 * covers defaults on an empty store and how writing the root or the sharp flag picks the
 * accidental. It also covers which keys loadDatos reads and saveDatos writes, a save-and-reload
 * round trip, and the shared instance. The tests expect each run to start on an empty store.
 * storedKeys reads the store's file through QSettings, so assertions see what actually reached
 * disk.
 */
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/foundation/UserDefaults.h"
#include "common/FirstStartSettings.h"

#include <QSettings>
#include <gtest/gtest.h>

using plat::UserDefaults;

namespace {

// Keys the store holds, as written out to its file.
QStringList storedKeys()
{
    // Pending writes are flushed first; without this, the file could still lack keys that were
    // just set.
    UserDefaults::standard().synchronize();
    QSettings file(UserDefaults::standard().filePath(), QSettings::IniFormat);
    QStringList keys = file.allKeys();
    // Sorted so that comparisons do not depend on write order.
    keys.sort();
    return keys;
}

} // namespace

TEST(QRVGlobalMMSettings, EmptyStoreKeepsDefaults)
{
    QRVGlobalMMSettings s;
    EXPECT_TRUE(s.useKeySignature);
    EXPECT_TRUE(s.useOnlyStandardKeySignatures);
    EXPECT_TRUE(s.simpleAccidentals);
    EXPECT_TRUE(s.simpleESharp);
    EXPECT_FALSE(s.showNaturals);
    EXPECT_FALSE(s.useCourtesyAcc);
    EXPECT_FALSE(s.overrideFlat6WithSharp5);
    EXPECT_EQ(s.nodeBelongingArray,
              (std::vector<bool>{true, true, true, true, true, true, false, false, false, false, false, true}));
    EXPECT_EQ(s.rootMod12(), 0);
    EXPECT_EQ(s.rootAccID(), 0);
    EXPECT_FALSE(s.mapIsInMinor());
    EXPECT_FALSE(s.isSharps());
    // With the default C major key, flats are allowed, sharps are not, and the key counts as
    // natural.
    EXPECT_TRUE(s.curKeyAllowsFlats());
    EXPECT_FALSE(s.curKeyAllowsSharps());
    EXPECT_TRUE(s.isANaturalKey());
    EXPECT_NE(s.datix, nullptr);
    EXPECT_NE(s.sMC, nullptr);
    // Creating the settings writes nothing.
    EXPECT_TRUE(storedKeys().isEmpty());
}

TEST(QRVGlobalMMSettings, RootAndSideRules)
{
    QRVGlobalMMSettings s;
    s.setRootMod12(6); // from C major: the old side is flat
    // Black-key root 6, reached from C (accidental 0), takes accidental -1, so isSharps is false.
    EXPECT_EQ(s.rootAccID(), -1);
    EXPECT_FALSE(s.isSharps());
    EXPECT_FALSE(s.isANaturalKey());
    s.setIsSharps(true);
    // On a black-key root, setIsSharps flips the accidental to +1.
    EXPECT_EQ(s.rootAccID(), 1);
    EXPECT_TRUE(s.isSharps());
    s.setRootMod12(8); // keeps the sharp side: G sharp
    EXPECT_EQ(s.rootAccID(), 1);
    s.setRootMod12(2); // natural root: accidental 0
    // For a natural root the accidental stays 0 whichever flag is written.
    EXPECT_EQ(s.rootAccID(), 0);
    s.setIsSharps(true);
    EXPECT_EQ(s.rootAccID(), 0);
    EXPECT_TRUE(s.isSharps()); // D major has sharps whatever was written
    s.setIsSharps(false);
    EXPECT_EQ(s.rootAccID(), 0);
    EXPECT_TRUE(s.isSharps());
    s.curKeySM = QRVMapKeySharpsMinor(4, 0, true); // E minor
    // isSharps follows the whole key, mode included: E minor has sharps, A minor has none.
    EXPECT_TRUE(s.isSharps());
    EXPECT_FALSE(s.curKeyAllowsFlats());
    EXPECT_TRUE(s.mapIsInMinor());
    s.curKeySM = QRVMapKeySharpsMinor(9, 0, true); // A minor
    EXPECT_FALSE(s.isSharps());
    s.setRootMod12(13); // kept as its pitch class
    EXPECT_EQ(s.rootMod12(), 1);

    const struct {
        int root;
        bool sharps;
        int acc;
    } cases[] = {{4, true, 0}, {10, false, -1}, {10, true, 1}, {0, false, 0}, {1, true, 1}, {11, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(QRVGlobalMMSettings::mapRootAndIsSharpsToAccID(c.root, c.sharps), c.acc) << c.root;
}

TEST(QRVGlobalMMSettings, SideTakesEffectOnSecondLoad)
{
    UserDefaults::standard().setBool("isSharps", true);
    UserDefaults::standard().setInteger("rootMod12", 6);
    // The store holds isSharps true and root 6, yet the constructor's load leaves the root flat. A
    // second loadDatos, with root 6 already in place, makes the sharp flag take effect.
    QRVGlobalMMSettings s; // loads at creation
    EXPECT_EQ(s.rootMod12(), 6);
    EXPECT_EQ(s.rootAccID(), -1);
    s.loadDatos(); // as the music settings do at their load
    EXPECT_EQ(s.rootAccID(), 1);
    EXPECT_TRUE(s.isSharps());
}

TEST(QRVGlobalMMSettings, LoadsOnlyPresentKeys)
{
    UserDefaults::standard().setBool("useOnlyStandardKeySignatures", false);
    UserDefaults::standard().setBool("showNaturals", true);
    QRVGlobalMMSettings s;
    // Only the two stored keys change; every other field keeps its default.
    EXPECT_FALSE(s.useOnlyStandardKeySignatures);
    EXPECT_TRUE(s.showNaturals);
    EXPECT_TRUE(s.useKeySignature);
    EXPECT_TRUE(s.simpleAccidentals);
    EXPECT_TRUE(s.simpleESharp);
    EXPECT_FALSE(s.useCourtesyAcc);
    EXPECT_EQ(s.rootMod12(), 0);

    // Saving writes its seven keys only, never the standard-signature switch.
    UserDefaults::standard().removeObject("useOnlyStandardKeySignatures");
    s.saveDatos();
    // isSharps and rootMod12 come from curKeySM; the other five are the Boolean switches.
    EXPECT_EQ(storedKeys(),
              (QStringList{"isSharps", "rootMod12", "showNaturals", "simpleAccidentals", "simpleESharp",
                           "useCourtesyAcc", "useKeySignature"}));
}

TEST(QRVGlobalMMSettings, SurvivesRestart)
{
    {
        QRVGlobalMMSettings s;
        s.useKeySignature = false;
        s.simpleAccidentals = false;
        s.simpleESharp = false;
        s.showNaturals = true;
        s.useCourtesyAcc = true;
        // Root 10 with accidental 1 is stored as rootMod12 10 and isSharps true, as checked below.
        s.curKeySM = QRVMapKeySharpsMinor(10, 1, false); // A sharp major
        s.overrideFlat6WithSharp5 = true;                // never stored
        s.saveDatos();
    }
    const UserDefaults& store = UserDefaults::standard();
    EXPECT_TRUE(store.boolForKey("isSharps"));
    EXPECT_EQ(store.integerForKey("rootMod12"), 10);

    QRVGlobalMMSettings fresh;
    EXPECT_FALSE(fresh.useKeySignature);
    EXPECT_FALSE(fresh.simpleAccidentals);
    EXPECT_FALSE(fresh.simpleESharp);
    EXPECT_TRUE(fresh.showNaturals);
    EXPECT_TRUE(fresh.useCourtesyAcc);
    // overrideFlat6WithSharp5 is not stored, so the new object has its default false.
    EXPECT_FALSE(fresh.overrideFlat6WithSharp5);
    EXPECT_EQ(fresh.rootMod12(), 10);
    EXPECT_EQ(fresh.rootAccID(), -1); // first load: the root lands on the flat side
    fresh.loadDatos();
    EXPECT_EQ(fresh.rootAccID(), 1); // second load restores the sharp side
}

TEST(QRVGlobalMMSettings, StoredRootOutOfRangeIsReducedToAPitchClass)
{
    UserDefaults::standard().setInteger("rootMod12", -3);
    QRVGlobalMMSettings s;
    // -3 is brought into 0..11 by adding 12, giving 9.
    EXPECT_EQ(s.rootMod12(), 9);
    EXPECT_TRUE(s.isSharps()); // A major reads its table entry
}

TEST(QRVGlobalMMSettings, SharedInstanceIsCreatedOnceAndCanBeReset)
{
    const testenv::FirstStartSettings firstStart;
    auto a = QRVGlobalMMSettings::sharedGlobalMMSettings();
    // Repeated calls return the same pointer until resetShared is called.
    EXPECT_EQ(a, QRVGlobalMMSettings::sharedGlobalMMSettings());
    a->showNaturals = true;
    a->saveDatos();
    QRVGlobalMMSettings::resetShared();
    // resetShared drops the cached instance; the next call constructs a new one, which loads what
    // a saved.
    auto b = QRVGlobalMMSettings::sharedGlobalMMSettings();
    EXPECT_NE(a, b);
    EXPECT_TRUE(b->showNaturals); // loaded from the store
}
