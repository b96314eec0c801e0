/*
 * Tests for the master controller manager that runs the shell's screens. Each test starts from a
 * FreshProgramState and covers one area: the version check against the stored defaults, panels
 * that are built once per ID and cached until closeAllPanels, which screens are freed when a
 * manager goes, the delayed hand-over that puts the main screen under a navigation controller, the
 * shared manager's lifetime across applications and the access interface that screens use to reach
 * it. The tests after the second namespace check how applyPendingTransposition folds the
 * conductor's pending transposition into the map key.
 */
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Brevant/shell/ui/QRVAdjustableHorizontalSplitViewController.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/shell/ui/QRVNavigationViewController.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "FreshProgramState.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainWindow.h"
#include "ShellTestSupport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(QRVMasterControllerManager, FirstRunOfANewVersion)
{
    const shelltest::FreshProgramState fresh;
    QRVMasterControllerManager manager;
    EXPECT_FALSE(manager.appName.isEmpty());
    // The first check finds nothing stored, so it reports a new version and stores appVersion
    // under "lastInstalledVersion". The second check then finds its own version already stored and
    // reports false.
    EXPECT_TRUE(manager.checkIfNewVersion());
    EXPECT_EQ(plat::UserDefaults::standard().stringForKey("lastInstalledVersion"), manager.appVersion);
    EXPECT_FALSE(manager.checkIfNewVersion());

    // A second manager with a different appVersion sees a stored value that differs from its own,
    // so it counts as new and records "99.1" in lastInstalledVersion.
    QRVMasterControllerManager upgraded;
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
    const shelltest::FreshProgramState fresh;
    QRVMasterControllerManager manager;
    struct Case {
        int id;
        const char* file;
    };
    // IDs 0, 1, 3 and the unlisted 42 all give the chord keyboard screen, so any ID without its
    // own case falls back to it. The ID is streamed into the failure message to show which case
    // failed.
    for (const Case& c : {Case{0, "QRVChordKeyboardViewController"}, Case{1, "QRVChordKeyboardViewController"},
                          Case{3, "QRVChordKeyboardViewController"}, Case{4, "QRVScaleKayboardViewController"},
                          Case{5, "QRVMapaViewController"}, Case{6, "QRVMultiSlashStaffViewController"},
                          Case{7, "QRVGuitarPanelViewController"}, Case{8, "QRVHistoryStaffViewController"},
                          Case{42, "QRVChordKeyboardViewController"}}) {
        EXPECT_EQ(manager.panelController(c.id)->objectName(), c.file) << c.id;
    }
    plat::Screen* map = manager.panelController(5);
    plat::Screen* history = manager.panelController(8);
    // Asking again returns the cached instance. IDs 0 and 3 even share one instance, not just one
    // screen type.
    EXPECT_EQ(manager.panelController(5), map);
    EXPECT_EQ(manager.panelController(0), manager.panelController(3));
    EXPECT_FALSE(manager.openControllerIDs[5]) << "creating a panel does not open it";

    // Every flag is set first so that the loop below proves closeAllPanels clears all of them, not
    // just the ones that were already false.
    manager.openControllerIDs.fill(true);
    manager.closeAllPanels();
    for (bool flag : manager.openControllerIDs)
        EXPECT_FALSE(flag);
    EXPECT_EQ(manager.realMapController, nullptr);
    // Closing drops the map controller but keeps panel 8's instance. The next request for 5 builds
    // a new map and stores it back in realMapController.
    EXPECT_EQ(manager.panelController(8), history) << "the history staff survives";
    plat::Screen* freshMap = manager.panelController(5);
    EXPECT_NE(freshMap, nullptr);
    EXPECT_NE(manager.realMapController, nullptr);
}

// The screens a manager made stayed alive after it went when nothing showed
// them: nobody else held them, and they were never freed.
TEST(QRVMasterControllerManager, RegressionScreensNothingShowsOutlivedTheirManager)
{
    const shelltest::FreshProgramState fresh;
    QRVScreenRegistry::registerScreens();
    QWidget holder;
    struct Made {
        int id;
        bool shown;
        QPointer<plat::Screen> screen;
    };
    // Panels 6 and 8 are taken over by holder, which stands for something that shows them. Panels
    // 5 and 7 stay owned by the manager only. The QPointers become null when their objects are
    // deleted, and that is what the checks read.
    std::vector<Made> made{{5, false, {}}, {6, true, {}}, {7, false, {}}, {8, true, {}}};
    QPointer<plat::Screen> main;
    // What the main screen makes with itself and puts into itself only when
    // it first appears.
    std::vector<QPointer<QWidget>> mainParts;
    {
        QRVMasterControllerManager manager;
        for (Made& m : made) {
            m.screen = manager.panelController(m.id);
            if (m.shown)
                m.screen->setParent(&holder);
        }
        auto* mainScreen = qobject_cast<QRVMasterViewController*>(manager.masterVC());
        ASSERT_NE(mainScreen, nullptr);
        main = mainScreen;
        // The main screen's child widgets are recorded separately because the main screen is never
        // shown, and each of these parts must be freed with it.
        mainParts = {mainScreen->playButton.data(),        mainScreen->helpTipButton.data(),
                     mainScreen->editButton.data(),        mainScreen->modulationButton.data(),
                     mainScreen->inversionsPanelVC.data(), mainScreen->splitController.data()};
    }
    for (const Made& m : made)
        EXPECT_EQ(m.screen.isNull(), !m.shown) << "panel " << m.id << (m.shown ? " shown" : " loose");
    EXPECT_TRUE(main.isNull()) << "the main screen nothing showed";
    for (size_t i = 0; i < mainParts.size(); ++i)
        EXPECT_TRUE(mainParts[i].isNull()) << "part " << i << " of the main screen that never appeared";
}

TEST(QRVMasterControllerManager, RegisteredScreensAreBuiltByTheirFactory)
{
    const shelltest::FreshProgramState fresh;
    struct Keyboard : plat::Screen { };
    // Registering a factory under a screen's name replaces the default build. Panel 3 therefore
    // comes back as the local Keyboard type, while the main screen, which has no factory here,
    // still gets its usual object name.
    QRVInterfaceFiles::registerScreen("QRVChordKeyboardViewController", [] { return new Keyboard; });
    QRVMasterControllerManager manager;
    EXPECT_NE(dynamic_cast<Keyboard*>(manager.panelController(3)), nullptr);
    EXPECT_NE(manager.masterVC(), nullptr);
    EXPECT_EQ(manager.masterVC()->objectName(), "QRVMasterViewController");
}

TEST(QRVMasterControllerManager, RootChangePutsTheMainScreenInANavigationController)
{
    const shelltest::FreshProgramState fresh;
    plat::Application app;
    app.finishLaunching();
    auto& manager = QRVMasterControllerManager::sharedManager();
    plat::Screen* oldMain = manager.masterVC();
    // The request returns at once: realMasterVC is still null, and QTRY polls the event loop for
    // up to 5000 ms until the window's root becomes a navigation controller.
    manager.showRootAfterDelay(1);
    EXPECT_EQ(manager.realMasterVC, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen()) != nullptr, 5000);
    auto* navigation = qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen());
    // The navigation controller's root must be the very main screen the manager kept, not a second
    // instance built for it.
    EXPECT_EQ(navigation->rootScreen(), QRVMasterControllerManager::sharedManager().realMasterVC.data());
    EXPECT_NE(navigation->rootScreen(), nullptr);
    Q_UNUSED(oldMain);
}

// The half second before the main screen is shown is a wait: the main screen
// and the map and lead-sheet panels it shows first are made and loaded in it,
// and the screen shown at the end of it is the one made.
TEST(QRVMasterControllerManager, TheMainScreenIsMadeWhileTheHandOverWaits)
{
    const shelltest::FreshProgramState fresh;
    plat::Application app;
    app.finishLaunching();
    auto& manager = QRVMasterControllerManager::sharedManager();
    plat::Screen* splash = app.window()->rootScreen();
    manager.showRootAfterDelay(1);
    QElapsedTimer clock;
    // The clock starts after the request, so 450 ms below measures the wait itself and leaves some
    // room for timer slack under a half second.
    clock.start();
    // realMasterVC appears while the wait is still running, and its view and the views of panels 5
    // and 6 are already loaded at that point.
    QTRY_VERIFY_WITH_TIMEOUT(manager.realMasterVC != nullptr, 5000);
    const QPointer<plat::Screen> made = manager.realMasterVC.data();
    EXPECT_TRUE(made->isViewLoaded());
    for (int panel : {5, 6}) {
        ASSERT_NE(manager.createdPanel(panel), nullptr) << panel;
        EXPECT_TRUE(manager.createdPanel(panel)->isViewLoaded()) << panel;
    }
    // Made while the splash screen still shows (without the wait's work it
    // is made only when it is shown).
    EXPECT_EQ(app.window()->rootScreen(), splash);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen()) != nullptr, 5000);
    EXPECT_GE(clock.elapsed(), 450);
    auto* navigation = qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen());
    EXPECT_EQ(navigation->rootScreen(), made.data());
}

// The manager outlived the application it was made for and then changed the
// root of a window that no longer existed.
TEST(QRVMasterControllerManager, RootChangeAfterItsApplicationWentCrashed)
{
    const shelltest::FreshProgramState fresh;
    // The shared manager is dropped first, so the next sharedManager() call makes one bound to the
    // first application.
    QRVMasterControllerManager::shared().reset();
    {
        plat::Application first;
        first.finishLaunching();
        EXPECT_EQ(QRVMasterControllerManager::sharedManager().appDel, &first);
    }
    auto& manager = QRVMasterControllerManager::sharedManager();
    // Once the first application is destroyed, appDel must read null rather than point at a freed
    // object. The second application's own request must then reach its own window.
    EXPECT_EQ(manager.appDel, nullptr);
    plat::Application second;
    second.finishLaunching();
    manager.showRootAfterDelay(1);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRVNavigationViewController*>(second.window()->rootScreen()) != nullptr,
                             5000);
}

// The what's-new pager, closed as its window went, asked for the root change
// of an application that was ending; half a second later that change
// replaced the root screen of the next application (and the screen it was
// presenting).
TEST(QRVMasterControllerManager, ARootChangeAskedForByAnEndedApplicationLeavesTheNextOneAlone)
{
    const shelltest::FreshProgramState fresh;
    {
        plat::Application first;
        first.finishLaunching();
        // The request is made while first is alive, and first is destroyed before the delay ends.
        QRVMasterControllerManager::sharedManager().showRootAfterDelay(1);
    }
    plat::Application second;
    second.finishLaunching();
    QPointer<plat::Screen> root = new plat::Screen;
    second.window()->setRootScreen(root);
    // 800 ms is past the half-second wait, so a stale change from first would already have
    // replaced the root set here.
    QTest::qWait(800);
    EXPECT_EQ(second.window()->rootScreen(), root.data());
    // The next application's own request still changes its root.
    QRVMasterControllerManager::sharedManager().showRootAfterDelay(1);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRVNavigationViewController*>(second.window()->rootScreen()) != nullptr,
                             5000);
}

TEST(QRVBlankViewController, LoadingResetsTheSharedManager)
{
    const shelltest::FreshProgramState fresh;
    auto& manager = QRVMasterControllerManager::sharedManager();
    manager.openControllerIDs[5] = true;
    QRVBlankViewController blank;
    blank.loadViewIfNeeded();
    // Loading the blank screen resets the shared pointer. sharedManager() then builds a new
    // manager whose open flags all start false.
    EXPECT_EQ(QRVMasterControllerManager::shared(), nullptr);
    EXPECT_FALSE(QRVMasterControllerManager::sharedManager().openControllerIDs[5]);
}

// The screens reach the shared manager through the access the shell hands
// down at start: made on first request, reading and setting the manager's own
// fields, gone with the manager.
TEST(QRVMasterControllerManager, ScreensReachTheSharedManagerThroughItsAccess)
{
    const shelltest::FreshProgramState fresh;
    QRVMasterControllerManager::shared().reset();
    // sharedIfCreated only looks and never builds, so both the access and the manager stay absent.
    EXPECT_EQ(QRVControllerManagerAccess::sharedIfCreated(), nullptr);
    EXPECT_EQ(QRVMasterControllerManager::shared(), nullptr) << "asking whether it is made makes none";
    QRVControllerManagerAccess* access = QRVControllerManagerAccess::shared();
    ASSERT_NE(access, nullptr);
    QRVMasterControllerManager& manager = QRVMasterControllerManager::sharedManager();
    // The access returned is the manager itself at the same address, so writes through either one
    // show in the other.
    EXPECT_EQ(access, &manager);
    EXPECT_EQ(QRVControllerManagerAccess::sharedIfCreated(), &manager);

    access->setControllerOpen(6, true);
    EXPECT_TRUE(manager.openControllerIDs[6]);
    manager.openControllerIDs[5] = true;
    EXPECT_TRUE(access->isControllerOpen(5));
    EXPECT_FALSE(access->isControllerOpen(4));
    // IDs out of range on both sides (-1 and the array's size) read as closed instead of indexing
    // past openControllerIDs.
    EXPECT_FALSE(access->isControllerOpen(-1));
    EXPECT_FALSE(access->isControllerOpen(int(manager.openControllerIDs.size())));
    access->setToolBarOpen(true);
    access->setLoopPanelOpen(true);
    EXPECT_TRUE(manager.isToolBarOpen);
    EXPECT_TRUE(manager.isLoopPanelOpen);
    manager.isToolBarOpen = false;
    EXPECT_FALSE(access->toolBarOpen());
    EXPECT_TRUE(access->loopPanelOpen());

    // createdPanel and createdMasterVC report only what has already been built. Calling
    // panelController or masterVC is what builds a screen, after which they return it.
    EXPECT_EQ(access->createdPanel(6), nullptr);
    EXPECT_EQ(access->createdMasterVC(), nullptr);
    plat::Screen* sheet = access->panelController(6);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet, manager.realMultiStaffController.data());
    EXPECT_EQ(access->createdPanel(6), sheet);
    EXPECT_EQ(access->createdPanel(5), nullptr);
    plat::Screen* main = access->masterVC();
    EXPECT_EQ(main, manager.realMasterVC.data());
    EXPECT_EQ(access->createdMasterVC(), main);
    EXPECT_EQ(&access->songSaving(), &QRVMasterControllerManager::progressionEditor());

    // Dropping the screen manager also clears what the access reports.
    shelltest::FreshProgramState::dropScreenManager();
    EXPECT_EQ(QRVControllerManagerAccess::sharedIfCreated(), nullptr);
}

// Without the shell's access (a program of screens alone) the screens' calls
// find no manager and make none.
TEST(QRVMasterControllerManager, WithoutTheShellsAccessScreensFindNoManager)
{
    const shelltest::FreshProgramState fresh;
    QRVMasterControllerManager::shared().reset();
    // An empty provider leaves screens with no way to reach a manager. The calls below return
    // null, and none of them builds a manager as a side effect.
    QRVControllerManagerAccess::setProvider({});
    EXPECT_EQ(QRVControllerManagerAccess::shared(), nullptr);
    EXPECT_EQ(QRVLeadSheetAccess::current(), nullptr);
    EXPECT_EQ(QRVMasterControllerManager::shared(), nullptr);
    // provideAccess installs the shell's provider again, after which shared() resolves to the
    // shared manager.
    QRVMasterControllerManager::provideAccess();
    EXPECT_EQ(QRVControllerManagerAccess::shared(), &QRVMasterControllerManager::sharedManager());
}

} // namespace

#include "Brevant/map/QRVModulationDelegate.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/audio/InProcessMidiBackEnd.h"

namespace {

// An engine that never reaches a real device.
void quietEngine()
{
    // Choosing the "none" driver and an in-process MIDI back end keeps the conductor from opening
    // an audio device. Tests call QRVConductor::setShared(nullptr) at their end to remove it.
    qputenv("BREVANT_AUDIO_DRIVER", "none");
    QRVCondutorGlobalSettings::resetShared();
    QRVConductor::setShared(std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>()));
}

TEST(QRVMasterControllerManager, PendingTranspositionMovesTheMapKeyOnce)
{
    const shelltest::FreshProgramState fresh;
    quietEngine();
    struct Case {
        int root;
        qint64 transposition;
        qint64 expected;
    };
    // The new key root is (gMMs root + transposition) mod 12, folded into 0–11. For example 0 − 1
    // gives 11, 10 + 5 = 15 gives 3, and 3 − 15 = −12 gives 0. With a transposition of 0 the key
    // keeps the 99 set below, which shows that nothing was applied.
    for (const Case& c : {Case{0, -1, 11}, Case{0, 2, 2}, Case{10, 5, 3}, Case{3, -15, 0}, Case{5, 0, 99}}) {
        QRVGlobalMusicSettings::sharedGlobalMusicSettings()->gMMs->setRootMod12(c.root);
        auto& key = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().originalMapKeySM;
        // The key is reset on each pass so its root 99 cannot be mistaken for a computed result.
        // The accidental 1 and the minor flag must survive the change.
        key = QRVMapKeySharpsMinor(99, 1, true);
        QRVCondutorGlobalSettings::shared().transposition = c.transposition;
        QRVMasterControllerManager::sharedManager().applyPendingTransposition();
        EXPECT_EQ(key.rootMod12, c.expected) << c.root << " " << c.transposition;
        EXPECT_EQ(key.accID, 1) << "the accidental stays";
        EXPECT_TRUE(key.mapIsInMinor);
        // The pending value is consumed: it is reset to 0 whether or not it moved the key.
        EXPECT_EQ(QRVCondutorGlobalSettings::shared().transposition, 0);
    }
    QRVConductor::setShared(nullptr);
}

TEST(QRVMasterControllerManager, PendingTranspositionAppliesOnceWhenAskedTwice)
{
    const shelltest::FreshProgramState fresh;
    quietEngine();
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

// A key as "root accidental minor", for readable comparisons.
std::string keyText(const QRVMapKeySharpsMinor& key)
{
    // For example, QRVMapKeySharpsMinor(5, 0, true) reads "5 0 minor".
    return std::to_string(key.rootMod12) + " " + std::to_string(key.accID) + (key.mapIsInMinor ? " minor" : " major");
}

// Counts the key changes the modulation service announces.
class KeyChangeCounter : public QRVModulationDelegate {
public:
    void keyDidChange() override { ++changes; }
    void keyDidChange(qint64) override { ++changes; }
    void pivotModulationInserted(const QString&, const QString&) override { }
    void keyDidReturn() override { }
    int changes = 0;
};

TEST(QRVMasterControllerManager, PendingTranspositionChangesTheMapKeyOnce)
{
    const shelltest::FreshProgramState fresh;
    quietEngine();
    QRVModulationMaster& modulation = QRVModulationMaster::sharedModulationMaster();
    KeyChangeCounter listener;
    // The counter is installed as the map delegate and removed again at the end, so it is not left
    // registered with the shared service past this test.
    modulation.modulationMapDelegate = &listener;
    auto& spelling = QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM;
    auto& staff = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    spelling = QRVMapKeySharpsMinor(2, 0, true); // D minor
    staff.originalMapKeySM = QRVMapKeySharpsMinor(2, 0, true);
    // The flag is cleared first so the check below proves the transposition set it.
    staff.needsToRecalcFormBeforePlaying = false;
    QRVCondutorGlobalSettings::shared().transposition = 3;

    auto& manager = QRVMasterControllerManager::sharedManager();
    // D minor (root 2) moved up 3 gives root 5 with the accidental and mode unchanged. The old key
    // is kept as previousKey, and the delegate hears exactly one change.
    manager.applyPendingTransposition();
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(keyText(spelling), "5 0 minor") << "the map key is the moved root, accidental and mode kept";
    ASSERT_TRUE(modulation.previousKey.has_value());
    EXPECT_EQ(keyText(*modulation.previousKey), "2 0 minor");
    EXPECT_TRUE(staff.needsToRecalcFormBeforePlaying);
    // Nothing is pending any more: a second call leaves the key alone.
    manager.applyPendingTransposition();
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(keyText(spelling), "5 0 minor");
    modulation.removeDelegate(&listener);
    QRVConductor::setShared(nullptr);
}

TEST(QRVMasterControllerManager, PendingOctaveTranspositionKeepsTheMapKeyUntold)
{
    const shelltest::FreshProgramState fresh;
    quietEngine();
    QRVModulationMaster& modulation = QRVModulationMaster::sharedModulationMaster();
    KeyChangeCounter listener;
    modulation.modulationMapDelegate = &listener;
    QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = QRVMapKeySharpsMinor(7, 0, false);
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().originalMapKeySM = QRVMapKeySharpsMinor(7, 0, false);
    // An octave down gives (7 − 12) mod 12 = 7, the same key. The pending value is still cleared,
    // but no change is announced.
    QRVCondutorGlobalSettings::shared().transposition = -12;
    QRVMasterControllerManager::sharedManager().applyPendingTransposition();
    EXPECT_EQ(QRVCondutorGlobalSettings::shared().transposition, 0);
    EXPECT_EQ(keyText(QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM), "7 0 major");
    EXPECT_EQ(listener.changes, 0) << "the same key is no change";
    modulation.removeDelegate(&listener);
    QRVConductor::setShared(nullptr);
}

} // namespace
