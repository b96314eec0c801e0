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
    EXPECT_TRUE(manager.checkIfNewVersion());
    EXPECT_EQ(plat::UserDefaults::standard().stringForKey("lastInstalledVersion"), manager.appVersion);
    EXPECT_FALSE(manager.checkIfNewVersion());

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
    QRVMasterControllerManager manager;
    struct Case {
        int id;
        const char* file;
    };
    for (const Case& c : {Case{0, "QRVChordKeyboardViewController"}, Case{1, "QRVChordKeyboardViewController"},
                          Case{3, "QRVChordKeyboardViewController"}, Case{4, "QRVScaleKayboardViewController"},
                          Case{5, "QRVMapaViewController"}, Case{6, "QRVMultiSlashStaffViewController"},
                          Case{7, "QRVGuitarPanelViewController"}, Case{8, "QRVHistoryStaffViewController"},
                          Case{42, "QRVChordKeyboardViewController"}}) {
        EXPECT_EQ(manager.panelController(c.id)->objectName(), c.file) << c.id;
    }
    plat::Screen* map = manager.panelController(5);
    plat::Screen* history = manager.panelController(8);
    EXPECT_EQ(manager.panelController(5), map);
    EXPECT_EQ(manager.panelController(0), manager.panelController(3));
    EXPECT_FALSE(manager.openControllerIDs[5]) << "creating a panel does not open it";

    manager.openControllerIDs.fill(true);
    manager.closeAllPanels();
    for (bool flag : manager.openControllerIDs)
        EXPECT_FALSE(flag);
    EXPECT_EQ(manager.realMapController, nullptr);
    EXPECT_EQ(manager.panelController(8), history) << "the history staff survives";
    plat::Screen* freshMap = manager.panelController(5);
    EXPECT_NE(freshMap, nullptr);
    EXPECT_NE(manager.realMapController, nullptr);
}

TEST(QRVMasterControllerManager, RegisteredScreensAreBuiltByTheirFactory)
{
    struct Keyboard : plat::Screen {};
    QRVInterfaceFiles::registerScreen("QRVChordKeyboardViewController", [] { return new Keyboard; });
    QRVMasterControllerManager manager;
    EXPECT_NE(dynamic_cast<Keyboard*>(manager.panelController(3)), nullptr);
    EXPECT_NE(manager.masterVC(), nullptr);
    EXPECT_EQ(manager.masterVC()->objectName(), "QRVMasterViewController");
}

TEST(QRVMasterControllerManager, RootChangePutsTheMainScreenInANavigationController)
{
    plat::Application app;
    app.finishLaunching();
    auto& manager = QRVMasterControllerManager::sharedManager();
    plat::Screen* oldMain = manager.masterVC();
    manager.showRootAfterDelay(1);
    EXPECT_EQ(manager.realMasterVC, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen()) != nullptr, 5000);
    auto* navigation = qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen());
    EXPECT_EQ(navigation->rootScreen(), QRVMasterControllerManager::sharedManager().realMasterVC.data());
    EXPECT_NE(navigation->rootScreen(), nullptr);
    Q_UNUSED(oldMain);
}

TEST(QRVBlankViewController, LoadingResetsTheSharedManager)
{
    auto& manager = QRVMasterControllerManager::sharedManager();
    manager.openControllerIDs[5] = true;
    QRVBlankViewController blank;
    blank.loadViewIfNeeded();
    EXPECT_EQ(QRVMasterControllerManager::shared(), nullptr);
    EXPECT_FALSE(QRVMasterControllerManager::sharedManager().openControllerIDs[5]);
}

} // namespace
