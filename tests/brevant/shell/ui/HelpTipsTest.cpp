/*
 * Tests the help tips master: the stored on/off choice, the tip table, at most one popover at a
 * time, holding tips back while a modal box is open, where a popover is placed, and the
 * help-button path. Every test holds a FreshProgramState, so the shared master, the screen manager
 * and the stored settings start as a new process reads them, and are left that way again
 * afterwards. Presenter supplies a shown screen with a source widget to anchor to. Tips are
 * counted as visible popover children of that screen, because a closed popover is deleted only at
 * a later turn of the loop.
 */
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVPopOverTipViewController.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "FreshProgramState.h"
#include "Platform/foundation/UserDefaults.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

struct Presenter {
    Presenter()
    {
        screen.resize(400, 300);
        screen.show();
        // The source is a child of the screen, so it is deleted with it.
        source = new QWidget(&screen);
        source->setGeometry(100, 100, 40, 20);
    }
    // The tips on screen (a closed one goes at the next turn of the loop).
    QList<QRVPopOverTipViewController*> shown() const
    {
        QList<QRVPopOverTipViewController*> list;
        for (auto* tip : screen.findChildren<QRVPopOverTipViewController*>())
            if (tip->isVisible())
                list << tip;
        return list;
    }
    int tips() const { return int(shown().size()); }
    // The result is the most recent visible tip. Callers first check that tips() is at least 1.
    QRVPopOverTipViewController* tip() const { return shown().last(); }
    plat::Screen screen;
    QWidget* source;
};

TEST(QRVHelpTipsMaster, TipsAreOnWhenNothingIsStoredAndFollowTheStoredChoice)
{
    const shelltest::FreshProgramState fresh;
    // A newly made master reads helpTipsIsOn from storage. With nothing stored it is on; once
    // false is stored, the next master made is off, while the shared master is left alone.
    EXPECT_TRUE(QRVHelpTipsMaster().helpTipsIsOn);
    plat::UserDefaults::standard().setBool("helpTipsIsOn", false);
    EXPECT_FALSE(QRVHelpTipsMaster().helpTipsIsOn);
}

TEST(QRVHelpTipsMaster, TheTableHasFortyOneTipsAndTheThreeToolTips)
{
    const shelltest::FreshProgramState fresh;
    const auto& table = QRVHelpTipsMaster::tipTable();
    // Of the 41 entries, id 10 is the only one allowed empty text; ids 75 to 77 are the tool tips.
    EXPECT_EQ(table.size(), 41u);
    EXPECT_TRUE(table.at(10).isEmpty());
    EXPECT_TRUE(table.at(75).contains("upper-structure", Qt::CaseInsensitive));
    EXPECT_TRUE(table.at(76).contains("target-note", Qt::CaseInsensitive));
    EXPECT_TRUE(table.at(77).contains("chart input")) << "the tools menu has no Analyzer row";
    for (const auto& [id, text] : table) {
        if (id != 10) {
            EXPECT_FALSE(text.isEmpty()) << id;
        }
    }
}

TEST(QRVHelpTipsMaster, OneTipAtATimeAndNoneWhileTipsAreOff)
{
    const shelltest::FreshProgramState fresh;
    Presenter p;
    auto& master = QRVHelpTipsMaster::sharedHelpTipsMaster();
    master.helpTipsIsOn = false;
    // With tips off, nothing is drawn and helpTipIsShowing stays false, so turning tips on lets
    // the same call through.
    master.showTip(100, p.source, &p.screen);
    EXPECT_EQ(p.tips(), 0);
    EXPECT_FALSE(master.helpTipIsShowing);

    master.helpTipsIsOn = true;
    master.showTip(100, p.source, &p.screen);
    ASSERT_EQ(p.tips(), 1);
    EXPECT_TRUE(p.tip()->isVisible());
    EXPECT_EQ(p.tip()->size(), QSize(200, 100));
    EXPECT_TRUE(p.tip()->textLabel->text().startsWith("Click anywhere on the split line"));
    EXPECT_TRUE(master.helpTipIsShowing);

    // While helpTipIsShowing is set, this request draws nothing; the test asks for tip 101 again
    // once the first tip has been closed.
    master.showTip(101, p.source, &p.screen);
    EXPECT_EQ(p.tips(), 1) << "a second tip waits until the first is dismissed";

    p.tip()->close();
    // Closing the tip and draining the queue is what clears helpTipIsShowing.
    shelltest::drainMainQueue();
    EXPECT_FALSE(master.helpTipIsShowing);
    master.showTip(101, p.source, &p.screen);
    ASSERT_EQ(p.tips(), 1);
    EXPECT_EQ(p.tip()->mensaje, "Click this button to split the main view back into the top and bottom panels.");
}

TEST(QRVHelpTipsMaster, RegressionNoTipIsDrawnOverAQuestionOnScreen)
{
    const shelltest::FreshProgramState fresh;
    Presenter p;
    auto& master = QRVHelpTipsMaster::sharedHelpTipsMaster();
    master.helpTipsIsOn = true;
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Cannot Open File"),
                                QStringLiteral("The file could not be read."), QMessageBox::Ok, &p.screen);
    // open() shows the box modally without blocking, so showTip runs while the box is the active
    // modal widget.
    box->open();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    // With a modal widget active, nothing is drawn and the flag stays false; after the box is
    // gone, the same call shows the tip.
    master.showTip(100, p.source, &p.screen);
    EXPECT_EQ(p.tips(), 0) << "a tip over the question's text";
    EXPECT_FALSE(master.helpTipIsShowing);
    box->done(QMessageBox::Ok);
    delete box;
    master.showTip(100, p.source, &p.screen);
    EXPECT_EQ(p.tips(), 1) << "the tip waited, it was not lost";
}

TEST(QRVHelpTipsMaster, UnknownIdShowsAnEmptyPopoverAnchoredBelowTheSourceCentre)
{
    const shelltest::FreshProgramState fresh;
    Presenter p;
    auto& master = QRVHelpTipsMaster::sharedHelpTipsMaster();
    // An unknown id gives a popover with an empty message, horizontally centred on the source
    // within 1 pixel and below its centre.
    master.showTip(9999, p.source, &p.screen);
    ASSERT_EQ(p.tips(), 1);
    EXPECT_TRUE(p.tip()->mensaje.isEmpty());
    const QPoint centre = p.source->mapToGlobal(p.source->rect().center());
    EXPECT_NEAR(p.tip()->globalFrame().center().x(), centre.x(), 1);
    EXPECT_GT(p.tip()->globalFrame().top(), centre.y());
}

TEST(QRVHelpTipsMaster, TipAtTheHelpButtonShowsEvenWhileAnotherTipShowsAndTakesItsPlace)
{
    const shelltest::FreshProgramState fresh;
    plat::Screen* main = QRVMasterControllerManager::sharedManager().masterVC();
    main->resize(800, 600);
    auto* tipsButton = new QWidget(main);
    tipsButton->setObjectName("helpTipButton");
    tipsButton->setGeometry(400, 10, 30, 30);
    main->show();
    auto& master = QRVHelpTipsMaster::sharedHelpTipsMaster();
    // The flag is forced on to show that showTipAtHelpButton ignores it, and that its second call
    // replaces the first tip instead of stacking on it.
    master.helpTipIsShowing = true;
    master.showTipAtHelpButton(3);
    master.showTipAtHelpButton(4);
    // One tip at a time: the later one, never one over the other.
    std::vector<QRVPopOverTipViewController*> shown;
    for (auto* tip : main->findChildren<QRVPopOverTipViewController*>())
        if (tip->isVisible())
            shown.push_back(tip);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->mensaje, master.tipDict.at(4));
    // Anchored at the bottom centre of the tips button.
    const QPoint bottom = tipsButton->mapToGlobal(QPoint(tipsButton->rect().center().x(), tipsButton->rect().bottom()));
    EXPECT_NEAR(shown[0]->globalFrame().center().x(), bottom.x(), 1);
    EXPECT_GT(shown[0]->globalFrame().top(), bottom.y());
}

TEST(QRVHelpTipsMaster, RegressionATipAtTheHelpButtonDoesNotMakeTheMainScreen)
{
    // The staff menu's cells ask for a tip when they open. With no main
    // screen yet, that made one off screen, and its first polish installed
    // the main screen's lead-sheet refresh over the one in use.
    const shelltest::FreshProgramState fresh;
    auto& master = QRVHelpTipsMaster::sharedHelpTipsMaster();
    master.showTipAtHelpButton(51);
    const auto& manager = QRVMasterControllerManager::shared();
    // After the call there is either no manager or one without realMasterVC, and tip 51 is not
    // marked as shown, so it can still appear later.
    EXPECT_TRUE(!manager || !manager->realMasterVC);
    EXPECT_FALSE(master.shownTipIDs.count(51));
}

TEST(QRVHelpTipsMaster, ATipThatCannotBeShownDoesNotBlockTheNext)
{
    const shelltest::FreshProgramState fresh;
    auto& master = QRVHelpTipsMaster::sharedHelpTipsMaster();
    plat::Screen hidden;
    // With no source, nothing is shown and the flag is left false, so the next tip is not held
    // back.
    master.showTip(100, nullptr, &hidden);
    EXPECT_FALSE(master.helpTipIsShowing);
}

} // namespace

// A tip's popover is 200 points wide and at least 100 high; every tip of the
// table shows whole inside it (a long one in a smaller font, the longest in a
// taller popover) instead of being cut.
TEST(QRVHelpTipsMaster, EveryTipShowsWholeInsideItsPopover)
{
    const shelltest::FreshProgramState fresh;
    for (const auto& [id, text] : QRVHelpTipsMaster::tipTable()) {
        // A new Presenter for each tip gives every popover its own screen, with no earlier tip
        // still showing.
        Presenter p;
        QRVPopOverTipViewController* tip = presentPopOverTip(&p.screen, text, p.source, false);
        ASSERT_NE(tip, nullptr) << id;
        EXPECT_EQ(tip->width(), 200) << id;
        EXPECT_GE(tip->height(), 100) << id;
        const QRect inside = tip->textLabel->contentsRect();
        // The height is the word-wrapped bounding box of the text in the label's font at the
        // label's inner width. For example, text needing 130 pixels passes only if the popover has
        // grown so that the inner height is at least 130.
        const int needed = QFontMetrics(tip->textLabel->font())
                               .boundingRect(QRect(0, 0, inside.width(), 10000), Qt::TextWordWrap, text)
                               .height();
        EXPECT_LE(needed, inside.height()) << id << " " << text.toStdString();
        // Each popover is closed before its Presenter's screen is destroyed at the end of the loop
        // body.
        tip->close();
    }
}
