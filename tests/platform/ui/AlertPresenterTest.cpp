/*
 * Tests how AlertPresenter delivers the answer to an alert. With a test responder installed,
 * present hands the alert to the responder, which returns an action index. The chosen handler runs
 * only once the event loop turns, an index outside the actions runs nothing and writes one console
 * line, and lastAlert and presentedCount record each presentation. Without a responder, present
 * with an owner opens a QMessageBox and returns while the box is still showing, so the tests can
 * find it and answer it by key or by click.
 */
#include "Platform/ui/AlertPresenter.h"
#include "Platform/foundation/Console.h"
#include "platform/ui/RecordingScreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using plat::Alert;
using plat::AlertAction;
using plat::AlertPresenter;

namespace {

// "Delete song?" with three answers that record which one ran.
class AlertAnswers : public ::testing::Test {
protected:
    // The fixture is rebuilt before each test, so ran starts empty and every handler captures this
    // test's fixture.
    void SetUp() override
    {
        alert = Alert("Delete song?", "The song will be removed from the catalogue.");
        alert.addAction("DELETE", AlertAction::Style::Destructive, [this] { ran.append("DELETE"); });
        alert.addAction("KEEP", AlertAction::Style::Default, [this] { ran.append("KEEP"); });
        alert.addAction("CANCEL", AlertAction::Style::Cancel, [this] { ran.append("CANCEL"); });
        // The count is the process's: earlier tests presented alerts too.
        presentedBefore = AlertPresenter::presentedCount();
    }
    // Clears the responder so one test's answer never carries into the next test, and the
    // message-box tests, which set no responder, get a real box.
    void TearDown() override { AlertPresenter::setTestResponder({}); }

    QMessageBox* openBox() const
    {
        // Returns the first visible QMessageBox among the top-level widgets, or nullptr when none
        // is open; the nullptr case is how a test sees that an answered box has closed.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    // Alerts presented since the test started.
    int presented() const { return AlertPresenter::presentedCount() - presentedBefore; }

    Alert alert;
    QStringList ran;
    int presentedBefore = 0;
};

TEST_F(AlertAnswers, ResponderChoosesTheActionWhoseHandlerRunsAfterTheAlert)
{
    const QStringList titles = {"DELETE", "KEEP", "CANCEL"};
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        ran.clear();
        QStringList seenActions;
        // The responder captures by reference. present calls it before returning, while title and
        // seenActions are still alive.
        AlertPresenter::setTestResponder([&](const Alert& shown) {
            for (const AlertAction& a : shown.actions)
                seenActions.append(a.title);
            // indexOfAction maps the title back to its position, which is 0 to 2 here.
            return shown.indexOfAction(title);
        });
        AlertPresenter::present(alert);
        EXPECT_EQ(seenActions, titles); // the answers in the order given
        EXPECT_TRUE(ran.isEmpty());     // not before the alert has closed
        // The handlers run from here, after present has returned.
        QCoreApplication::processEvents();
        EXPECT_EQ(ran, QStringList({title}));
    }
    ASSERT_TRUE(AlertPresenter::lastAlert().has_value());
    EXPECT_EQ(AlertPresenter::lastAlert()->title, "Delete song?");
    EXPECT_EQ(AlertPresenter::lastAlert()->message, "The song will be removed from the catalogue.");
    // The loop presents the alert once per title, which makes 3 presentations.
    EXPECT_EQ(presented(), 3);
}

TEST_F(AlertAnswers, CancelStyleIsFoundAndAnsweredLikeAnyAction)
{
    // CANCEL was added third, so its index is 2; an alert with no cancel-style action gives -1.
    EXPECT_EQ(alert.cancelActionIndex(), 2);
    EXPECT_EQ(Alert("t", "m").cancelActionIndex(), -1);
    AlertPresenter::setTestResponder([](const Alert& shown) { return shown.cancelActionIndex(); });
    AlertPresenter::present(alert);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList({"CANCEL"}));
}

TEST_F(AlertAnswers, AnAnswerOutsideTheActionsRunsNothing)
{
    plat::ConsoleCapture console;
    // Both -1 and 3 fall outside the indices 0 to 2. Each answer is still counted as presented and
    // writes one console line, so two presentations give two lines and run no handler.
    for (int index : {-1, 3}) {
        AlertPresenter::setTestResponder([index](const Alert&) { return index; });
        AlertPresenter::present(alert);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(console.lines().size(), 2);
    EXPECT_EQ(presented(), 2);
}

TEST_F(AlertAnswers, ActionsWithoutHandlersAreFine)
{
    Alert plain("Low Memory Warning", "Memory is almost full.");
    plain.addAction("OK", AlertAction::Style::Default);
    // Answering with the only action, index 0, must go through even though that action has no
    // handler.
    AlertPresenter::setTestResponder([](const Alert&) { return 0; });
    AlertPresenter::present(plain);
    QCoreApplication::processEvents();
    EXPECT_EQ(AlertPresenter::lastAlert()->actions.size(), 1u);
}

TEST_F(AlertAnswers, MessageBoxKeepsTheOrderAndEscapeCancels)
{
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    AlertPresenter::present(alert, &owner);
    QMessageBox* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Delete song?");
    EXPECT_EQ(box->informativeText(), "The song will be removed from the catalogue.");

    QList<QAbstractButton*> buttons = box->buttons();
    // buttons() need not return the buttons in their on-screen order, so they are sorted by x
    // position before the order is compared.
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QStringList shownOrder;
    for (QAbstractButton* b : buttons)
        shownOrder.append(b->text());
    EXPECT_EQ(shownOrder, QStringList({"DELETE", "KEEP", "CANCEL"}));
    // The default-style action becomes the box's default button.
    EXPECT_EQ(box->defaultButton()->text(), "KEEP");

    // Escape answers with the cancel action. Its handler, like any other, waits for the event loop
    // to turn.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList({"CANCEL"}));
}

// Escape answers with the cancel action wherever it stands among the
// buttons, the first place included.
TEST(AlertPresenter, EscapeIsTheCancelActionWhereverItStands)
{
    // Places the cancel action first, then in the middle, then last, with destructive actions
    // around it.
    for (int at : {0, 1, 2}) {
        Alert alert("Replace the song?", "");
        for (int i = 0; i < 3; ++i)
            alert.addAction(QStringLiteral("ACTION %1").arg(i),
                            i == at ? AlertAction::Style::Cancel : AlertAction::Style::Destructive);
        // messageBox builds the box without showing it, and the unique_ptr deletes it at the end
        // of each round.
        std::unique_ptr<QMessageBox> box(AlertPresenter::messageBox(alert));
        ASSERT_NE(box->escapeButton(), nullptr) << "cancel at " << at;
        EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("ACTION %1").arg(at));
    }
}

TEST_F(AlertAnswers, MessageBoxRunsTheClickedAction)
{
    QWidget owner;
    owner.show();
    AlertPresenter::present(alert, &owner);
    QMessageBox* box = openBox();
    ASSERT_NE(box, nullptr);
    QAbstractButton* destroy = nullptr;
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == "DELETE")
            destroy = b;
    }
    ASSERT_NE(destroy, nullptr);
    QTest::mouseClick(destroy, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList({"DELETE"}));
    // Clicking a button closes the box, so no visible box remains.
    EXPECT_EQ(openBox(), nullptr);
}

} // namespace
