/*
 * Tests for the what's-new pager: first the page data (text formatting, the six pages and their
 * pictures), then the pager itself shown full screen. Each pager test builds a fresh program state
 * and a new application, presents the pager on a plain root screen, and turns pages by swipes,
 * dots, arrow keys, picture clicks or the wheel. START, Escape or Close end the pager; the tests
 * see the hand-over to the main screen when the window's root screen becomes a
 * QRVNavigationViewController.
 */
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVNavigationViewController.h"
#include "Brevant/shell/ui/QRVPageControlManagerViewController.h"
#include "Brevant/shell/ui/pageData.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainWindow.h"
#include "Platform/ui/PageControl.h"
#include "ShellTestSupport.h"
#include "FreshProgramState.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using shelltest::drainMainQueue;

namespace {

// The cast yields null when the current page is not a title page; the first pager test asserts
// non-null before the loop dereferences it.
QRVTitlePageViewController* shownPage(QRVPageControlManagerViewController& pager)
{
    return qobject_cast<QRVTitlePageViewController*>(pager.pageController->currentPage());
}

// The launch screen presents the pager full screen.
QRVPageControlManagerViewController* presentPager(plat::Application& app)
{
    // Launching finishes first, then a bare root screen is set, so a later change of root screen
    // can only come from the pager handing over.
    app.finishLaunching();
    app.window()->setRootScreen(new plat::Screen);
    auto* pager = new QRVPageControlManagerViewController;
    pager->setModalPresentationStyle(plat::Screen::PresentationStyle::FullScreen);
    app.window()->rootScreen()->present(pager, false);
    // Presentation work is queued; draining lets the caller inspect a pager already on screen.
    drainMainQueue();
    return pager;
}

// A press at the centre and a release dx pixels to the side, with no moves between; a negative dx
// turns forward and a positive dx turns back.
void swipe(QWidget* on, double dx)
{
    const QPointF start(on->width() / 2.0, on->height() / 2.0);
    shelltest::sendMouse(on, QEvent::MouseButtonPress, start);
    shelltest::sendMouse(on, QEvent::MouseButtonRelease, start + QPointF(dx, 0));
    drainMainQueue();
}

// Every %v takes the version and every %n the name, so "%n %v %n" gives the name twice. The
// formatted page texts read the version from the shared manager's appVersion, set here to "4.1".
TEST(pageData, VersionAndNameFillIn)
{
    const shelltest::FreshProgramState fresh;
    EXPECT_EQ(pageData::format("What's new in version %v", "4.1", "Brevant"), "What's new in version 4.1");
    EXPECT_EQ(pageData::format("%n %v %n", "2.0", "Brevant"), "Brevant 2.0 Brevant");
    auto& manager = QRVMasterControllerManager::sharedManager();
    manager.appVersion = "4.1";
    EXPECT_EQ(pageList(0)[2].formattedTitulo(), "What's new in version 4.1");
    EXPECT_TRUE(pageList(0)[5].formattedDesc().contains("version 4.1"));
    EXPECT_FALSE(pageList(0)[5].formattedDesc().contains("%n"));
}

// whatsNewPages() is checked to be the very list pageList(0) returns, by address; pageList(1)
// holds no pages.
TEST(pageData, SixPagesWithPicturesAndTheStartButtonOnTheLast)
{
    const shelltest::FreshProgramState fresh;
    const auto& pages = QRVPageControlManagerViewController::whatsNewPages();
    ASSERT_EQ(&pages, &pageList(0));
    ASSERT_EQ(pages.size(), 6u);
    const char* pictures[] = {"p4", "p6", "p2", "p3", "p1", "p5"};
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].pic, pictures[i]);
        const auto path = plat::Bundle::main().pathForResource(pages[i].pic, "png");
        ASSERT_TRUE(path.has_value()) << pages[i].pic.toStdString();
        EXPECT_FALSE(QImage(*path).isNull()) << pages[i].pic.toStdString();
        // Button text is empty exactly on pages 0 to 4, so only the last page offers a button.
        EXPECT_EQ(pages[i].buttonText.isEmpty(), i != 5);
        EXPECT_FALSE(pages[i].titulo.isEmpty());
    }
    EXPECT_EQ(pages[5].buttonText, "START");
    EXPECT_EQ(pages[3].titulo, "Improved Loop UI");
    EXPECT_FALSE(pages[5].desc.contains("YouTube", Qt::CaseInsensitive));
    EXPECT_TRUE(pageList(1).empty());
}

TEST(QRVPageControlManagerViewController, SwipesToTheLastPageAndStartHandsOverToTheMainScreen)
{
    const shelltest::FreshProgramState fresh;
    plat::Application app;
    QRVPageControlManagerViewController* pager = presentPager(app);
    // Presenting the pager sets the first entry of the manager's openControllerIDs.
    EXPECT_TRUE(QRVMasterControllerManager::sharedManager().openControllerIDs[0]);
    ASSERT_NE(shownPage(*pager), nullptr);
    EXPECT_EQ(pager->currentIndex, 0);
    EXPECT_FALSE(pager->boton->isVisible());
    EXPECT_EQ(pager->dotsPageControl->numberOfPages(), 6);

    // Swiping right on the first page does nothing.
    swipe(pager->pageController, 200);
    EXPECT_EQ(pager->currentIndex, 0);

    // Five forward swipes walk pages 1 to 5; at each step the dots and the shown title must follow
    // currentIndex.
    for (int page = 1; page <= 5; ++page) {
        swipe(pager->pageController, -200);
        EXPECT_EQ(pager->currentIndex, page);
        EXPECT_EQ(pager->dotsPageControl->currentPage(), page);
        EXPECT_EQ(shownPage(*pager)->tituloLabel->text(), pageList(0)[size_t(page)].formattedTitulo());
    }
    swipe(pager->pageController, -200);
    EXPECT_EQ(pager->currentIndex, 5) << "nothing after the last page";
    EXPECT_TRUE(pager->boton->isVisible());
    EXPECT_EQ(pager->boton->text(), "START");
    // Completing the picture change here lets currentPicture be checked without waiting for the
    // transition.
    pager->finishPictureTransition();
    EXPECT_FALSE(pager->currentPicture().isNull());

    // Swiping back a page hides the button again; the action button only acts on the last page.
    swipe(pager->pageController, 200);
    EXPECT_EQ(pager->currentIndex, 4);
    EXPECT_FALSE(pager->boton->isVisible());
    // On page 4 the action button does nothing, so the pager stays presented; the Right key then
    // reaches page 5.
    pager->actionButtonTapped();
    EXPECT_EQ(app.window()->rootScreen()->presentedScreen(), pager);
    QTest::keyClick(pager->pageController, Qt::Key_Right);
    drainMainQueue();
    EXPECT_EQ(pager->currentIndex, 5);

    QTest::mouseClick(pager->boton, Qt::LeftButton);
    // The hand-over runs later through the event loop, so it is polled for up to 5000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen()) != nullptr, 5000);
}

// The pages turned only by dragging the text: the dots, the arrow keys (with
// the focus anywhere on the pager), a click on the picture and the wheel
// turn them too.
TEST(QRVPageControlManagerViewController, DotsKeysPictureAndWheelTurnThePages)
{
    const shelltest::FreshProgramState fresh;
    plat::Application app;
    QRVPageControlManagerViewController* pager = presentPager(app);
    ASSERT_EQ(pager->currentIndex, 0);
    // Queued page changes are drained before the index is read.
    const auto settle = [pager] {
        drainMainQueue();
        return pager->currentIndex;
    };
    // A dot: the page of the dot clicked.
    plat::PageControl* dots = pager->dotsPageControl;
    // The order 3, 1, 5, 0 jumps both forward and back and reaches both ends.
    for (int page : {3, 1, 5, 0}) {
        QPoint dot;
        // The first column along the middle row that pageAt maps to the page marks the dot's edge;
        // the click lands 2 pixels inside it.
        for (int x = 0; x < dots->width(); ++x)
            if (dots->pageAt(QPointF(x, dots->height() / 2.0)) == page) {
                dot = QPoint(x + 2, dots->height() / 2);
                break;
            }
        QTest::mouseClick(dots, Qt::LeftButton, Qt::NoModifier, dot);
        EXPECT_EQ(settle(), page);
        EXPECT_EQ(dots->currentPage(), page);
    }
    // The arrow keys, sent to the pager and to its picture.
    QTest::keyClick(pager, Qt::Key_Right);
    EXPECT_EQ(settle(), 1);
    QTest::keyClick(pager->imagen, Qt::Key_Right);
    EXPECT_EQ(settle(), 2);
    QTest::keyClick(pager, Qt::Key_Left);
    EXPECT_EQ(settle(), 1);
    // A click on the picture: the next page; none after the last.
    QTest::mouseClick(pager->imagen, Qt::LeftButton);
    EXPECT_EQ(settle(), 2);
    // The wheel: one notch a page, small steps add up.
    const auto wheel = [pager](int dy) {
        const QPointF at(pager->width() / 2.0, pager->height() / 2.0);
        QWheelEvent event(at, pager->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pager, &event);
    };
    wheel(-120);
    EXPECT_EQ(settle(), 3);
    // Half a notch alone stays on page 3; the second -60 completes a notch and turns to page 4.
    wheel(-60);
    EXPECT_EQ(settle(), 3);
    wheel(-60);
    EXPECT_EQ(settle(), 4);
    wheel(120);
    EXPECT_EQ(settle(), 3);
    // From page 3 the clicks reach 4 and then 5; the last two fall on the last page and change
    // nothing.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(pager->imagen, Qt::LeftButton);
    EXPECT_EQ(settle(), 5);
    EXPECT_TRUE(pager->boton->isVisible());
    EXPECT_EQ(app.window()->rootScreen()->presentedScreen(), pager) << "turning never closes the pager";
}

// Escape closes the pager as its Close does.
TEST(QRVPageControlManagerViewController, EscapeClosesThePager)
{
    const shelltest::FreshProgramState fresh;
    plat::Application app;
    QRVPageControlManagerViewController* pager = presentPager(app);
    // Escape sent to the picture rather than the pager still closes it.
    QTest::keyClick(pager->imagen, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen()) != nullptr, 5000);
}

TEST(QRVPageControlManagerViewController, CloseOnTheFirstPageAlsoLeadsToTheMainScreen)
{
    const shelltest::FreshProgramState fresh;
    plat::Application app;
    QRVPageControlManagerViewController* pager = presentPager(app);
    // Close on page 0 hands over without any page having been turned.
    QTest::mouseClick(pager->closeButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen()) != nullptr, 5000);
}

} // namespace
