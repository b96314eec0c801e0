/*
 * Tests presenting one Screen over another: hook order and completions for each presentation
 * style, overlay geometry and click blocking, refused presentations, dismissal from the presented
 * screen, a child or a chain, screens with an owner, hidden windows, deletion of either side, root
 * replacement and window teardown. SetUp gives each test a 1000x700 window showing root R with the
 * log cleared, and make() sets the style, PageSheet unless told otherwise. PresentationStyles runs
 * one test per StyleCase, where presenterDisappears says whether the presenter gets covered. The
 * layer placed under a presentation is found by its object name "PresentationOverlay", and its
 * removal is checked after each way a presentation ends.
 */
#include "Platform/foundation/Console.h"
#include "Platform/ui/MainWindow.h"
#include "platform/ui/RecordingScreen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using plat::MainWindow;
using plat::Screen;
using Style = plat::Screen::PresentationStyle;

namespace {

class ScreenPresentation : public ::testing::Test {
protected:
    // Screens released during the test go before the log they write to.
    ~ScreenPresentation() override { flushDeletes(); }

    void SetUp() override
    {
        window.resize(1000, 700);
        root = make("R");
        window.setRootScreen(root);
        window.show();
        log.clear();
    }
    RecordingScreen* make(const QString& name, Style style = Style::PageSheet, QWidget* parent = nullptr)
    {
        auto* screen = new RecordingScreen(name, &log, parent);
        screen->setModalPresentationStyle(style);
        return screen;
    }
    QStringList take()
    {
        QStringList result = appearanceOnly(log);
        log.clear();
        return result;
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Maps the widget's origin into its top-level window, so rectangles can be compared with
    // window.rect() however deeply the widget is nested.
    static QRect rectInWindow(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

    QStringList log;
    MainWindow window;
    RecordingScreen* root = nullptr;
};

// presenterDisappears is true only for FullScreen in the instantiation below: only then does R get
// disappearance hooks and become hidden while covered.
struct StyleCase {
    Style style;
    bool presenterDisappears;
    const char* name;
};

// gtest uses PrintTo to name a case in failure messages, so a failing case shows its style name
// rather than raw bytes.
void PrintTo(const StyleCase& c, std::ostream* out)
{
    *out << c.name;
}

class PresentationStyles : public ScreenPresentation, public ::testing::WithParamInterface<StyleCase> { };

TEST_P(PresentationStyles, PresentAndDismissPairTheHooksAndRunCompletions)
{
    const StyleCase c = GetParam();
    // The QPointer lets the test see when the dismissed screen has actually been deleted.
    QPointer<RecordingScreen> shown = make("S", c.style);
    int presented = 0;
    root->present(shown, true, [&] {
        ++presented;
        log.append("presentCompletion");
    });
    // The completion is logged after S.didAppear, so it runs only once the presentation has
    // finished; the covered case interleaves R's and S's hooks, will before did.
    const QStringList withCover = {"S.load",         "R.willDisappear", "S.willAppear",
                                   "R.didDisappear", "S.didAppear",     "presentCompletion"};
    const QStringList withoutCover = {"S.load", "S.willAppear", "S.didAppear", "presentCompletion"};
    EXPECT_EQ(take(), c.presenterDisappears ? withCover : withoutCover);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(root->presentedScreen(), shown);
    EXPECT_EQ(shown->presentingScreen(), root);
    EXPECT_TRUE(shown->isVisible());
    // A FullScreen presentation hides R; under the other two styles R stays visible.
    EXPECT_EQ(root->isVisible(), !c.presenterDisappears);

    int dismissed = 0;
    root->dismiss(true, [&] {
        ++dismissed;
        log.append("dismissCompletion");
    });
    const QStringList uncover = {"S.willDisappear", "R.willAppear", "S.didDisappear", "R.didAppear",
                                 "dismissCompletion"};
    const QStringList plain = {"S.willDisappear", "S.didDisappear", "dismissCompletion"};
    EXPECT_EQ(take(), c.presenterDisappears ? uncover : plain);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(root->presentedScreen(), nullptr);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->appearanceState(), Screen::AppearanceState::Appeared);
    // The dismissed screen still exists right after dismiss because its deletion is deferred; it
    // is gone only once the deferred deletes have run.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown->presentingScreen(), nullptr);
    flushDeletes();
    EXPECT_TRUE(shown.isNull()); // an unowned presented screen goes with its dismissal
    EXPECT_TRUE(window.findChildren<QWidget*>("PresentationOverlay").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(All, PresentationStyles,
                         ::testing::Values(StyleCase{Style::FullScreen, true, "FullScreen"},
                                           StyleCase{Style::PageSheet, false, "PageSheet"},
                                           StyleCase{Style::OverCurrentContext, false, "OverCurrentContext"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenPresentation, OverlayGeometryFollowsTheStyleAndTheWindow)
{
    auto* context = make("Ctx");
    auto* holder = new QWidget;
    // The context is embedded in holder, and holder is then placed in root at (100, 50) with size
    // 400x300, so an OverCurrentContext presentation must cover that rectangle rather than the
    // whole window.
    root->embedChildScreen(context, holder);
    holder->setParent(root);
    holder->setGeometry(100, 50, 400, 300);
    holder->show();

    RecordingScreen* full = make("F", Style::FullScreen);
    root->present(full, false);
    EXPECT_EQ(rectInWindow(full), window.rect());
    // After a resize to 1100x800 the FullScreen presentation still covers the whole window.
    window.resize(1100, 800);
    EXPECT_EQ(rectInWindow(full), window.rect());
    root->dismiss(false);

    RecordingScreen* sheet = make("S", Style::PageSheet);
    root->present(sheet, false);
    const QRect sheetRect = rectInWindow(sheet);
    EXPECT_LT(sheetRect.width(), window.width());
    EXPECT_LT(sheetRect.height(), window.height());
    // A page sheet is smaller than the window in both directions and centred horizontally; its
    // vertical position is not checked.
    EXPECT_EQ(sheetRect.center().x(), window.rect().center().x());
    root->dismiss(false);

    RecordingScreen* over = make("O", Style::OverCurrentContext);
    context->present(over, false);
    EXPECT_EQ(rectInWindow(over), rectInWindow(context));
    context->dismiss(false);
}

TEST_F(ScreenPresentation, NothingBeneathAPresentationTakesClicks)
{
    auto* button = new QPushButton("under", root);
    button->setGeometry(10, 10, 80, 30);
    button->show();
    const QPoint spot = button->geometry().center();
    EXPECT_EQ(root->childAt(spot), button);

    auto* sheet = make("S", Style::PageSheet);
    root->present(sheet, false);
    // Hit-testing the window at the button's centre finds the overlay, so a click there would
    // never reach the button.
    QWidget* hit = window.childAt(button->mapTo(&window, button->rect().center()));
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit, button);
    EXPECT_EQ(hit->objectName(), "PresentationOverlay");
}

TEST_F(ScreenPresentation, ASecondPresentationIsRefused)
{
    // ConsoleCapture collects console output so the refusal message can be counted and read.
    plat::ConsoleCapture console;
    root->present(make("A"), false);
    take();
    QPointer<RecordingScreen> second = make("B");
    bool completed = false;
    // The second presentation is refused: its completion never runs, no hooks are logged, and
    // exactly one console line says "already presenting".
    root->present(second, false, [&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(root->presentedScreen()->objectName(), "A");
    EXPECT_TRUE(take().isEmpty());
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines().first().contains("already presenting"));
    // B never took part in a presentation, so the test deletes it itself.
    delete second.data();
}

TEST_F(ScreenPresentation, AChildScreenCannotBePresented)
{
    plat::ConsoleCapture console;
    RecordingScreen* child = make("C");
    root->embedChildScreen(child, root);
    // Presenting a screen that is embedded as a child is refused: it stays root's child, nothing
    // is presented and one message is logged.
    root->present(child, false);
    EXPECT_EQ(root->presentedScreen(), nullptr);
    EXPECT_EQ(child->parentScreen(), root);
    EXPECT_EQ(console.lines().size(), 1);
}

TEST_F(ScreenPresentation, DismissFromThePresentedScreenOrItsChild)
{
    for (bool fromChild : {false, true}) {
        SCOPED_TRACE(fromChild ? "from a child" : "from the presented screen");
        RecordingScreen* shown = make("S");
        RecordingScreen* inner = make("I");
        shown->embedChildScreen(inner, shown);
        root->present(shown, false);
        EXPECT_EQ(inner->presentingScreen(), root);
        take();
        bool completed = false;
        (fromChild ? inner : shown)->dismiss(false, [&] { completed = true; });
        EXPECT_TRUE(completed);
        EXPECT_EQ(root->presentedScreen(), nullptr);
        EXPECT_EQ(take(), QStringList({"S.willDisappear", "I.willDisappear", "S.didDisappear", "I.didDisappear"}));
    }
}

TEST_F(ScreenPresentation, DismissWithNothingPresentedCompletesAtOnce)
{
    bool completed = false;
    // With nothing presented, the completion still runs at once and no hooks are logged.
    root->dismiss(false, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(ScreenPresentation, DismissingAChainDoesNotUncoverScreensOnTheWay)
{
    RecordingScreen* a = make("A", Style::FullScreen);
    RecordingScreen* b = make("B", Style::FullScreen);
    QPointer<Screen> ga = a, gb = b;
    root->present(a, false);
    a->present(b, false);
    // B, presented full screen over A, hides A just as A hides R.
    EXPECT_FALSE(a->isVisible());
    take();

    int completed = 0;
    // Dismissing from R takes down both A and B in one call, and the completion runs only once.
    root->dismiss(false, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    // A was covered by B: it neither appears again nor disappears twice.
    EXPECT_EQ(take(), QStringList({"B.willDisappear", "R.willAppear", "B.didDisappear", "R.didAppear"}));
    EXPECT_EQ(root->presentedScreen(), nullptr);
    EXPECT_TRUE(root->isVisible());
    flushDeletes();
    // Both screens of the chain are deleted once the deferred deletes run.
    EXPECT_TRUE(ga.isNull());
    EXPECT_TRUE(gb.isNull());
}

TEST_F(ScreenPresentation, AScreenWithAnOwnerGoesBackToIt)
{
    QWidget owner;
    // K has an owner widget: presenting moves it away from that parent, and dismissal returns it
    // there hidden instead of deleting it.
    RecordingScreen* kept = make("K", Style::PageSheet, &owner);
    root->present(kept, false);
    EXPECT_NE(kept->parentWidget(), &owner);
    root->dismiss(false);
    flushDeletes();
    EXPECT_EQ(kept->parentWidget(), &owner);
    EXPECT_FALSE(kept->isVisibleTo(&owner));
    // It can be presented again and appears again.
    take();
    root->present(kept, false);
    // Presented a second time, K appears again but does not log load, since it was already loaded.
    EXPECT_EQ(take(), QStringList({"K.willAppear", "K.didAppear"}));
    root->dismiss(false);
}

TEST_F(ScreenPresentation, PresentingInAHiddenWindowAppearsWhenTheWindowShows)
{
    window.hide();
    take();
    RecordingScreen* shown = make("S", Style::FullScreen);
    bool completed = false;
    // In a hidden window the presentation completes at once and S loads, but its appearance hooks
    // wait until the window is shown.
    root->present(shown, false, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(take(), QStringList({"S.load"}));
    window.show();
    EXPECT_EQ(take(), QStringList({"S.willAppear", "S.didAppear"}));
    // R stays Disappeared after the window is shown, since the FullScreen S covers it; its
    // disappearance was logged at the hide and cleared by take().
    EXPECT_EQ(root->appearanceState(), Screen::AppearanceState::Disappeared);
    root->dismiss(false);
    // Dismissing uncovers R, whose appearance interleaves with S's disappearance, will before did.
    EXPECT_EQ(take(), QStringList({"S.willDisappear", "R.willAppear", "S.didDisappear", "R.didAppear"}));
}

TEST_F(ScreenPresentation, DeletingEitherSideEndsThePresentation)
{
    // The presented screen goes away: the overlay goes with it, the covered root comes back.
    QPointer<RecordingScreen> shown = make("S", Style::FullScreen);
    root->present(shown, false);
    // A direct delete rather than dismiss: the presentation has to end on its own, the overlay has
    // to go and R has to become visible again.
    delete shown.data();
    flushDeletes();
    EXPECT_EQ(root->presentedScreen(), nullptr);
    EXPECT_TRUE(root->isVisible());
    EXPECT_TRUE(window.findChildren<QWidget*>("PresentationOverlay").isEmpty());

    // The presenter goes away: what it presented goes too.
    RecordingScreen* presenter = make("P");
    root->embedChildScreen(presenter, root);
    QPointer<RecordingScreen> other = make("O", Style::FullScreen);
    presenter->present(other, false);
    EXPECT_FALSE(root->isVisible());
    // Deleting the presenter P, a child of R, also deletes the screen O it presented and uncovers
    // R.
    delete presenter;
    flushDeletes();
    EXPECT_TRUE(other.isNull());
    EXPECT_TRUE(root->isVisible());
    EXPECT_TRUE(window.findChildren<QWidget*>("PresentationOverlay").isEmpty());
}

TEST_F(ScreenPresentation, ReplacingTheRootDismissesItsPresentation)
{
    QPointer<RecordingScreen> shown = make("S");
    root->present(shown, false);
    take();
    // Replacing the root first dismisses the root's presentation, S disappearing completely, and
    // then swaps R for N as a usual root replacement does.
    window.setRootScreen(make("N"));
    flushDeletes();
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(window.findChildren<QWidget*>("PresentationOverlay").isEmpty());
    EXPECT_EQ(take(),
              QStringList({"S.willDisappear", "S.didDisappear", "N.load", "R.willDisappear", "N.willAppear",
                           "R.didDisappear", "N.didAppear"}));
}

} // namespace

namespace {

// Tearing down a window in the middle of presentations must not touch
// screens that are already being destroyed.
TEST(ScreenTeardown, WindowDestroyedWhilePresenting)
{
    // Runs once with R presenting and once with an embedded child P presenting; each time a
    // FullScreen F presents a sheet S, and deleting the window must delete both.
    for (bool fromChild : {false, true}) {
        QStringList log;
        auto* window = new MainWindow;
        auto* root = new RecordingScreen("R", &log);
        window->setRootScreen(root);
        window->show();
        Screen* presenter = root;
        if (fromChild) {
            presenter = new RecordingScreen("P", &log);
            root->embedChildScreen(presenter, root);
        }
        auto* full = new RecordingScreen("F", &log);
        full->setModalPresentationStyle(Style::FullScreen);
        presenter->present(full, false);
        auto* sheet = new RecordingScreen("S", &log);
        full->present(sheet, false);
        QPointer<Screen> guardFull = full, guardSheet = sheet;
        delete window;
        EXPECT_TRUE(guardFull.isNull());
        EXPECT_TRUE(guardSheet.isNull());
    }
}

} // namespace
