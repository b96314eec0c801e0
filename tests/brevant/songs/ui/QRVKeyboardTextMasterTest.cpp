/*
 * Checks that the shared keyboard watcher's isVisible follows the focus of editable text widgets
 * in a real window, and how endEditing and a host's dismiss action work together. The fixture
 * registers the watcher and shows a 400 by 600 host, then waits until that window is active,
 * because Qt delivers focus changes to the active window and every assertion here depends on focus
 * events. Widgets are made as children of the host, so they go away with it when each test ends.
 */
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/songs/ui/QRVKeyboardTextMaster.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "SongLibraryTestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Stands in for the main screen: a window with a side-menu area. Its dismiss
// action does what the main screen's does: with the keyboard up it only ends
// editing in its view, otherwise it closes the open side menu.
class MenuHost : public QWidget {
public:
    // The side menu now open, or null; dismissAction sets it back to null after hiding it, so a
    // further dismiss with no menu does nothing.
    QWidget* openMenu = nullptr;
    void dismissAction()
    {
        // The keyboard check comes first, so a dismiss while typing only ends editing and leaves
        // the menu open; the next dismiss, with the keyboard down, closes it.
        if (QRVKeyboardTextMaster::shared().isVisible) {
            QRVKeyboardTextMaster::endEditing(this);
            return;
        }
        if (openMenu) {
            openMenu->hide();
            openMenu = nullptr;
        }
    }
};

class QRVKeyboardTextMasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered in every SetUp because the watcher is shared and outlives each test; the
        // second test checks that registering again does not stop it following focus.
        QRVKeyboardTextMaster::shared().registerForKeyboardNotifications();
        host.resize(400, 600);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    MenuHost host;
};

TEST_F(QRVKeyboardTextMasterTest, FollowsTheFocusOfTextWidgets)
{
    auto* layout = new QVBoxLayout(&host);
    auto* line = new QLineEdit;
    auto* readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    auto* text = new QPlainTextEdit;
    auto* button = new QPushButton(QStringLiteral("OK"));
    button->setFocusPolicy(Qt::StrongFocus);
    for (QWidget* w : std::initializer_list<QWidget*>{line, readOnly, text, button})
        layout->addWidget(w);
    // Lets the queued layout and show work run, so every widget is visible and laid out before
    // focus starts moving.
    songlibrary::drainMainQueue();

    auto& watcher = QRVKeyboardTextMaster::shared();
    EXPECT_FALSE(watcher.isVisible);
    // Traced case by case: an editable line edit raises the keyboard, a button lowers it, a plain
    // text edit raises it, a read-only line edit lowers it, and clearing focus lowers it.
    line->setFocus();
    EXPECT_TRUE(watcher.isVisible);
    button->setFocus();
    EXPECT_FALSE(watcher.isVisible);
    text->setFocus();
    EXPECT_TRUE(watcher.isVisible);
    readOnly->setFocus();
    EXPECT_FALSE(watcher.isVisible) << "a read-only field takes no typing";
    line->setFocus();
    line->clearFocus();
    EXPECT_FALSE(watcher.isVisible);
}

TEST_F(QRVKeyboardTextMasterTest, RegisteringAgainKeepsFollowingTheFocus)
{
    auto& watcher = QRVKeyboardTextMaster::shared();
    // These children are added after the host is already shown, and Qt keeps such children hidden
    // until show is called on them.
    auto* line = new QLineEdit(&host);
    auto* other = new QLineEdit(&host);
    line->show();
    other->show();
    line->setFocus();
    // Registering while a field already has focus leaves isVisible true.
    watcher.registerForKeyboardNotifications();
    EXPECT_TRUE(watcher.isVisible);
    other->setFocus();
    EXPECT_TRUE(watcher.isVisible) << "from one text field to another the keyboard stays up";
    other->clearFocus();
    EXPECT_FALSE(watcher.isVisible);
}

TEST_F(QRVKeyboardTextMasterTest, DismissFirstEndsEditingThenClosesTheMenu)
{
    songlibrary::quietMenus();
    songlibrary::storeCatalogue({songlibrary::header("id000000001", "Blues For Two")});
    auto* menu = new QRVSongListTableViewController(&host);
    menu->setGeometry(80, 0, 320, 600);
    menu->show();
    host.openMenu = menu;
    songlibrary::drainMainQueue();

    menu->searchTextField->setFocus();
    // Types text into the field so the test can check that ending editing keeps what was typed.
    QTest::keyClicks(menu->searchTextField, QStringLiteral("blu"));
    ASSERT_TRUE(QRVKeyboardTextMaster::shared().isVisible);

    // The keyboard is up, so this call only runs endEditing on the host: the search field loses
    // focus, and its text and the menu stay as they were.
    host.dismissAction();
    EXPECT_FALSE(menu->searchTextField->hasFocus()) << "editing ended";
    EXPECT_TRUE(menu->isVisible()) << "the menu stays open";
    EXPECT_FALSE(QRVKeyboardTextMaster::shared().isVisible);
    EXPECT_EQ(menu->searchTextField->text(), QStringLiteral("blu"));

    host.dismissAction();
    EXPECT_FALSE(menu->isVisible()) << "the second dismiss closes the menu";
}

TEST_F(QRVKeyboardTextMasterTest, EndEditingLeavesTextOutsideTheViewAlone)
{
    auto* inside = new QWidget(&host);
    auto* outsideLine = new QLineEdit(&host);
    inside->show();
    outsideLine->show();
    outsideLine->setFocus();
    // Focus sits outside the widget passed in, so nothing changes; a null view changes nothing
    // either; the host contains the field, so the third call clears its focus.
    QRVKeyboardTextMaster::endEditing(inside);
    EXPECT_TRUE(outsideLine->hasFocus());
    QRVKeyboardTextMaster::endEditing(nullptr);
    EXPECT_TRUE(outsideLine->hasFocus());
    QRVKeyboardTextMaster::endEditing(&host);
    EXPECT_FALSE(outsideLine->hasFocus());
}

} // namespace
