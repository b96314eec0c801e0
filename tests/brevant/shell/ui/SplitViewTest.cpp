/*
 * Drives the adjustable horizontal split controller in an 800x600 view through a fixture. The
 * fixture stores the upper half's share in the shared extension, shows the controller, and logs
 * each navigation and layout call the controller makes. Tests show panels by ID in either half,
 * drag the split bar with mouse events sent straight to it, and click its buttons. They then read
 * the halves' heights, the stored share, the visibility flags, the screen class in each half and
 * the manager's open-controller flags. drainMainQueue follows each step so that work the
 * controller queues has run before anything is checked.
 */
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/shell/QRVGmsExtension.h"
#include "Brevant/shell/ui/QRVAdjustableHorizontalSplitViewController.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "FreshProgramState.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Button.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using shelltest::drainMainQueue;

namespace {

// Logs each delegate call as text: "add <id> item|none", "remove <id>" and "split <top> <map>".
// The bools become 0 or 1, so a call with false and true reads "split 0 1".
struct Recorder : QRVNavigationDelegate, QRVSplitNotificationDelegate {
    QStringList log;
    void addLeftNavItem(QWidget* item, int id) override
    {
        log << QString("add %1 %2").arg(id).arg(item ? "item" : "none");
    }
    void removeLeftNavItem(int id) override { log << QString("remove %1").arg(id); }
    void splitLayoutChanged(bool top, bool map) override { log << QString("split %1 %2").arg(top).arg(map); }
};

struct SplitFixture {
    explicit SplitFixture(double storedShare = 0.5)
    {
        // Help tips are off so that no tip widget joins the controller's children. The share is
        // stored before show(), so the first appearance lays the halves out from it.
        QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = false;
        QRVGmsExtension::shared().splitTopPercentageHeight = storedShare;
        split.navDelegate = &recorder;
        split.splitDelegate = &recorder;
        split.resize(800, 600);
        split.show();
        drainMainQueue();
    }
    plat::Screen* panel(int id) { return QRVMasterControllerManager::sharedManager().panelController(id); }
    // Reports the class of the single screen in a half. An empty half reads "0 screens", and
    // several screens read their count.
    QString panelClass(bool top)
    {
        QWidget* half = top ? split.topView : split.bottomView;
        const auto screens = half->findChildren<plat::Screen*>(Qt::FindDirectChildrenOnly);
        return screens.size() == 1 ? screens.front()->objectName() : QString("%1 screens").arg(screens.size());
    }
    // Drags the split bar so that its top edge ends at `top`.
    void dragBarTo(double top)
    {
        // The bar is hidden until modification is enabled. The drag sends one move by the distance
        // from the bar's current top to the target and leaves the button pressed.
        split.enableSplitModification();
        plat::Button* bar = split.splitButton;
        ASSERT_TRUE(bar->isVisible());
        const QPointF grip(100, 15);
        shelltest::sendMouse(bar, QEvent::MouseButtonPress, grip);
        const double dy = top - bar->geometry().top();
        shelltest::sendMouse(bar, QEvent::MouseMove, grip + QPointF(0, dy));
        drainMainQueue();
    }
    // Members are built in declaration order, so the program state is reset before the recorder
    // and the controller exist, and the controller is destroyed first.
    const shelltest::FreshProgramState fresh;
    Recorder recorder;
    QRVAdjustableHorizontalSplitViewController split;
};

TEST(QRVAdjustableHorizontalSplitViewController, HalvesShareTheHeightPlusOnePoint)
{
    // A share of 0.25 of 600 is 150, and each half gets one point more: the top half is 151 high
    // and the bottom half is 451 high, ending at row 599.
    SplitFixture f(0.25);
    EXPECT_EQ(f.split.topView->height(), 151);
    EXPECT_EQ(f.split.bottomView->height(), 451);
    EXPECT_EQ(f.split.bottomView->geometry().bottom(), 599);
    EXPECT_TRUE(f.split.splitEnablerButton->isVisible());
    EXPECT_FALSE(f.split.splitButton->isVisible());
    // The bar stands 16 points above the upper half's lower edge, 30 high.
    EXPECT_EQ(f.split.splitButton->geometry(), QRect(0, 151 - 16, 800, 30));
}

TEST(QRVAdjustableHorizontalSplitViewController, StoredCollapsedShareOpensCollapsedWithTheResplitButton)
{
    // A stored share of 0 opens with the upper half collapsed. The re-split item is added to
    // navigation under ID 0, and the split-line button is hidden.
    SplitFixture f(0.0);
    EXPECT_FALSE(f.split.splitEnablerButton->isVisible());
    EXPECT_TRUE(f.recorder.log.contains("add 0 item")) << f.recorder.log.join(", ").toStdString();
    EXPECT_TRUE(f.split.navigationButtonWasAdded);
    EXPECT_FALSE(f.split.topViewIsVisible);
    EXPECT_TRUE(f.split.bottomViewIsVisible);
}

TEST(QRVAdjustableHorizontalSplitViewController, DragCollapsesTheUpperHalfAtFiftyNinePointsAndFollowsAtSixty)
{
    {
        SplitFixture f;
        f.split.showPanel(6, true);
        f.split.showPanel(5, false);
        drainMainQueue();
        // The bar's centre is its top plus 15, so a top at 60 stores 75/600. At this height the
        // upper half stays open.
        f.dragBarTo(60);
        EXPECT_NEAR(QRVGmsExtension::shared().splitTopPercentageHeight, 75.0 / 600.0, 1e-9);
        EXPECT_TRUE(f.split.topViewIsVisible);
        EXPECT_EQ(f.panelClass(true), "QRVMultiSlashStaffViewController");
    }
    {
        SplitFixture f;
        f.split.showPanel(6, true);
        f.split.showPanel(5, false);
        // The flag is set beforehand so that clearing it on collapse can be seen.
        QRVMasterControllerManager::sharedManager().openControllerIDs[6] = true;
        drainMainQueue();
        f.recorder.log.clear();
        // One point higher collapses the upper half. The share becomes 0, the panel's flag is
        // cleared, and both bar buttons hide. The layout change is reported as "split 0 1".
        f.dragBarTo(59);
        EXPECT_EQ(QRVGmsExtension::shared().splitTopPercentageHeight, 0.0);
        EXPECT_FALSE(f.split.topViewIsVisible);
        EXPECT_FALSE(QRVMasterControllerManager::sharedManager().openControllerIDs[6]);
        EXPECT_EQ(f.panelClass(true), "0 screens");
        EXPECT_FALSE(f.split.splitButton->isVisible());
        EXPECT_FALSE(f.split.splitEnablerButton->isVisible());
        EXPECT_TRUE(f.recorder.log.contains("add 0 item"));
        EXPECT_TRUE(f.recorder.log.contains("split 0 1")) << f.recorder.log.join(", ").toStdString();

        // A drag while a half is collapsed does nothing.
        const double before = QRVGmsExtension::shared().splitTopPercentageHeight;
        // wasDragged is called directly, bypassing the mouse, to show that a collapsed layout
        // ignores it.
        f.split.wasDragged(f.split.splitButton, QPointF(0, 0), QPointF(0, 200));
        EXPECT_EQ(QRVGmsExtension::shared().splitTopPercentageHeight, before);
    }
}

TEST(QRVAdjustableHorizontalSplitViewController, DragNearTheBottomCollapsesTheLowerHalf)
{
    SplitFixture f;
    f.split.showPanel(6, true);
    f.split.showPanel(5, false);
    drainMainQueue();
    // The mirror limit at the bottom, 59 points from the lower edge, collapses the lower half and
    // stores a share of 1.0.
    f.dragBarTo(600 - 59);
    EXPECT_EQ(QRVGmsExtension::shared().splitTopPercentageHeight, 1.0);
    EXPECT_FALSE(f.split.bottomViewIsVisible);
    EXPECT_EQ(f.panelClass(false), "0 screens");
}

TEST(QRVAdjustableHorizontalSplitViewController, ResplitButtonBringsTheCollapsedHalfBackAndGoesAway)
{
    SplitFixture f;
    f.split.showPanel(6, true);
    f.split.showPanel(5, false);
    f.split.collapseBottomPanel();
    drainMainQueue();
    ASSERT_TRUE(f.split.navigationButtonWasAdded);
    f.recorder.log.clear();

    // The re-split button removes navigation item 0, restores a 0.5 share, and puts the earlier
    // panel back in the lower half.
    QTest::mouseClick(f.split.splitNavButton, Qt::LeftButton);
    drainMainQueue();
    EXPECT_TRUE(f.recorder.log.contains("remove 0"));
    EXPECT_FALSE(f.split.navigationButtonWasAdded);
    EXPECT_EQ(QRVGmsExtension::shared().splitTopPercentageHeight, 0.5);
    EXPECT_TRUE(f.split.bottomViewIsVisible);
    EXPECT_EQ(f.panelClass(false), "QRVMapaViewController");
    EXPECT_TRUE(f.split.splitEnablerButton->isVisible());
    EXPECT_TRUE(f.recorder.log.contains("split 1 1")) << f.recorder.log.join(", ").toStdString();
}

// Every appearance made a new re-split button without a parent; the ones the
// navigation bar never took were loose windows, never freed.
TEST(QRVAdjustableHorizontalSplitViewController, RegressionTheResplitButtonOfEachAppearanceWasLeftLoose)
{
    SplitFixture f;
    // Three hide/show cycles. Only one splitNavButton may exist, parented to the controller,
    // hidden, and never a top-level window.
    for (int appearance = 0; appearance < 3; ++appearance) {
        f.split.hide();
        f.split.show();
        drainMainQueue();
    }
    ASSERT_NE(f.split.splitNavButton, nullptr);
    EXPECT_EQ(f.split.splitNavButton->parentWidget(), &f.split);
    EXPECT_FALSE(f.split.splitNavButton->isVisible()) << "it shows only in the navigation bar";
    EXPECT_EQ(f.split.findChildren<plat::Button*>(QStringLiteral("splitNavButton")).size(), 1);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_NE(window->objectName(), QStringLiteral("splitNavButton"));
}

TEST(QRVAdjustableHorizontalSplitViewController, SplitLineStartsAndDismissEndsModification)
{
    SplitFixture f;
    // The split-line button swaps itself for the bar and the dismiss button, and dismissing swaps
    // them back.
    QTest::mouseClick(f.split.splitEnablerButton, Qt::LeftButton);
    EXPECT_TRUE(f.split.splitButton->isVisible());
    EXPECT_TRUE(f.split.dismissSplitButton->isVisible());
    EXPECT_FALSE(f.split.splitEnablerButton->isVisible());
    QTest::mouseClick(f.split.dismissSplitButton, Qt::LeftButton);
    EXPECT_FALSE(f.split.splitButton->isVisible());
    EXPECT_TRUE(f.split.splitEnablerButton->isVisible());
}

TEST(QRVAdjustableHorizontalSplitViewController, ShowingAPanelKeepsTheUsersShare)
{
    // 0.7 × 600 = 420, plus one point, gives 421. Showing a panel leaves the stored share as it
    // was.
    SplitFixture f(0.7);
    f.split.showPanel(7, false);
    EXPECT_EQ(QRVGmsExtension::shared().splitTopPercentageHeight, 0.7);
    EXPECT_EQ(f.split.topView->height(), 421);
    EXPECT_EQ(f.panelClass(false), "QRVGuitarPanelViewController");
}

// The bar followed a drag only while the pointer stayed on it (10 to 40
// points, then it stopped), and a slow drag did not move it at all.
TEST(QRVAdjustableHorizontalSplitViewController, TheBarFollowsSlowAndFastDragsAllTheWay)
{
    // The cases move the bar by +150 (150 × 1), +180 (2 × 90) and −120 (60 × −2) from its start.
    struct Case {
        const char* name;
        double step;
        int steps;
    };
    for (const Case& c : {Case{"slow, one point a move", 1.0, 150}, Case{"fast, 90 points a move", 90.0, 2},
                          Case{"upwards", -2.0, 60}}) {
        SplitFixture f;
        f.split.showPanel(6, true);
        f.split.showPanel(5, false);
        drainMainQueue();
        f.split.enableSplitModification();
        plat::Button* bar = f.split.splitButton;
        const double startTop = bar->geometry().top();
        // Every move is sent where the pointer now is, relative to the bar
        // as it stood at the press (the pointer may run ahead of the bar).
        const QPointF grip(100, 15);
        shelltest::sendMouse(bar, QEvent::MouseButtonPress, grip);
        for (int i = 1; i <= c.steps; ++i) {
            // sendMouse maps the point through the bar's current position, so the distance the bar
            // has already moved is taken off. Otherwise the pointer would run ahead by that
            // amount.
            const QPointF at = grip + QPointF(0, c.step * i - (bar->geometry().top() - startTop));
            shelltest::sendMouse(bar, QEvent::MouseMove, at);
        }
        drainMainQueue();
        const double expectedTop = startTop + c.step * c.steps;
        EXPECT_NEAR(bar->geometry().top(), expectedTop, 1.0) << c.name;
        // The stored share is the bar's centre over 600, within two points.
        EXPECT_NEAR(QRVGmsExtension::shared().splitTopPercentageHeight, (expectedTop + 15.0) / 600.0, 2.0 / 600.0)
            << c.name;
        // The bar's top stays 16 points above the upper half's lower edge throughout the drag.
        EXPECT_NEAR(f.split.topView->geometry().bottom() + 1 - 16, expectedTop, 1.0) << c.name;
        // The release comes only after the checks, so that they see the state during the drag.
        shelltest::sendMouse(bar, QEvent::MouseButtonRelease, grip);
    }
}

TEST(QRVAdjustableHorizontalSplitViewController, TheLeadSheetMovesBetweenHalves)
{
    {
        SplitFixture f;
        // The half IDs after these calls are not the IDs passed in. The checks fix both the
        // reported IDs and the screen classes in each half.
        f.split.showPanel(5, true);
        f.split.showPanel(6, false);
        EXPECT_EQ(f.split.whoisOnTopID, 3);
        EXPECT_EQ(f.panelClass(true), "QRVChordKeyboardViewController");
        EXPECT_EQ(f.panelClass(false), "QRVMultiSlashStaffViewController");
    }
    {
        SplitFixture f;
        f.split.showPanel(3, true);
        f.split.showPanel(6, false);
        f.split.showPanel(6, true);
        EXPECT_EQ(f.split.whoisOnBottomID, 5);
        EXPECT_EQ(f.panelClass(true), "QRVMultiSlashStaffViewController");
        EXPECT_EQ(f.panelClass(false), "QRVMapaViewController");
        EXPECT_EQ(f.split.topPanelController(), f.panel(6));
        EXPECT_EQ(f.split.bottomPanelController(), f.panel(5));
    }
}

TEST(QRVAdjustableHorizontalSplitViewController, RemovingAnEmptyHalfTouchesNoFlag)
{
    SplitFixture f;
    auto& flags = QRVMasterControllerManager::sharedManager().openControllerIDs;
    // Every flag is set to true first, so that any flag cleared by removing an empty half would
    // show.
    flags.fill(true);
    f.split.removePanel(true);
    f.split.removePanel(false);
    for (bool flag : flags)
        EXPECT_TRUE(flag);
    EXPECT_EQ(f.split.topPanelController(), nullptr);
}

TEST(QRVGmsExtension, ReadsTheStoredShare)
{
    const shelltest::FreshProgramState fresh;
    plat::UserDefaults::standard().setDouble("splitTopPercentageHeight", 0.3);
    // The extension reads the share stored under "splitTopPercentageHeight" when it is
    // constructed.
    QRVGmsExtension extension;
    EXPECT_DOUBLE_EQ(extension.splitTopPercentageHeight, 0.3);
}

} // namespace

#include "Brevant/controls/ui/QRVPopOverTipViewController.h"

namespace {

TEST(QRVAdjustableHorizontalSplitViewController, OffersTheResizeTipAtTheSplitLineOnce)
{
    QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = true;
    QRVGmsExtension::shared().splitTopPercentageHeight = 0.5;
    QRVAdjustableHorizontalSplitViewController split;
    split.resize(800, 600);
    split.show();
    drainMainQueue();
    // A second layout pass must not add a second tip. The single tip carries table entry 100 and
    // is centred within one point on the split-line button.
    split.setNeedsLayout();
    drainMainQueue();
    const auto tips = split.findChildren<QRVPopOverTipViewController*>();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips.front()->mensaje, QRVHelpTipsMaster::tipTable().at(100));
    const QPoint line = split.splitEnablerButton->mapToGlobal(split.splitEnablerButton->rect().center());
    EXPECT_NEAR(tips.front()->globalFrame().center().x(), line.x(), 1);
}

} // namespace
