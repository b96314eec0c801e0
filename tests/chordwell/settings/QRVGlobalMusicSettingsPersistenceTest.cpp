/*
 * Checks how QRVGlobalMusicSettings persists through the UserDefaults store. A first start (no
 * savedVersion in the store) writes every default in firstRunKeys plus the application version.
 * Later starts load the stored options back, with restart() standing for a new run. Other tests
 * cover a version-only store, keys read but never written, the resetting constructor, keys shared
 * with other settings objects, and sound-font paths. Option tables pair keys with member pointers,
 * so one loop sets, saves and compares every stored field.
 */
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "common/FirstStartSettings.h"
#include "common/ScopedEnvironmentVariable.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Settings = QRVGlobalMusicSettings;

plat::UserDefaults& store()
{
    // Every test uses the one process-wide standard store.
    return plat::UserDefaults::standard();
}

// A new start of the program over the same store: every shared instance is
// created again and loads from the store.
std::shared_ptr<Settings> restart()
{
    // Shared instances are dropped first; otherwise sharedGlobalMusicSettings would return the
    // cached object and nothing would be read from the store.
    testenv::FirstStartSettings::dropShared();
    return Settings::sharedGlobalMusicSettings();
}

// Chooses how the first-start test compares a row's stored text with its value.
enum class Kind { Bool, Integer, Double, Text };

struct StoredKey {
    const char* key;
    Kind kind;
    double value; // expected default (Booleans as 0 or 1)
};

// What the first start stores: the spelling settings' seven keys, then the
// music settings' own keys with their defaults.
const StoredKey firstRunKeys[] = {
    {"useKeySignature", Kind::Bool, 1},
    {"isSharps", Kind::Bool, 0},
    {"simpleAccidentals", Kind::Bool, 1},
    {"simpleESharp", Kind::Bool, 1},
    {"showNaturals", Kind::Bool, 0},
    {"useCourtesyAcc", Kind::Bool, 0},
    {"rootMod12", Kind::Integer, 0},
    {"showOfWhatInFunctions", Kind::Bool, 0},
    {"isBerkleeOn", Kind::Bool, 1},
    {"avoid6On7", Kind::Bool, 1},
    {"avoid7On6", Kind::Bool, 1},
    {"avoidRootOn7", Kind::Bool, 1},
    {"avoidTensionsOnDim", Kind::Bool, 1},
    {"avoid13OnMinor", Kind::Bool, 1},
    {"maxVMidi", Kind::Integer, 74},
    {"avoidParallel85", Kind::Bool, 0},
    {"mapIsInMinor", Kind::Bool, 0},
    {"useBassInVoicings", Kind::Bool, 1},
    {"hideFunctionsNotInProgression", Kind::Bool, 0},
    {"isLimitPathViewCountOn", Kind::Bool, 0},
    {"pathViewCount", Kind::Integer, 3},
    {"randomizeVoiceLeading", Kind::Bool, 1},
    {"favorSpreadVoicing", Kind::Bool, 1},
    {"amountOfVoices", Kind::Integer, 5},
    {"randomizeNumberOfVoices", Kind::Bool, 0},
    {"isMovingSprite", Kind::Bool, 1},
    {"isTabsOn", Kind::Bool, 0},
    {"isPairColorsOn", Kind::Bool, 1},
    {"mainCadencesAlpha", Kind::Double, 1.0},
    {"showCadencesIsOn", Kind::Bool, 1},
    {"curMapLevel", Kind::Integer, 1},
    {"showLaunchWindow", Kind::Bool, 1},
    {"showToolTips", Kind::Bool, 1},
    {"easyButtonsAreOn", Kind::Bool, 1},
    {"themeIndex", Kind::Integer, 0},
    {"metronomeIsOn", Kind::Bool, 1},
    {"isCircleFlipped", Kind::Bool, 0},
    {"useTensionsInChordPattern", Kind::Bool, 1},
    {"playChordBeforePatern", Kind::Bool, 1},
    {"showTensionsInChordSymbols", Kind::Bool, 0},
    {"useOnlyStandardKeySignatures", Kind::Bool, 1},
    {"mainCircleStaffIsTreble", Kind::Bool, 1},
    {"patternsIsGrand", Kind::Bool, 0},
    {"realCuantosStavesGrand", Kind::Integer, 4},
    {"realCuantosStavesSingle", Kind::Integer, 5},
    {"userPatternMaxMidi", Kind::Integer, 91},
    {"userPatternMinMidi", Kind::Integer, 36},
    {"patternIsHighRange", Kind::Bool, 1},
    {"patterLimitOctaves", Kind::Integer, 7},
    {"ostinatoReps", Kind::Integer, 4},
    {"isRetrogradeOn", Kind::Bool, 0},
    {"isInversionOn", Kind::Bool, 0},
    {"patternNextKey", Kind::Integer, 0},
    {"patternNextMode", Kind::Integer, 0},
    {"includeApproaches", Kind::Bool, 0},
    {"approachAllNotes", Kind::Bool, 0},
    {"colorApproachStaffNotes", Kind::Bool, 0},
    {"colorStaffRoots", Kind::Bool, 0},
    {"colorFirstInPattern", Kind::Bool, 0},
    {"includeUnnamedStructures", Kind::Bool, 0},
    {"fretCount", Kind::Integer, 12},
    {"realTensionIsOn", Kind::Bool, 0},
    {"realDegreesIsOn", Kind::Bool, 0},
    {"realFunctionalIsOn", Kind::Bool, 0},
    {"samplerOffTimerInSeconds", Kind::Double, 3.5},
    {"savedVersion", Kind::Text, 0},
};

// Every key the store holds, read from its file.
QStringList storedKeys()
{
    store().synchronize();
    // Keys come back in file order; callers sort them or compare them with a single key.
    return QSettings(store().filePath(), QSettings::IniFormat).allKeys();
}

// A resource root whose application bundle holds only the named files; the
// caller points BREVANT_RESOURCES at the root it gives.
QString bundleWith(const QStringList& files)
{
    const QString root = testenv::storageRoot() + QStringLiteral("/bundles");
    // mkpath creates the Brevant folder even when no file is named, so an empty list gives a
    // bundle that exists but holds no sound fonts.
    QDir().mkpath(root + QStringLiteral("/Brevant"));
    for (const QString& name : files) {
        QFile f(root + QStringLiteral("/Brevant/") + name);
        f.open(QIODevice::WriteOnly);
        // The content does not matter here: the tests check only which paths the settings pick.
        f.write("sfbk");
    }
    return root;
}

// Stored options and a non-default value for each: a round trip through the
// store must bring back every one of them.
struct BoolOption {
    const char* key;
    // A pointer to member, so one loop can read or write this field on any instance through
    // (*obj).*field.
    bool Settings::*field;
};
struct IntOption {
    const char* key;
    // Integer options are qint64 fields, matching the counter that the round-trip test assigns.
    qint64 Settings::*field;
};
struct DoubleOption {
    const char* key;
    double Settings::*field;
};

// isSharps, rootMod12, mapIsInMinor and the three display-mode keys are absent here; the
// round-trip test sets and checks them through setters and accessors instead.
const BoolOption storedBools[] = {
    {"showOfWhatInFunctions", &Settings::showOfWhatInFunctions},
    {"showCadencesIsOn", &Settings::showCadencesIsOn},
    {"isBerkleeOn", &Settings::isBerkleeOn},
    {"avoid6On7", &Settings::avoid6On7},
    {"avoid7On6", &Settings::avoid7On6},
    {"avoidRootOn7", &Settings::avoidRootOn7},
    {"avoidTensionsOnDim", &Settings::avoidTensionsOnDim},
    {"avoid13OnMinor", &Settings::avoid13OnMinor},
    {"avoidParallel85", &Settings::avoidParallel85},
    {"useBassInVoicings", &Settings::useBassInVoicings},
    {"hideFunctionsNotInProgression", &Settings::hideFunctionsNotInProgression},
    {"isLimitPathViewCountOn", &Settings::isLimitPathViewCountOn},
    {"randomizeVoiceLeading", &Settings::randomizeVoiceLeading},
    {"favorSpreadVoicing", &Settings::favorSpreadVoicing},
    {"randomizeNumberOfVoices", &Settings::randomizeNumberOfVoices},
    {"isMovingSprite", &Settings::isMovingSprite},
    {"isTabsOn", &Settings::isTabsOn},
    {"isPairColorsOn", &Settings::isPairColorsOn},
    {"showLaunchWindow", &Settings::showLaunchWindow},
    {"showToolTips", &Settings::showToolTips},
    {"easyButtonsAreOn", &Settings::easyButtonsAreOn},
    {"metronomeIsOn", &Settings::metronomeIsOn},
    {"isCircleFlipped", &Settings::isCircleFlipped},
    {"useTensionsInChordPattern", &Settings::useTensionsInChordPattern},
    {"playChordBeforePatern", &Settings::playChordBeforePatern},
    {"showTensionsInChordSymbols", &Settings::showTensionsInChordSymbols},
    {"useOnlyStandardKeySignatures", &Settings::useOnlyStandardKeySignatures},
    {"useKeySignature", &Settings::useKeySignature},
    {"useCourtesyAcc", &Settings::useCourtesyAcc},
    {"mainCircleStaffIsTreble", &Settings::mainCircleStaffIsTreble},
    {"patternsIsGrand", &Settings::patternsIsGrand},
    {"patternIsHighRange", &Settings::patternIsHighRange},
    {"isRetrogradeOn", &Settings::isRetrogradeOn},
    {"isInversionOn", &Settings::isInversionOn},
    {"includeApproaches", &Settings::includeApproaches},
    {"approachAllNotes", &Settings::approachAllNotes},
    {"colorApproachStaffNotes", &Settings::colorApproachStaffNotes},
    {"colorStaffRoots", &Settings::colorStaffRoots},
    {"colorFirstInPattern", &Settings::colorFirstInPattern},
    {"includeUnnamedStructures", &Settings::includeUnnamedStructures},
};

// Each field gets a different value in the round trip, so a field loaded from the wrong key shows
// up as a mismatch.
const IntOption storedIntegers[] = {
    {"maxVMidi", &Settings::maxVMidi},
    {"pathViewCount", &Settings::pathViewCount},
    {"amountOfVoices", &Settings::amountOfVoices},
    {"curMapLevel", &Settings::curMapLevel},
    {"themeIndex", &Settings::themeIndex},
    {"realCuantosStavesGrand", &Settings::realCuantosStavesGrand},
    {"realCuantosStavesSingle", &Settings::realCuantosStavesSingle},
    {"userPatternMaxMidi", &Settings::userPatternMaxMidi},
    {"userPatternMinMidi", &Settings::userPatternMinMidi},
    {"patterLimitOctaves", &Settings::patterLimitOctaves},
    {"ostinatoReps", &Settings::ostinatoReps},
    {"patternNextKey", &Settings::patternNextKey},
    {"patternNextMode", &Settings::patternNextMode},
    {"fretCount", &Settings::fretCount},
};

const DoubleOption storedDoubles[] = {
    {"mainCadencesAlpha", &Settings::mainCadencesAlpha},
    {"samplerOffTimerInSeconds", &Settings::samplerOffTimerInSeconds},
};

} // namespace

TEST(QRVGlobalMusicSettingsPersistence, FirstStartStoresEveryDefaultWithTheVersion)
{
    const testenv::FirstStartSettings firstStart;
    // The store starts without savedVersion, the case in which creating the settings writes all
    // defaults; the version-only store below writes nothing.
    ASSERT_FALSE(store().contains("savedVersion"));
    auto gms = Settings::sharedGlobalMusicSettings();

    for (const StoredKey& row : firstRunKeys) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(store().contains(row.key));
        // The stored text shows the type each key is written as: a Boolean
        // as "true"/"false", an integer in decimal digits.
        const QString raw = store().stringForKey(row.key);
        switch (row.kind) {
        case Kind::Bool:
            EXPECT_EQ(raw, row.value != 0 ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case Kind::Integer:
            EXPECT_EQ(raw, QString::number(qint64(row.value)));
            break;
        case Kind::Double:
            // Doubles are compared as numbers, not as text.
            EXPECT_DOUBLE_EQ(store().doubleForKey(row.key), row.value);
            break;
        case Kind::Text:
            // For text rows only presence is checked; savedVersion's value is compared with the
            // application version below.
            break;
        }
    }
    EXPECT_EQ(store().stringForKey("savedVersion"), plat::Bundle::applicationVersion());
    // Guards against both sides of the comparison above being empty.
    EXPECT_FALSE(plat::Bundle::applicationVersion().isEmpty());
    // The loaded object also holds the version it stored.
    EXPECT_EQ(gms->thisVersionCountOfBRV, plat::Bundle::applicationVersion());

    // Nothing else is written: not the read-only keys, not the in-memory ones.
    QStringList expected;
    for (const StoredKey& row : firstRunKeys)
        expected << QString::fromLatin1(row.key);
    QStringList actual = storedKeys();
    // Both lists are sorted, so the check is on the set of keys; any extra or missing key fails
    // it.
    expected.sort();
    actual.sort();
    EXPECT_EQ(actual, expected);
}

TEST(QRVGlobalMusicSettingsPersistence, SecondStartLoadsEveryStoredOptionBack)
{
    const testenv::FirstStartSettings firstStart;
    auto first = Settings::sharedGlobalMusicSettings();
    // Give every stored option a value that differs from its default.
    for (const BoolOption& o : storedBools)
        (*first).*o.field = !((*first).*o.field);
    // Counting from 100 gives every integer field its own value, above each default in
    // firstRunKeys.
    qint64 n = 100;
    for (const IntOption& o : storedIntegers)
        (*first).*o.field = n++;
    first->mainCadencesAlpha = 0.35;
    first->samplerOffTimerInSeconds = 1.25;
    // Turning degrees on also clears the other two display modes, as checked after the restart.
    first->setIsDegreesOn(true);
    first->setMapIsInMinor(true);
    // The root is written before the flag: from C, a black-key root is spelled flat, and
    // setIsSharps then switches it to sharp. In the other order, the flag would land on the
    // natural root C and change nothing.
    first->setRootMod12(6);
    first->setIsSharps(true); // F sharp minor
    // In-memory options are not carried to the next start.
    first->isJazzOn = false;
    first->spritesAlpha = 0.1;
    first->ignoreOriginalKeyWhenLoading = true;
    // One save writes both the spelling settings' keys and this object's own keys.
    first->saveDatos();

    auto second = restart();
    // A different object, so every value below must have come from the store.
    ASSERT_NE(second.get(), first.get());
    // Reset so that the loop replays the sequence the fields were given.
    n = 100;
    for (const BoolOption& o : storedBools) {
        SCOPED_TRACE(o.key);
        EXPECT_EQ((*second).*o.field, (*first).*o.field);
    }
    for (const IntOption& o : storedIntegers) {
        SCOPED_TRACE(o.key);
        EXPECT_EQ((*second).*o.field, n++);
    }
    for (const DoubleOption& o : storedDoubles) {
        SCOPED_TRACE(o.key);
        EXPECT_DOUBLE_EQ((*second).*o.field, (*first).*o.field);
    }
    EXPECT_TRUE(second->isDegreesOn());
    EXPECT_FALSE(second->isTensionsOn());
    EXPECT_FALSE(second->isFuntionalOn());
    // The key: root, minor flag and (thanks to the second load of the
    // spelling settings) the sharp spelling of the black-key root.
    EXPECT_EQ(second->rootMod12(), 6);
    EXPECT_TRUE(second->mapIsInMinor());
    EXPECT_EQ(second->rootAccID(), 1);
    // Minor keys are named in lower case, so F sharp minor is "f#".
    EXPECT_EQ(second->mapKeyLSAcc(), QStringLiteral("f#"));

    // In-memory fields come back at their defaults: true, 0.7 and false.
    EXPECT_TRUE(second->isJazzOn);
    EXPECT_DOUBLE_EQ(second->spritesAlpha, 0.7);
    EXPECT_FALSE(second->ignoreOriginalKeyWhenLoading);
}

TEST(QRVGlobalMusicSettingsPersistence, StartWithDefaultsOnlyReloadsTheSameValues)
{
    const testenv::FirstStartSettings firstStart;
    auto first = Settings::sharedGlobalMusicSettings();
    // No save in between, so the stored first-start defaults alone must reload to equal values.
    auto second = restart();
    for (const BoolOption& o : storedBools) {
        SCOPED_TRACE(o.key);
        EXPECT_EQ((*second).*o.field, (*first).*o.field);
    }
    for (const IntOption& o : storedIntegers) {
        SCOPED_TRACE(o.key);
        EXPECT_EQ((*second).*o.field, (*first).*o.field);
    }
    for (const DoubleOption& o : storedDoubles)
        EXPECT_DOUBLE_EQ((*second).*o.field, (*first).*o.field);
    EXPECT_EQ(second->rootMod12(), 0);
    EXPECT_FALSE(second->mapIsInMinor());
    // fretCount keeps its default 12 here, unlike the version-only store below, where it is read
    // as 0.
    EXPECT_EQ(second->fretCount, 12);
}

TEST(QRVGlobalMusicSettingsPersistence, StoreWithOnlyTheVersionZeroesTheLastTenKeys)
{
    const testenv::FirstStartSettings firstStart;
    // With savedVersion present, the start is not a first start, so no defaults are written and
    // savedVersion stays the only key.
    store().setString("savedVersion", "0.0.1");
    auto gms = Settings::sharedGlobalMusicSettings();

    // The ten keys read without a presence test.
    EXPECT_FALSE(gms->includeApproaches);
    EXPECT_FALSE(gms->colorStaffRoots);
    EXPECT_FALSE(gms->includeUnnamedStructures);
    // The absent key reads as 0, replacing the default 12.
    EXPECT_EQ(gms->fretCount, 0);
    EXPECT_FALSE(gms->isTensionsOn());
    // The others keep their defaults.
    EXPECT_TRUE(gms->showLaunchWindow);
    EXPECT_TRUE(gms->metronomeIsOn);
    EXPECT_TRUE(gms->useTensionsInChordPattern);
    EXPECT_EQ(gms->maxVMidi, 74);
    // maxRecentPatternCount and transposition are not in firstRunKeys; their defaults are 4 and 0.
    EXPECT_EQ(gms->maxRecentPatternCount, 4);
    EXPECT_EQ(gms->transposition, 0);
    EXPECT_DOUBLE_EQ(gms->samplerOffTimerInSeconds, 3.5);
    // Loading writes nothing.
    EXPECT_EQ(storedKeys(), QStringList{"savedVersion"});
}

TEST(QRVGlobalMusicSettingsPersistence, ReadOnlyKeysAreLoadedButNeverWritten)
{
    const testenv::FirstStartSettings firstStart;
    store().setString("savedVersion", "0.0.1");
    // Neither key is written at first start, yet a value already in the store is loaded.
    store().setInteger("maxRecentPatternCount", 9);
    store().setInteger("transposition", -3);
    auto gms = Settings::sharedGlobalMusicSettings();
    EXPECT_EQ(gms->maxRecentPatternCount, 9);
    EXPECT_EQ(gms->transposition, -3);

    // Removed so that the save below would show if it wrote these keys; transposition is changed
    // first, so even a changed value is shown not to be written.
    store().removeObject("maxRecentPatternCount");
    store().removeObject("transposition");
    gms->transposition = 5;
    gms->saveDatos();
    EXPECT_FALSE(store().contains("maxRecentPatternCount"));
    EXPECT_FALSE(store().contains("transposition"));
}

TEST(QRVGlobalMusicSettingsPersistence, ResetInitialiserAlwaysStoresTheDefaults)
{
    const testenv::FirstStartSettings firstStart;
    auto shared = Settings::sharedGlobalMusicSettings();
    shared->maxVMidi = 80;
    shared->saveDatos();
    // Both copies of useKeySignature are set false, so the true stored below can only be the
    // resetting object's own default.
    shared->gMMs->useKeySignature = false;
    shared->useKeySignature = false;

    // Constructed with true, this object writes its defaults over whatever the store holds, apart
    // from the shared instance.
    Settings reset(true);
    EXPECT_NE(&reset, shared.get());
    EXPECT_EQ(store().integerForKey("maxVMidi"), 74);
    // Its own default wins over the spelling settings' current value.
    EXPECT_TRUE(store().boolForKey("useKeySignature"));
    // The shared instance's field is untouched; only the store changed.
    EXPECT_EQ(shared->maxVMidi, 80);
}

// Keys shared with other settings objects: each object writes its own field,
// and the value that stays is the last one written.
TEST(QRVGlobalMusicSettingsPersistence, SharedKeysKeepTheLastWrittenValue)
{
    const testenv::FirstStartSettings firstStart;
    auto gms = Settings::sharedGlobalMusicSettings();

    // Another object (the staff settings) writes first; this object's save
    // then overwrites it.
    store().setBool("colorStaffRoots", true);
    gms->colorStaffRoots = false;
    gms->saveDatos();
    EXPECT_FALSE(store().boolForKey("colorStaffRoots"));

    // The rhythm settings keep their own metronome switch under the same key.
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    gms->metronomeIsOn = true;
    rhythm.metronomeIsOn = false;
    gms->saveDatos();
    EXPECT_TRUE(store().boolForKey("metronomeIsOn"));
    rhythm.saveDatos();
    // The rhythm save ran last, so its value is what the store now holds.
    EXPECT_FALSE(store().boolForKey("metronomeIsOn"));
    EXPECT_TRUE(gms->metronomeIsOn); // each object keeps its own field

    // The next start reads the value written last, in both objects.
    auto next = restart();
    QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
    // The new instance loads false, the value the rhythm save stored last.
    EXPECT_FALSE(next->metronomeIsOn);
    EXPECT_FALSE(rhythm.metronomeIsOn);
    next->metronomeIsOn = true;
    next->saveDatos();
    // loadDatos rereads the store, so the rhythm object picks up the true that next just saved.
    rhythm.loadDatos();
    EXPECT_TRUE(rhythm.metronomeIsOn);

    // The spelling settings write "useKeySignature" and "useCourtesyAcc"
    // first; this object's own fields are written after them.
    next->gMMs->useKeySignature = false;
    next->gMMs->useCourtesyAcc = true;
    next->useKeySignature = true;
    next->useCourtesyAcc = false;
    next->useOnlyStandardKeySignatures = false;
    next->saveDatos();
    // The stored values are this object's own, not the opposite ones just set in gMMs.
    EXPECT_TRUE(store().boolForKey("useKeySignature"));
    EXPECT_FALSE(store().boolForKey("useCourtesyAcc"));

    // Both objects read them back; "useOnlyStandardKeySignatures", written
    // only here, reaches the spelling settings too.
    auto third = restart();
    // On load, the spelling settings read the values this object wrote last.
    EXPECT_TRUE(third->gMMs->useKeySignature);
    EXPECT_FALSE(third->gMMs->useCourtesyAcc);
    EXPECT_FALSE(third->gMMs->useOnlyStandardKeySignatures);
    EXPECT_FALSE(third->useOnlyStandardKeySignatures);
}

TEST(QRVGlobalMusicSettingsPersistence, SoundFontLocationsPointIntoTheApplicationBundle)
{
    const testenv::FirstStartSettings firstStart;
    // The two sound-font files are the only files in the bundle.
    const QString root = bundleWith({"pianobassdrumsnew.sf2", "piano.sf2"});
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", root.toUtf8());
    const QString folder = root + QStringLiteral("/Brevant/");
    auto gms = Settings::sharedGlobalMusicSettings();
    ASSERT_TRUE(gms->pianoBank.has_value());
    ASSERT_TRUE(gms->pianoBassDrumsBank.has_value());
    // Paths are compared after cleanPath, which removes duplicate separators and dot segments, so
    // only the location matters.
    EXPECT_EQ(QDir::cleanPath(*gms->pianoBank), QDir::cleanPath(folder + "pianobassdrumsnew.sf2"));
    // For the shared instance, both banks point at pianobassdrumsnew.sf2.
    EXPECT_EQ(*gms->pianoBassDrumsBank, *gms->pianoBank);

    Settings reset(true);
    ASSERT_TRUE(reset.pianoBank.has_value());
    // The resetting constructor picks piano.sf2 for pianoBank but gives the same drums bank as the
    // shared instance.
    EXPECT_EQ(QDir::cleanPath(*reset.pianoBank), QDir::cleanPath(folder + "piano.sf2"));
    EXPECT_EQ(reset.pianoBassDrumsBank, gms->pianoBassDrumsBank);
}

TEST(QRVGlobalMusicSettingsPersistence, LoadsWithoutTheSoundFontBank)
{
    const testenv::FirstStartSettings firstStart;
    // An empty bundle, so no sound-font file exists.
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", bundleWith({}).toUtf8());
    auto first = Settings::sharedGlobalMusicSettings();
    EXPECT_FALSE(first->pianoBank.has_value());
    EXPECT_FALSE(first->pianoBassDrumsBank.has_value());
    // Missing banks do not stop the first start from storing its defaults.
    EXPECT_TRUE(store().contains("savedVersion"));

    first->curMapLevel = 7;
    first->saveDatos();
    auto second = restart();
    EXPECT_FALSE(second->pianoBank.has_value());
    // The other stored options still round-trip without the banks.
    EXPECT_EQ(second->curMapLevel, 7);
}
