/*
 * These tests drive a QRVModulationMaster built over a map fixture, with four RecordingListener
 * delegates and the return-button callback all writing into one shared log. The checks then
 * compare the order of the logged messages and read three shared values: the global current key,
 * the master's previousKey and the staff settings' recalc flag. Each method under test (changing
 * the key, changing it while playing, inserting a pivot and returning) has its own expected order
 * and its own set of listeners. SetUp resets the global key and the recalc flag because they live
 * in shared singletons that outlive each test.
 */
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Writes every message it gets, with its own name, into one shared log.
class RecordingListener : public QRVModulationDelegate {
public:
    // The log is held by reference, so it must outlive the listener; the fixture declares its log
    // before the four listeners, and members are constructed in declaration order, so the list
    // exists when they bind to it.
    RecordingListener(QString name, QStringList& log)
        : name(std::move(name))
        , log(log)
    {
    }
    void keyDidChange() override { log << name + QStringLiteral(".keyDidChange"); }
    // The interval id is written into the entry, so the tests can tell a change made while playing
    // from a plain change, which goes through the overload without an argument.
    void keyDidChange(qint64 intervalID) override { log << name + QStringLiteral(".keyDidChange(%1)").arg(intervalID); }
    void pivotModulationInserted(const QString& rootName, const QString& chordType) override
    {
        log << name + QStringLiteral(".pivot(%1,%2)").arg(rootName, chordType);
    }
    void keyDidReturn() override { log << name + QStringLiteral(".keyDidReturn"); }

private:
    QString name;
    QStringList& log;
};

class Modulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called only for its side effect, so that the shared catalogue exists before the map
        // fixture is read.
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/edge-map.xml"));
        master = std::make_unique<QRVModulationMaster>(map);
        master->modulationMapKeyboardDelegate = &keyboard;
        master->modulationMapDelegate = &mapView;
        master->modulationStaffDelegate = &staff;
        master->modulationPlayalongKeyboardDelegate = &playalong;
        // The button callback writes into the same log as the delegates, so the tests also check
        // where "button shown" or "button hidden" falls relative to the delegate messages.
        master->modulationButtonVisibility = [this](bool shown) { log << (shown ? "button shown" : "button hidden"); };
        // The current key is a global setting that survives between tests, so each test starts
        // from C major, the key that cMajor and previousKey are compared against.
        QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = cMajor;
        // Cleared so that a test can see whether the call under test set the flag.
        QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().needsToRecalcFormBeforePlaying = false;
    }

    static QRVMapKeySharpsMinor currentKey() { return QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM; }

    const QRVMapKeySharpsMinor cMajor{0, 0, false};
    const QRVMapKeySharpsMinor dMinor{2, 0, true};
    QStringList log;
    RecordingListener keyboard{QStringLiteral("keyboard"), log};
    RecordingListener mapView{QStringLiteral("map"), log};
    RecordingListener staff{QStringLiteral("staff"), log};
    RecordingListener playalong{QStringLiteral("playalong"), log};
    std::shared_ptr<QRVMapaDataMaster> map;
    std::unique_ptr<QRVModulationMaster> master;
};

// A plain key change tells the staff first, then the playalong, the keyboard and the map, and it
// keeps the old key as previousKey.
TEST_F(Modulation, ChangingTheKeyTellsTheFourListenersInOrderAndMarksTheForm)
{
    master->changeMapKey(dMinor);
    EXPECT_EQ(
        log,
        QStringList({"staff.keyDidChange", "playalong.keyDidChange", "keyboard.keyDidChange", "map.keyDidChange"}));
    EXPECT_TRUE(currentKey().isEqual(dMinor));
    ASSERT_TRUE(master->previousKey.has_value());
    EXPECT_TRUE(master->previousKey->isEqual(cMajor));
    EXPECT_TRUE(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().needsToRecalcFormBeforePlaying);
}

// When the new key equals the current one, nothing is logged, previousKey stays empty and the
// recalc flag stays false.
TEST_F(Modulation, TheSameKeyChangesNothing)
{
    master->changeMapKey(cMajor);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(master->previousKey.has_value());
    EXPECT_FALSE(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().needsToRecalcFormBeforePlaying);
}

TEST_F(Modulation, KeysDifferingOnlyInSpellingOrModeAreDifferent)
{
    EXPECT_TRUE(master->isDifferentKey(QRVMapKeySharpsMinor(6, 1, false)));
    master->changeMapKey(QRVMapKeySharpsMinor(6, 1, false));
    // After the change to (6, 1, false), each of these two keys differs from the stored key in
    // only one field, and each counts as different.
    EXPECT_TRUE(master->isDifferentKey(QRVMapKeySharpsMinor(6, -1, false)));
    EXPECT_TRUE(master->isDifferentKey(QRVMapKeySharpsMinor(6, 1, true)));
    EXPECT_FALSE(master->isDifferentKey(QRVMapKeySharpsMinor(6, 1, false)));
}

// A change while playing uses the overload with the interval id and reaches only three listeners:
// the staff is not told, and the recalc flag stays false.
TEST_F(Modulation, PlayingThroughAKeyChangeSkipsTheStaffAndTheForm)
{
    master->changeKeyWhilePlaying(dMinor, 5, false);
    EXPECT_EQ(log, QStringList({"playalong.keyDidChange(5)", "keyboard.keyDidChange(5)", "map.keyDidChange(5)"}));
    EXPECT_FALSE(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().needsToRecalcFormBeforePlaying);
}

TEST_F(Modulation, AForcedChangeToTheSameKeyStillStoresThePreviousKeyAndTells)
{
    // Without the force flag, the same key is a no-op; with it, the message is sent and C major is
    // stored as previousKey.
    master->changeKeyWhilePlaying(cMajor, 2, false);
    EXPECT_TRUE(log.isEmpty());
    master->changeKeyWhilePlaying(cMajor, 2, true);
    EXPECT_EQ(log, QStringList({"playalong.keyDidChange(2)", "keyboard.keyDidChange(2)", "map.keyDidChange(2)"}));
    ASSERT_TRUE(master->previousKey.has_value());
    EXPECT_TRUE(master->previousKey->isEqual(cMajor));
}

// A pivot sends plain key changes to the playalong and the keyboard first, then the pivot with its
// root and chord type to the map and the staff, and only then shows the button.
TEST_F(Modulation, PivotModulationTellsInItsOrderAndShowsTheReturnButton)
{
    master->insertPivotModulation(dMinor, QStringLiteral("E"), QStringLiteral("m7"));
    EXPECT_EQ(log,
              QStringList({"playalong.keyDidChange", "keyboard.keyDidChange", "map.pivot(E,m7)", "staff.pivot(E,m7)",
                           "button shown"}));
}

TEST_F(Modulation, PivotIntoTheCurrentKeyChangesNothingAndShowsNoButton)
{
    master->insertPivotModulation(cMajor, QStringLiteral("E"), QStringLiteral("m7"));
    EXPECT_TRUE(log.isEmpty());
}

// Even with no earlier change, a return tells all four listeners and hides the button, while the
// key stays C major.
TEST_F(Modulation, ReturnBeforeAnyChangeTellsAllFourAndKeepsTheKey)
{
    master->returnToPreviousKey();
    EXPECT_EQ(log,
              QStringList({"staff.keyDidReturn", "playalong.keyDidChange", "keyboard.keyDidChange", "map.keyDidReturn",
                           "button hidden"}));
    EXPECT_TRUE(currentKey().isEqual(cMajor));
}

// Trace: C major to D minor, then a return goes back to C major. The change to (7, 0, false)
// stores C major again, and the first return goes there. The second return finds C major still
// stored, so the key stays C major and previousKey keeps C major.
TEST_F(Modulation, ThePreviousKeyIsNeverClearedSoASecondReturnGoesThereAgain)
{
    master->changeMapKey(dMinor);
    master->returnToPreviousKey();
    EXPECT_TRUE(currentKey().isEqual(cMajor));
    master->changeMapKey(QRVMapKeySharpsMinor(7, 0, false)); // previous: C major
    master->returnToPreviousKey();
    master->returnToPreviousKey();
    EXPECT_TRUE(currentKey().isEqual(cMajor));
    ASSERT_TRUE(master->previousKey.has_value());
    EXPECT_TRUE(master->previousKey->isEqual(cMajor));
}

TEST_F(Modulation, AListenerThatLeavesIsNoLongerTold)
{
    master->removeDelegate(&mapView);
    master->changeMapKey(dMinor);
    EXPECT_FALSE(log.contains("map.keyDidChange"));
    // With the map listener removed, only the staff, playalong and keyboard entries remain.
    EXPECT_EQ(log.size(), 3);
}

TEST_F(Modulation, PivotSearchCountsEveryPairOfEveryMatchingFunction)
{
    // A map with two functions on the tonic (2 and 4): a chord both offer
    // counts twice; pairs count whether included or not.
    map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/cadence-map.xml"));
    master = std::make_unique<QRVModulationMaster>(map);
    auto& functions = map->simpleFunctionsArray;
    ASSERT_EQ(functions.size(), 5u);
    ASSERT_EQ(functions[2]->rootName(0, 0, false), "C");
    ASSERT_EQ(functions[4]->rootName(0, 0, false), "C");
    for (auto& function : functions)
        function->storedFunction->removeAllPairs();
    functions[2]->storedFunction->addPair(1, 77, true, true);   // 7
    functions[2]->storedFunction->addPair(2, 69, false, false); // m7, not included
    // The chord symbol text is read back from the stored pair instead of being written as a
    // literal, so the search is matched against whatever spelling the map gives these pairs.
    const QString seventh = functions[2]->storedFunction->pairs[0].pair().chordSymbolNormalText;
    const QString minorSeventh = functions[2]->storedFunction->pairs[1].pair().chordSymbolNormalText;
    // Only function 2 offers pairs on C at this point. The included 7 pair counts once, and so
    // does the m7 pair that is not included. A D root finds nothing.
    EXPECT_EQ(master->findPivotFunction(QStringLiteral("C"), seventh, cMajor), 1);
    EXPECT_EQ(master->findPivotFunction(QStringLiteral("C"), minorSeventh, cMajor), 1);
    EXPECT_EQ(master->findPivotFunction(QStringLiteral("D"), seventh, cMajor), 0);
    EXPECT_EQ(master->findPivotFunction(QString(), QStringLiteral("anything"), cMajor), 1);
    functions[4]->storedFunction->addPair(1, 77, true, true);
    // Function 4 also has root C, so the same 7 pair added there raises the count to 2.
    EXPECT_EQ(master->findPivotFunction(QStringLiteral("C"), seventh, cMajor), 2);
    // An empty map offers nothing.
    QRVModulationMaster empty(QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/missing.xml")));
    // The missing fixture gives a map with no functions, so the search returns 0.
    EXPECT_EQ(empty.findPivotFunction(QStringLiteral("C"), seventh, cMajor), 0);
}

TEST_F(Modulation, PivotSearchFindsASharpNameForAFlatSpelledRoot)
{
    auto& functions = map->simpleFunctionsArray;
    functions[0]->storedFunction->removeAllPairs();
    functions[0]->storedFunction->addPair(1, 77, true, true);
    const QString seventh = functions[0]->storedFunction->pairs[0].pair().chordSymbolNormalText;
    const QRVMapKeySharpsMinor gFlat(6, -1, false);
    ASSERT_EQ(functions[0]->rootName(6, -1, false), "Gb");
    const auto spellings = QRVMusicMaster::sharedMusicMaster()->enharmonics(QStringLiteral("Gb"));
    ASSERT_NE(std::find(spellings.begin(), spellings.end(), QStringLiteral("F#")), spellings.end());
    // The root is spelled Gb in this key, and the search is given F#; the assertion on the
    // enharmonics above makes sure that F# is one of Gb's spellings, which is the only way the
    // search can match.
    EXPECT_GE(master->findPivotFunction(QStringLiteral("F#"), seventh, gFlat), 1);
    // The key's mode plays no part.
    EXPECT_EQ(master->findPivotFunction(QStringLiteral("F#"), seventh, QRVMapKeySharpsMinor(6, -1, true)),
              master->findPivotFunction(QStringLiteral("F#"), seventh, gFlat));
}

} // namespace
