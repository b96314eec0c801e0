/*
 * Checks the structures settings. It covers their defaults and the single label id,
 * tensionDegreeWholeHalf, that sits behind five Boolean label views. It also checks how each view
 * setter writes that id, which fields saveDatos stores and loadDatos restores, and the reset of
 * the shared instance. Only four fields reach the store: three Booleans and the label id, while
 * the selection and the three "show only" filters stay in memory. Loading changes only the fields
 * whose keys are present, so a key also written by other settings keeps whichever write came last.
 */
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// The five label views, read in one go: tensions, degrees, whole-half,
// functional, note names.
struct Views {
    // The flags are in the order views() reads them; the defaulted equality lets one EXPECT_EQ
    // compare all five.
    bool tensions, degrees, wholeHalf, functional, noteNames;
    bool operator==(const Views&) const = default;
};

// Takes a snapshot of the five getters, so one table row can state the whole expected reading for
// a label id.
Views views(const QRVGlobalStructuresSettings& s)
{
    return {s.isTensionsOn(), s.isDegreesOn(), s.isWholeHalfOn(), s.isFunctionalOn(), s.isNoteNamesOn()};
}

// Prints the five flags as digits, for example "01000" for the default, so a failed comparison
// shows which view differed.
std::ostream& operator<<(std::ostream& os, const Views& v)
{
    return os << v.tensions << v.degrees << v.wholeHalf << v.functional << v.noteNames;
}

} // namespace

TEST(QRVGlobalStructuresSettings, NewInstanceHasTheDefaults)
{
    const QRVGlobalStructuresSettings& s = QRVGlobalStructuresSettings::sharedGStructuresS();
    EXPECT_FALSE(s.showTensionsInChordSymbols);
    EXPECT_FALSE(s.includeAvoidInTensionsInChordSymbols);
    // The default label id is 1, which views() reads as degrees on and the other four off.
    EXPECT_EQ(s.tensionDegreeWholeHalf, 1);
    EXPECT_EQ(s.structureCollectionSelection, 1);
    EXPECT_FALSE(s.includeUnnamedStructures);
    EXPECT_FALSE(s.showOnlyFavorite);
    EXPECT_FALSE(s.showOnlySymmetric);
    EXPECT_FALSE(s.showOnlyHexatonic);
    EXPECT_EQ(views(s), (Views{false, true, false, false, false}));
}

TEST(QRVGlobalStructuresSettings, LabelViewsReadTheLabelId)
{
    struct Row {
        qint64 id;
        Views read;
    };
    // Ids 0 to 3 each turn on one view, id 4 turns on both functional and whole-half, and 5 and -1
    // read as all off.
    const Row rows[] = {
        {0, {true, false, false, false, false}},  {1, {false, true, false, false, false}},
        {2, {false, false, true, false, false}},  {3, {false, false, false, false, true}},
        {4, {false, false, true, true, false}}, // functions also read as whole-half
        {5, {false, false, false, false, false}}, {-1, {false, false, false, false, false}},
    };
    // One instance can be reused across rows because every view is derived from
    // tensionDegreeWholeHalf alone.
    QRVGlobalStructuresSettings s;
    for (const Row& r : rows) {
        s.tensionDegreeWholeHalf = r.id;
        EXPECT_EQ(views(s), r.read) << r.id;
    }
}

TEST(QRVGlobalStructuresSettings, WritingALabelViewStoresItsId)
{
    using Setter = void (QRVGlobalStructuresSettings::*)(bool);
    struct Row {
        const char* name;
        Setter set;
        qint64 onTrue, onFalse;
    };
    // Turning a view on stores its id, for example 4 for functional. Turning it off stores 3,
    // except for note names, whose own id is 3, where it stores 4.
    const Row rows[] = {
        {"isTensionsOn", &QRVGlobalStructuresSettings::setIsTensionsOn, 0, 3},
        {"isDegreesOn", &QRVGlobalStructuresSettings::setIsDegreesOn, 1, 3},
        {"isWholeHalfOn", &QRVGlobalStructuresSettings::setIsWholeHalfOn, 2, 3},
        {"isFunctionalOn", &QRVGlobalStructuresSettings::setIsFunctionalOn, 4, 3},
        {"isNoteNamesOn", &QRVGlobalStructuresSettings::setIsNoteNamesOn, 3, 4},
    };
    for (const Row& r : rows) {
        // From every starting label, so that the write does not depend on it.
        for (qint64 start = 0; start <= 4; ++start) {
            QRVGlobalStructuresSettings s;
            s.tensionDegreeWholeHalf = start;
            (s.*r.set)(true);
            EXPECT_EQ(s.tensionDegreeWholeHalf, r.onTrue) << r.name << " from " << start;
            s.tensionDegreeWholeHalf = start;
            (s.*r.set)(false);
            EXPECT_EQ(s.tensionDegreeWholeHalf, r.onFalse) << r.name << " from " << start;
        }
    }
    // After setIsFunctionalOn(true) the id is 4, which the whole-half getter also accepts, so both
    // views read true.
    QRVGlobalStructuresSettings s;
    s.setIsFunctionalOn(true);
    EXPECT_TRUE(s.isFunctionalOn());
    EXPECT_TRUE(s.isWholeHalfOn());
}

TEST(QRVGlobalStructuresSettings, SavedKeysComeBackInAFreshInstance)
{
    {
        QRVGlobalStructuresSettings s;
        s.showTensionsInChordSymbols = true;
        s.includeAvoidInTensionsInChordSymbols = true;
        s.tensionDegreeWholeHalf = 4;
        s.includeUnnamedStructures = true;
        // Never stored.
        s.structureCollectionSelection = 6;
        s.showOnlyFavorite = true;
        s.showOnlySymmetric = true;
        s.showOnlyHexatonic = true;
        // The store checks below show that the selection 6 and the three filters leave no key;
        // only four values are written.
        s.saveDatos();
    }
    const plat::UserDefaults& store = plat::UserDefaults::standard();
    // Three Booleans and one integer.
    EXPECT_EQ(store.stringForKey(QStringLiteral("showTensionsInChordSymbols")), QStringLiteral("true"));
    EXPECT_EQ(store.stringForKey(QStringLiteral("includeAvoidInTensionsInChordSymbols")), QStringLiteral("true"));
    EXPECT_EQ(store.stringForKey(QStringLiteral("tensionDegreeWholeHalf")), QStringLiteral("4"));
    EXPECT_EQ(store.stringForKey(QStringLiteral("includeUnnamedStructures")), QStringLiteral("true"));
    EXPECT_FALSE(store.contains(QStringLiteral("structureCollectionSelection")));
    EXPECT_FALSE(store.contains(QStringLiteral("showOnlyFavorite")));

    // Creation does not read the store.
    QRVGlobalStructuresSettings fresh;
    EXPECT_FALSE(fresh.showTensionsInChordSymbols);
    EXPECT_EQ(fresh.tensionDegreeWholeHalf, 1);

    // The four stored values come back, while the unstored fields keep the constructor's defaults,
    // so the selection reads 1 rather than the 6 that was set before saving.
    fresh.loadDatos();
    EXPECT_TRUE(fresh.showTensionsInChordSymbols);
    EXPECT_TRUE(fresh.includeAvoidInTensionsInChordSymbols);
    EXPECT_EQ(fresh.tensionDegreeWholeHalf, 4);
    EXPECT_TRUE(fresh.includeUnnamedStructures);
    EXPECT_EQ(fresh.structureCollectionSelection, 1);
    EXPECT_FALSE(fresh.showOnlyFavorite);
    EXPECT_FALSE(fresh.showOnlySymmetric);
    EXPECT_FALSE(fresh.showOnlyHexatonic);

    // False values round-trip too (not just "absent means false").
    fresh.showTensionsInChordSymbols = false;
    fresh.includeUnnamedStructures = false;
    fresh.tensionDegreeWholeHalf = 0;
    fresh.saveDatos();
    QRVGlobalStructuresSettings again;
    // Setting these to true before the load proves that a stored false is applied rather than
    // skipped.
    again.showTensionsInChordSymbols = true;
    again.includeUnnamedStructures = true;
    again.loadDatos();
    EXPECT_FALSE(again.showTensionsInChordSymbols);
    EXPECT_FALSE(again.includeUnnamedStructures);
    EXPECT_TRUE(again.includeAvoidInTensionsInChordSymbols);
    EXPECT_EQ(again.tensionDegreeWholeHalf, 0);
}

TEST(QRVGlobalStructuresSettings, LoadChangesOnlyThePresentKeys)
{
    // Id 0 is the tensions view, so isTensionsOn reads true after the load. The three Booleans set
    // to true below are expected to keep their values.
    plat::UserDefaults::standard().setInteger(QStringLiteral("tensionDegreeWholeHalf"), 0);
    QRVGlobalStructuresSettings s;
    s.showTensionsInChordSymbols = true;
    s.includeAvoidInTensionsInChordSymbols = true;
    s.includeUnnamedStructures = true;
    s.loadDatos();
    EXPECT_EQ(s.tensionDegreeWholeHalf, 0);
    EXPECT_TRUE(s.isTensionsOn());
    EXPECT_TRUE(s.showTensionsInChordSymbols);
    EXPECT_TRUE(s.includeAvoidInTensionsInChordSymbols);
    EXPECT_TRUE(s.includeUnnamedStructures);
}

TEST(QRVGlobalStructuresSettings, KeysSharedWithTheMusicSettingsKeepTheLastWrite)
{
    plat::UserDefaults& store = plat::UserDefaults::standard();
    QRVGlobalStructuresSettings s;
    s.showTensionsInChordSymbols = true;
    s.includeUnnamedStructures = true;
    s.saveDatos();
    // The music settings write their own values afterwards.
    store.setBool(QStringLiteral("showTensionsInChordSymbols"), false);
    store.setBool(QStringLiteral("includeUnnamedStructures"), false);
    // The load picks up the false values written after the save, so for a shared key the last
    // writer wins.
    s.loadDatos();
    EXPECT_FALSE(s.showTensionsInChordSymbols);
    EXPECT_FALSE(s.includeUnnamedStructures);
}

TEST(QRVGlobalStructuresSettings, ResetPutsTheSharedInstanceBackToItsDefaults)
{
    QRVGlobalStructuresSettings& shared = QRVGlobalStructuresSettings::sharedGStructuresS();
    shared.setIsNoteNamesOn(false);
    shared.structureCollectionSelection = 3;
    shared.showOnlyHexatonic = true;
    shared.saveDatos();
    // The saved id is 4, because turning note names off writes 4, yet reset brings back 1. The
    // reset rebuilds the object in place, so the reference taken before it stays valid.
    QRVGlobalStructuresSettings::resetSharedGStructuresS();
    EXPECT_EQ(&shared, &QRVGlobalStructuresSettings::sharedGStructuresS());
    EXPECT_EQ(shared.tensionDegreeWholeHalf, 1); // the store is not read
    EXPECT_EQ(shared.structureCollectionSelection, 1);
    EXPECT_FALSE(shared.showOnlyHexatonic);
    // The reset instance and a newly constructed one must give equal datix() results.
    EXPECT_EQ(shared.datix(), QRVGlobalStructuresSettings().datix());
}
