/*
 * Drives a plat::MainWindow and its plat::Screen objects through root replacement, window show and
 * hide, embedding, removing and deleting child screens, and resizing, then checks the order of
 * life-cycle hooks each RecordingScreen writes into the fixture's shared log. take() returns the
 * entries since its last call and clears them, dropping layout and transition entries whose number
 * varies with the window system; the resize tests read the raw log instead. Released screens are
 * deleted through deferred-delete events, so any check that a screen is gone first runs
 * flushDeletes.
 */
#include "Platform/ui/MainWindow.h"
#include "platform/ui/RecordingScreen.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

using plat::MainWindow;
using plat::Screen;

namespace {

class ScreenLifecycle : public ::testing::Test {
protected:
    // Screens released during the test go before the log they write to.
    ~ScreenLifecycle() override { flushDeletes(); }

    RecordingScreen* make(const QString& name, QWidget* parent = nullptr)
    {
        return new RecordingScreen(name, &log, parent);
    }
    // The log since the last call, without layout entries.
    QStringList take()
    {
        QStringList result = appearanceOnly(log);
        log.clear();
        return result;
    }
    // Only DeferredDelete events are sent, which runs pending deleteLater calls without processing
    // input or timers.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The window is declared after the log, so C++ destroys it first, and screens it tears down
    // can still append to the log.
    QStringList log;
    MainWindow window;
};

TEST_F(ScreenLifecycle, RootAppearsOnceWhenTheWindowShowsAndLoadsOnlyOnce)
{
    RecordingScreen* root = make("A");
    window.setRootScreen(root);
    EXPECT_EQ(take(), QStringList({"A.load"})); // loaded, but not shown yet
    window.show();
    EXPECT_EQ(take(), QStringList({"A.willAppear", "A.didAppear"}));
    EXPECT_EQ(root->appearanceState(), Screen::AppearanceState::Appeared);

    window.hide();
    window.show();
    // A hide and a show give a complete disappear pair followed by an appear pair; loadCount
    // staying at 1 shows that viewDidLoad is not run again when the screen reappears.
    EXPECT_EQ(take(), QStringList({"A.willDisappear", "A.didDisappear", "A.willAppear", "A.didAppear"}));
    EXPECT_EQ(root->loadCount, 1);
}

TEST_F(ScreenLifecycle, ReplacingTheRootPairsDisappearanceWithAppearance)
{
    window.setRootScreen(make("A"));
    window.show();
    take();
    QPointer<Screen> old = window.rootScreen();

    RecordingScreen* next = make("B");
    window.setRootScreen(next);
    // B loads first; then both will-hooks (A out, B in) come before both did-hooks, so neither
    // screen reports did before the other has had its will.
    EXPECT_EQ(take(), QStringList({"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
    EXPECT_EQ(window.rootScreen(), next);
    EXPECT_EQ(window.centralWidget(), next);
    EXPECT_TRUE(next->isVisible());
    // The old root is not deleted on replacement but later, so the QPointer is only checked after
    // the deferred deletes have run.
    flushDeletes();
    EXPECT_TRUE(old.isNull()); // the window owned the old root

    window.setRootScreen(next); // the same root again changes nothing
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(ScreenLifecycle, ChildScreensFollowTheirParent)
{
    RecordingScreen* parent = make("P");
    window.setRootScreen(parent);
    window.show();
    auto* container = new QWidget(parent);
    container->show();
    take();

    RecordingScreen* child = make("C");
    parent->embedChildScreen(child, container);
    // Embedding into a parent that is already shown: willMove comes first, then load and both
    // appearance hooks, and didMove last.
    EXPECT_EQ(take(), QStringList({"C.willMove(P)", "C.load", "C.willAppear", "C.didAppear", "C.didMove(P)"}));
    EXPECT_EQ(child->parentScreen(), parent);
    EXPECT_EQ(parent->childScreens(), std::vector<Screen*>({child}));

    // A hidden child stays out of its parent's appearance.
    RecordingScreen* hidden = make("H", container);
    // H is only registered with addChildScreen, not embedded; hiding it afterwards keeps it out of
    // the root replacement below, where it logs nothing.
    parent->addChildScreen(hidden);
    hidden->hide();
    take();

    window.setRootScreen(make("B"));
    // P and its child C disappear alongside B's appearance, parent before child at each step,
    // while the hidden H is absent.
    EXPECT_EQ(take(),
              QStringList({"B.load", "P.willDisappear", "C.willDisappear", "B.willAppear", "P.didDisappear",
                           "C.didDisappear", "B.didAppear"}));
}

TEST_F(ScreenLifecycle, ChildrenShownAndHiddenWithTheWindowFollowTheirParent)
{
    RecordingScreen* parent = make("P");
    RecordingScreen* child = make("C");
    // The child is embedded before its parent becomes the root, so all of its appearance hooks
    // arrive with the window's show.
    parent->embedChildScreen(child, parent);
    window.setRootScreen(parent);
    take();
    window.show();
    // At each stage the parent's hook runs before its child's: both will-hooks, then both
    // did-hooks.
    EXPECT_EQ(take(), QStringList({"P.willAppear", "C.willAppear", "P.didAppear", "C.didAppear"}));
    window.hide();
    EXPECT_EQ(take(), QStringList({"P.willDisappear", "C.willDisappear", "P.didDisappear", "C.didDisappear"}));
}

TEST_F(ScreenLifecycle, RemovingAChildDetachesItAndLeavesItsWidget)
{
    RecordingScreen* parent = make("P");
    window.setRootScreen(parent);
    window.show();
    RecordingScreen* child = make("C");
    parent->embedChildScreen(child, parent);
    take();

    child->removeFromParentScreen();
    // Removal logs only didMove(none), with no willMove and no disappearance, and the child stays
    // a child widget of P.
    EXPECT_EQ(take(), QStringList({"C.didMove(none)"}));
    EXPECT_EQ(child->parentScreen(), nullptr);
    EXPECT_TRUE(parent->childScreens().empty());
    EXPECT_EQ(child->parentWidget(), parent);

    // Detached, it no longer takes part in its former parent's appearance:
    // hidden with the window, it disappears on its own (children are hidden
    // first), and not from within its former parent's disappearance.
    window.hide();
    EXPECT_EQ(take(), QStringList({"C.willDisappear", "C.didDisappear", "P.willDisappear", "P.didDisappear"}));
}

TEST_F(ScreenLifecycle, DestroyingAChildRemovesItFromItsParent)
{
    RecordingScreen* parent = make("P");
    window.setRootScreen(parent);
    RecordingScreen* child = make("C");
    parent->embedChildScreen(child, parent);
    // A direct delete, not deleteLater: the parent has to drop the child from childScreens at
    // once, as the check right after requires.
    delete child;
    EXPECT_TRUE(parent->childScreens().empty());
    window.show(); // must not touch the deleted child
    EXPECT_EQ(parent->appearanceState(), Screen::AppearanceState::Appeared);
}

TEST_F(ScreenLifecycle, ResizeLaysOutAndAnnouncesSizeChanges)
{
    RecordingScreen* root = make("A");
    // This root is a standalone widget outside the window, so its size changes only through these
    // resize calls.
    root->resize(300, 200);
    root->show();
    log.clear();

    root->resize(500, 400);
    // A size change announces the transition first, with the new size of 500x400, and lays out
    // after it.
    EXPECT_EQ(log, QStringList({"A.transition", "A.layout"}));
    EXPECT_EQ(root->lastTransitionSize, QSizeF(500, 400));
    log.clear();

    // Several requests give one layout, on the next turn of the event loop.
    root->setNeedsLayout();
    root->setNeedsLayout();
    // setNeedsLayout only schedules: the log stays empty until the event loop turns, and two
    // requests give one layout.
    EXPECT_TRUE(log.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList({"A.layout"}));
    log.clear();

    root->setNeedsLayout();
    // layoutIfNeeded runs the pending layout at once, so the following processEvents adds no
    // second entry.
    root->layoutIfNeeded();
    EXPECT_EQ(log, QStringList({"A.layout"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList({"A.layout"})); // the pending request was used up
    // The root never had a parent, so the test deletes it itself.
    delete root;
}

TEST_F(ScreenLifecycle, FirstLayoutIsNoSizeTransition)
{
    RecordingScreen* root = make("A");
    window.setRootScreen(root);
    window.show();
    EXPECT_TRUE(log.contains("A.layout"));
    EXPECT_FALSE(log.contains("A.transition"));
    log.clear();
    // Widening the shown window by 100 pixels is a real size change, so a transition now precedes
    // the layout.
    window.resize(window.width() + 100, window.height());
    EXPECT_EQ(log, QStringList({"A.transition", "A.layout"}));
    // Only the width is compared, because only the width was changed.
    EXPECT_EQ(root->lastTransitionSize.width(), root->width());
}

} // namespace
