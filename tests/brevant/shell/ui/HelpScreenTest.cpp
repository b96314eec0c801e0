/*
 * Drives the help screen through its controls and through the action methods they are bound to,
 * checking what the screen shows afterwards. ShownHelp shows one controller with a delegate that
 * counts closes. It finds buttons in the controller's button list by their text and clicks them,
 * draining the main queue after each click so the rebuilt list is in place before the next check.
 * The expected lists come from the shared help master's featured, search and related results
 * rather than fixed titles. Link tests swap the controller's static URL opener and answer the
 * alert through the alert presenter's test responder.
 */
#include "Brevant/shell/QRVHelpMaster.h"
#include "Brevant/shell/ui/QRVHelpViewController.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Button.h"
#include "ShellTestSupport.h"

#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using shelltest::drainMainQueue;

namespace {

// Counts helpDidClose calls, so the close tests can check that the main screen is told once per
// close and not more.
struct ClosingDelegate : QRVHelpDelegate {
    int closes = 0;
    void helpDidClose() override { ++closes; }
};

// Shows the controller at 360 by 700 and drains the queue, so the featured list is laid out before
// any test reads it.
struct ShownHelp {
    ShownHelp()
    {
        help.resize(360, 700);
        help.delegate = &closing;
        help.show();
        drainMainQueue();
    }
    // Returns the first button in buttonsArray whose text equals the title, skipping null entries,
    // or nullptr if no button matches.
    plat::Button* button(const QString& title)
    {
        for (auto& b : help.buttonsArray) {
            if (b && b->text() == title)
                return b;
        }
        return nullptr;
    }
    // The ASSERT_NE returns only from tap, not from the calling test, so a missing title shows up
    // as this failure plus whatever the test checks next.
    void tap(const QString& title)
    {
        plat::Button* b = button(title);
        ASSERT_NE(b, nullptr) << title.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        drainMainQueue();
    }
    // Reads the shared help master at call time, so the expectations follow its table as it is
    // then.
    QStringList featuredTitles() const
    {
        QStringList titles;
        for (const auto& t : QRVHelpMaster::sharedHelpMaster().featureTopics)
            titles << t.titulo;
        return titles;
    }
    // closing is declared before help, so it is built first and destroyed after it, and
    // help.delegate never points at a destroyed object.
    ClosingDelegate closing;
    QRVHelpViewController help;
};

TEST(QRVHelpViewController, StartsWithTheFeaturedTopicsAndTheLinksLast)
{
    ShownHelp s;
    EXPECT_EQ(s.help.listedTitles(), s.featuredTitles());
    EXPECT_TRUE(s.help.closeHelpButton->isVisible());
    EXPECT_FALSE(s.help.backButton->isVisible());
    EXPECT_FALSE(s.help.expandedTopicTitulo->isVisible());
    QLayout* stack = s.help.stackButtonsView->layout();
    // The last item in the stack's layout must be the video container, so the links come after
    // every topic button.
    EXPECT_EQ(stack->itemAt(stack->count() - 1)->widget(), s.help.youtubeContainerView.data());
}

TEST(QRVHelpViewController, SearchFindsATopicByItsTagAndOpensIt)
{
    ShownHelp s;
    s.help.searchTextField->setFocus();
    // The field gets the word in capitals while the master is asked below in lower case; every
    // topic the master finds must still be listed.
    QTest::keyClicks(s.help.searchTextField, "CADENCE");
    drainMainQueue();
    EXPECT_FALSE(s.help.textBackgroundLabel->isVisible());
    const QStringList found = s.help.listedTitles();
    ASSERT_TRUE(found.contains("Cadences")) << found.join(", ").toStdString();
    for (const auto& t : QRVHelpMaster::sharedHelpMaster().searchTopics("cadence"))
        EXPECT_TRUE(found.contains(t.titulo));

    // isShowingFeatured is true while a single topic is open and false on the list, whatever its
    // name suggests.
    s.tap("Cadences");
    EXPECT_TRUE(s.help.searchTextField->text().isEmpty());
    EXPECT_TRUE(s.help.textBackgroundLabel->isVisible()) << "the empty field shows its hint again";
    EXPECT_TRUE(s.help.isShowingFeatured);
    EXPECT_EQ(s.help.expandedTopicTitulo->text(), "Cadences");
    EXPECT_TRUE(s.help.expandedTopicTexto->text().contains("authentic cadence"));
    EXPECT_TRUE(s.help.expandedTopicTexto->isVisible());
    EXPECT_TRUE(s.help.backButton->isVisible());
    EXPECT_FALSE(s.help.closeHelpButton->isVisible());
    // Menu image (the map) and submenu image (settings) with the dash.
    EXPECT_TRUE(s.help.menuImage->isVisible());
    EXPECT_TRUE(s.help.submenuImage->isVisible());
    EXPECT_TRUE(s.help.dashLabel->isVisible());
    // The list now holds the related topics.
    QStringList related;
    // After opening Cadences the list equals the related topics of id 18, the id this test takes
    // Cadences to have.
    for (const auto& t : QRVHelpMaster::sharedHelpMaster().relatedTopics(18))
        related << t.titulo;
    EXPECT_EQ(s.help.listedTitles(), related);
}

TEST(QRVHelpViewController, RelatedTopicOpensInPlaceAndBackReturnsToTheList)
{
    ShownHelp s;
    s.help.showTopic(18);
    drainMainQueue();
    // A related topic opens in place of the current one; a single back click then returns to the
    // featured list, not to topic 18.
    s.tap("Secondary dominants");
    EXPECT_EQ(s.help.expandedTopicTitulo->text(), "Secondary dominants");
    EXPECT_TRUE(s.help.isShowingFeatured);
    QTest::mouseClick(s.help.backButton, Qt::LeftButton);
    EXPECT_FALSE(s.help.isShowingFeatured);
    EXPECT_EQ(s.help.listedTitles(), s.featuredTitles());
}

TEST(QRVHelpViewController, TypingWhileATopicIsOpenReturnsToTheListAndClearingShowsFeatured)
{
    ShownHelp s;
    s.help.showTopic(10);
    // Typing while a topic is open leaves the topic. Emptying the field below by select-all and
    // backspace brings back both the featured list and the hint label.
    QTest::keyClicks(s.help.searchTextField, "loop");
    drainMainQueue();
    EXPECT_FALSE(s.help.isShowingFeatured);
    EXPECT_TRUE(s.help.listedTitles().contains("Looping bars"));
    s.help.searchTextField->selectAll();
    QTest::keyClick(s.help.searchTextField, Qt::Key_Backspace);
    drainMainQueue();
    EXPECT_EQ(s.help.listedTitles(), s.featuredTitles());
    EXPECT_TRUE(s.help.textBackgroundLabel->isVisible());
}

TEST(QRVHelpViewController, HeadingsDoNotOpenButClearTheSearch)
{
    ShownHelp s;
    const QString heading = s.featuredTitles().front();
    // setText changes the field without key events. Tapping a heading still clears it, but opens
    // no topic, and the heading stays bold.
    s.help.searchTextField->setText("x");
    s.tap(heading);
    EXPECT_TRUE(s.help.searchTextField->text().isEmpty());
    EXPECT_FALSE(s.help.isShowingFeatured);
    EXPECT_EQ(s.button(heading)->font().bold(), true);
}

TEST(QRVHelpViewController, ImagesOfATopicAndIndexesOutsideTheTables)
{
    ShownHelp s;
    // Topic 20 (the song catalogue) has a menu image and no submenu image.
    s.help.showTopic(20);
    EXPECT_TRUE(s.help.curTopicHasMenuImage);
    EXPECT_FALSE(s.help.curTopicHasSubMenuImage);
    EXPECT_TRUE(s.help.menuImage->isVisible());
    EXPECT_FALSE(s.help.dashLabel->isVisible());
    EXPECT_FALSE(s.help.menuImage->pixmap().isNull());

    // A topic whose indexes lie outside the tables shows no images.
    auto& master = QRVHelpMaster::sharedHelpMaster();
    // helpTopicsDicIDToIndex maps a topic id to its index in helpTopicsArray, so this reference
    // edits the shared master's own topic.
    auto& topic = master.helpTopicsArray[size_t(master.helpTopicsDicIDToIndex.value(20))];
    // The shared topic gets its own indexes back for the tests after this one.
    const QRVHelpTopic kept = topic;
    // The test takes both of these indexes to lie outside the image tables; with neither in range,
    // no image or dash is shown.
    topic.menuID = 9;
    topic.subMenuID = 40;
    s.help.showTopic(20);
    EXPECT_FALSE(s.help.curTopicHasMenuImage);
    EXPECT_FALSE(s.help.curTopicHasSubMenuImage);
    EXPECT_FALSE(s.help.menuImage->isVisible());
    // EXPECT failures do not return, so the shared topic is restored even when a check above
    // fails.
    topic = kept;
}

TEST(QRVHelpViewController, CloseReturnsToTheListAndTellsTheMainScreen)
{
    ShownHelp s;
    s.help.showTopic(40);
    QTest::mouseClick(s.help.backButton, Qt::LeftButton);
    s.help.showTopic(40);
    // closeHelpView resets the field and the list and calls the delegate once; clicking the close
    // button below takes the same path, which is why the count reaches 2.
    s.help.closeHelpView();
    EXPECT_FALSE(s.help.isShowingFeatured);
    EXPECT_TRUE(s.help.searchTextField->text().isEmpty());
    EXPECT_EQ(s.help.listedTitles(), s.featuredTitles());
    EXPECT_EQ(s.closing.closes, 1);
    QTest::mouseClick(s.help.closeHelpButton, Qt::LeftButton);
    EXPECT_EQ(s.closing.closes, 2);
}

TEST(QRVHelpViewController, TheControlsActionsCarryTheirNames)
{
    // The actions the controls are bound to: a topic button, the back
    // button, the search field and the close button.
    ShownHelp s;
    plat::Button* topic = nullptr;
    for (auto& b : s.help.buttonsArray) {
        // Any button whose tag is not -1 is taken as a topic; its tag is the id that featuredID
        // must hold once it opens.
        if (b && b->tag != -1) {
            topic = b;
            break;
        }
    }
    ASSERT_NE(topic, nullptr);
    const int id = topic->tag;
    // Calls the bound action methods directly instead of clicking, so each one is checked apart
    // from the signal wiring.
    s.help.buttonAction(topic);
    drainMainQueue();
    EXPECT_TRUE(s.help.isShowingFeatured);
    EXPECT_EQ(s.help.featuredID, id);
    s.help.goBackToGlobalHelp(s.help.backButton);
    EXPECT_FALSE(s.help.isShowingFeatured);
    EXPECT_EQ(s.help.listedTitles(), s.featuredTitles());
    s.help.searchTextField->setText("loop");
    s.help.searchTextChange(s.help.searchTextField);
    EXPECT_TRUE(s.help.listedTitles().contains("Looping bars"));
    EXPECT_FALSE(s.help.textBackgroundLabel->isVisible());
    s.help.closeHelp(s.help.closeHelpButton);
    EXPECT_TRUE(s.help.searchTextField->text().isEmpty());
    EXPECT_EQ(s.help.listedTitles(), s.featuredTitles());
    EXPECT_EQ(s.closing.closes, 1);
}

TEST(QRVHelpViewController, LinksOpenTheBundledGuide)
{
    ShownHelp s;
    QList<QUrl> opened;
    // The lambda records each URL and reports success, so no browser is started and the test can
    // read the paths.
    QRVHelpViewController::urlOpener() = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    // Both links are found by object name and must resolve to local guide pages that exist on
    // disk.
    QTest::mouseClick(s.help.findChild<plat::Button*>("manualLink"), Qt::LeftButton);
    QTest::mouseClick(s.help.findChild<plat::Button*>("videoLink"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("guide/index.html"));
    EXPECT_TRUE(QFile::exists(opened[0].toLocalFile()));
    EXPECT_TRUE(opened[1].toLocalFile().endsWith("guide/lessons.html"));
    EXPECT_TRUE(QFile::exists(opened[1].toLocalFile()));
}

TEST(QRVHelpViewController, ALinkThatCannotOpenSaysSoInAnAlert)
{
    ShownHelp s;
    // The opener reports failure. The responder answers the alert with 0 and is cleared before the
    // checks, so later tests get the default presenter back.
    QRVHelpViewController::urlOpener() = [](const QUrl&) { return false; };
    int answered = 0;
    plat::AlertPresenter::setTestResponder([&answered](const plat::Alert&) {
        ++answered;
        return 0;
    });
    QTest::mouseClick(s.help.findChild<plat::Button*>("manualLink"), Qt::LeftButton);
    plat::AlertPresenter::setTestResponder({});
    ASSERT_EQ(answered, 1);
    // lastAlert still holds the alert after the responder is cleared, so its title and message can
    // be read here.
    ASSERT_TRUE(plat::AlertPresenter::lastAlert().has_value());
    EXPECT_EQ(plat::AlertPresenter::lastAlert()->title, "The page could not be opened");
    EXPECT_TRUE(plat::AlertPresenter::lastAlert()->message.contains("guide/index.html"));
}

} // namespace

namespace {

// Hiding and showing the controller again must drop the open topic and show the featured list with
// no back button.
TEST(QRVHelpViewController, ComingBackOnScreenShowsTheListAgain)
{
    ShownHelp s;
    s.help.showTopic(40);
    ASSERT_TRUE(s.help.isShowingFeatured);
    s.help.hide();
    s.help.show();
    drainMainQueue();
    EXPECT_FALSE(s.help.isShowingFeatured);
    EXPECT_EQ(s.help.listedTitles(), s.featuredTitles());
    EXPECT_FALSE(s.help.backButton->isVisible());
}

} // namespace
