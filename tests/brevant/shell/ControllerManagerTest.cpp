/*
 * Tests the master controller manager. It checks the version comparison against
 * lastInstalledVersion in user defaults, the creation, caching and reset of panel screens by ID,
 * and lookup through the QRVInterfaceFiles factory registry. It also covers the delayed swap of
 * the window's root into a navigation controller and how a pending conductor transposition moves
 * the map key. Most tests work through process-wide shared objects, so each one sets the values it
 * checks before acting.
 */
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/shell/QRVInterfaceFiles.h"
#include "Brevant/shell/QRVMasterControllerManager.h"
#include "Brevant/shell/QRVNavigationViewController.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "ShellTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(QRVMasterControllerManager, FirstRunOfANewVersion)
{
    QRVMasterControllerManager manager;
    EXPECT_FALSE(manager.appName.isEmpty());
    // The first check stores appVersion under lastInstalledVersion, so asking again with the same
    // version answers false.
    EXPECT_TRUE(manager.checkIfNewVersion());
    EXPECT_EQ(plat::UserDefaults::standard().stringForKey("lastInstalledVersion"), manager.appVersion);
    EXPECT_FALSE(manager.checkIfNewVersion());

    QRVMasterControllerManager upgraded;
    // A second manager with a different appVersion finds the stored value differs, answers true
    // and stores its own version.
    upgraded.appVersion = "99.1";
    EXPECT_TRUE(upgraded.checkIfNewVersion());
    EXPECT_EQ(upgraded.lastInstalledVersion, "99.1");

    // Nothing stored and the version "0.0": not a new version.
    plat::UserDefaults::standard().removeObject("lastInstalledVersion");
    QRVMasterControllerManager zero;
    zero.appVersion = "0.0";
    EXPECT_FALSE(zero.checkIfNewVersion());
}

TEST(QRVMasterControllerManager, PanelsAreCreatedOnceByIDUntilClosed)
{
    QRVMasterControllerManager manager;
    struct Case {
        int id;
        const char* file;
    };
    // IDs 0, 1 and 3 all give the chord keyboard, and so does ID 42, which has no entry of its
    // own. objectName carries the interface file name the panel was built from.
    for (const Case& c : {Case{0, "QRVChordKeyboardViewController"}, Case{1, "QRVChordKeyboardViewController"},
                          Case{3, "QRVChordKeyboardViewController"}, Case{4, "QRVScaleKayboardViewController"},
                          Case{5, "QRVMapaViewController"}, Case{6, "QRVMultiSlashStaffViewController"},
                          Case{7, "QRVGuitarPanelViewController"}, Case{8, "QRVHistoryStaffViewController"},
                          Case{42, "QRVChordKeyboardViewController"}}) {
        EXPECT_EQ(manager.panelController(c.id)->objectName(), c.file) << c.id;
    }
    plat::Screen* map = manager.panelController(5);
    plat::Screen* history = manager.panelController(8);
    // Panels are cached: asking again returns the same pointer, and IDs 0 and 3 share one chord
    // keyboard instance.
    EXPECT_EQ(manager.panelController(5), map);
    EXPECT_EQ(manager.panelController(0), manager.panelController(3));
    EXPECT_FALSE(manager.openControllerIDs[5]) << "creating a panel does not open it";

    // Every flag is set first, so the loop below shows closeAllPanels clears them all rather than
    // only those already false.
    manager.openControllerIDs.fill(true);
    manager.closeAllPanels();
    for (bool flag : manager.openControllerIDs)
        EXPECT_FALSE(flag);
    // Closing drops the map controller but keeps the history staff. Asking for ID 5 afterwards
    // therefore builds a new map and sets realMapController again, while ID 8 returns the old
    // pointer.
    EXPECT_EQ(manager.realMapController, nullptr);
    EXPECT_EQ(manager.panelController(8), history) << "the history staff survives";
    plat::Screen* freshMap = manager.panelController(5);
    EXPECT_NE(freshMap, nullptr);
    EXPECT_NE(manager.realMapController, nullptr);
}

TEST(QRVMasterControllerManager, RegisteredScreensAreBuiltByTheirFactory)
{
    struct Keyboard : plat::Screen {};
    // Registering a factory under the chord keyboard's file name makes panelController(3) return
    // the test's Keyboard type, so panels are built through this registry.
    QRVInterfaceFiles::registerScreen("QRVChordKeyboardViewController", [] { return new Keyboard; });
    QRVMasterControllerManager manager;
    EXPECT_NE(dynamic_cast<Keyboard*>(manager.panelController(3)), nullptr);
    // Even a fresh manager hands out a master screen, named after the master interface file.
    EXPECT_NE(manager.masterVC(), nullptr);
    EXPECT_EQ(manager.masterVC()->objectName(), "QRVMasterViewController");
}

TEST(QRVMasterControllerManager, RootChangePutsTheMainScreenInANavigationController)
{
    plat::Application app;
    app.finishLaunching();
    auto& manager = QRVMasterControllerManager::sharedManager();
    plat::Screen* oldMain = manager.masterVC();
    // The root change is delayed, so realMasterVC is still null right after the call.
    // QTRY_VERIFY_WITH_TIMEOUT then spins the event loop for up to 5000 ms until the window's root
    // becomes a QRVNavigationViewController.
    manager.showRootAfterDelay(1);
    EXPECT_EQ(manager.realMasterVC, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen()) != nullptr, 5000);
    auto* navigation = qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen());
    // The navigation controller wraps the manager's new realMasterVC, so the screen shown is the
    // one the manager holds.
    EXPECT_EQ(navigation->rootScreen(), QRVMasterControllerManager::sharedManager().realMasterVC.data());
    EXPECT_NE(navigation->rootScreen(), nullptr);
    Q_UNUSED(oldMain);
}

TEST(QRVBlankViewController, LoadingResetsTheSharedManager)
{
    auto& manager = QRVMasterControllerManager::sharedManager();
    manager.openControllerIDs[5] = true;
    // Loading the blank screen's view tears down the shared manager: shared() is null afterwards.
    // sharedManager() then builds a new one whose flag for panel 5 starts cleared.
    QRVBlankViewController blank;
    blank.loadViewIfNeeded();
    EXPECT_EQ(QRVMasterControllerManager::shared(), nullptr);
    EXPECT_FALSE(QRVMasterControllerManager::sharedManager().openControllerIDs[5]);
}

} // namespace

#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVCondutorGlobalSettings.h"
#include "Brevant/slashstaff/QRVSlashStaffViewSettigs.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/audio/InProcessMidiBackEnd.h"

namespace {

// An engine that never reaches a real device.
void quietEngine()
{
    // Set before the conductor is replaced, so whatever audio setup follows sees no driver. The
    // conductor plays into an in-process MIDI back end instead of a device.
    qputenv("BREVANT_AUDIO_DRIVER", "none");
    QRVCondutorGlobalSettings::resetShared();
    QRVConductor::setShared(std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>()));
}

TEST(QRVMasterControllerManager, PendingTranspositionMovesTheMapKeyOnce)
{
    quietEngine();
    struct Case {
        int root;
        qint64 transposition;
        qint64 expected;
    };
    // Each case expects the original key's root to become root plus transposition, wrapped into
    // 0..11. For example, 0 - 1 gives 11, 10 + 5 = 15 gives 3, and 3 - 15 = -12 gives 0. With
    // transposition 0 nothing is written, and the planted root 99 stays.
    for (const Case& c : {Case{0, -1, 11}, Case{0, 2, 2}, Case{10, 5, 3}, Case{3, -15, 0}, Case{5, 0, 99}}) {
        QRVGlobalMusicSettings::sharedGlobalMusicSettings()->gMMs->setRootMod12(c.root);
        auto& key = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().originalMapKeySM;
        key = QRVMapKeySharpsMinor(99, 1, true);
        QRVCondutorGlobalSettings::shared().transposition = c.transposition;
        QRVMasterControllerManager::sharedManager().applyPendingTransposition();
        EXPECT_EQ(key.rootMod12, c.expected) << c.root << " " << c.transposition;
        EXPECT_EQ(key.accID, 1) << "the accidental stays";
        EXPECT_TRUE(key.mapIsInMinor);
        // Applying consumes the transposition by resetting it to 0, so each case starts with
        // nothing pending.
        EXPECT_EQ(QRVCondutorGlobalSettings::shared().transposition, 0);
    }
    QRVConductor::setShared(nullptr);
}

TEST(QRVMasterControllerManager, PendingTranspositionModulatesTheMapKey)
{
    quietEngine();
    // Counts only the argument-free keyDidChange, the notification expected once per applied
    // transposition; the other callbacks are stubs.
    struct Listener : QRVModulationDelegate {
        int changes = 0;
        void keyDidChange() override { ++changes; }
        void keyDidChange(qint64) override {}
        void pivotModulationInserted(const QString&, const QString&) override {}
        void keyDidReturn() override {}
    } listener;
    auto& modulation = QRVModulationMaster::sharedModulationMaster();
    // The delegate is a pointer to this stack object, which is why the listener is removed before
    // the test returns.
    modulation.modulationMapDelegate = &listener;
    auto& mapKey = QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM;
    mapKey = QRVMapKeySharpsMinor(0, 0, false);
    // The original key's spelling: flats, minor.
    auto& original = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().originalMapKeySM;
    original.accID = -1;
    original.mapIsInMinor = true;

    // Nothing pending: the key stays and nobody hears of a change.
    QRVCondutorGlobalSettings::shared().transposition = 0;
    QRVMasterControllerManager::sharedManager().applyPendingTransposition();
    EXPECT_EQ(listener.changes, 0);
    EXPECT_EQ(mapKey.rootMod12, 0);

    // 1 up from C: the map moves to root 1 with the original key's flats and
    // mode (D flat minor), and its listeners hear of it once.
    QRVCondutorGlobalSettings::shared().transposition = 1;
    QRVMasterControllerManager::sharedManager().applyPendingTransposition();
    EXPECT_EQ(mapKey.rootMod12, 1);
    EXPECT_EQ(mapKey.accID, -1);
    EXPECT_TRUE(mapKey.mapIsInMinor);
    EXPECT_EQ(listener.changes, 1);
    // The modulation master records the key it left, root 0, in previousKey.
    ASSERT_TRUE(modulation.previousKey.has_value());
    EXPECT_EQ(modulation.previousKey->rootMod12, 0);
    modulation.removeDelegate(&listener);
    QRVConductor::setShared(nullptr);
}

TEST(QRVMasterControllerManager, PendingTranspositionAppliesOnceWhenAskedTwice)
{
    quietEngine();
    // The first call applies -1 to root 0 and resets the transposition to 0. The second call, with
    // root 4, therefore leaves the key at 11 instead of computing 4 - 1 = 3.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->gMMs->setRootMod12(0);
    QRVCondutorGlobalSettings::shared().transposition = -1;
    auto& manager = QRVMasterControllerManager::sharedManager();
    manager.applyPendingTransposition();
    auto& key = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().originalMapKeySM;
    EXPECT_EQ(key.rootMod12, 11);
    // The input screen is created a second time: nothing more happens.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->gMMs->setRootMod12(4);
    manager.applyPendingTransposition();
    EXPECT_EQ(key.rootMod12, 11);
    QRVConductor::setShared(nullptr);
}

} // namespace
