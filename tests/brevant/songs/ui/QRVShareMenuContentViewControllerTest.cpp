/*
 * Tests the share menu's table: with no header, three 50-pixel rows for import, export and print,
 * built from the three cell identifiers, and a print row that grows when its open button is
 * tapped. Each test registers the screens before it builds the menu, and tests that check geometry
 * set the table's height animation to zero, so that sizes are final once the main queue is
 * drained.
 */
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/menus/ui/QRVExportTableViewCell.h"
#include "Brevant/menus/ui/QRVImportTableViewCell.h"
#include "Brevant/menus/ui/QRVPrintTableViewCell.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Brevant/songs/ui/QRVShareMenuContentViewController.h"
#include "Platform/ui/Button.h"
#include "SongLibraryTestSupport.h"
#include "common/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The three cells belong to the menus: the program registers them at
// start-up, and so does each test before it builds the menu.
void registerCells()
{
    QRVScreenRegistry::registerScreens();
}

TEST(QRVShareMenuContentViewController, ShowsImportExportAndPrintInThatOrderUnderNoHeader)
{
    registerCells();
    // With a zero-length animation, row heights and positions are already final after the queue
    // drains.
    plat::TableView::setHeightAnimationDuration(0.0);
    QRVShareMenuContentViewController menu;
    menu.resize(320, 500);
    menu.show();
    songlibrary::drainMainQueue();

    // With no header, the table starts at the top of the menu.
    EXPECT_EQ(menu.headerHeight(), 0.0);
    EXPECT_EQ(menu.tabla->geometry().top(), 0);
    ASSERT_EQ(menu.tabla->numberOfRows(), 3);
    EXPECT_NE(qobject_cast<QRVImportTableViewCell*>(menu.tabla->cellForRow(0)), nullptr);
    EXPECT_NE(qobject_cast<QRVExportTableViewCell*>(menu.tabla->cellForRow(1)), nullptr);
    auto* print = qobject_cast<QRVPrintTableViewCell*>(menu.tabla->cellForRow(2));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->printButton->text(), QStringLiteral("Print Lead Sheet"));
    // Rows stack with no gaps: tops at 0, 50 and 100.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(menu.tabla->cellForRow(row)->height(), 50) << row;
        EXPECT_EQ(menu.tabla->cellForRow(row)->geometry().top(), 50 * row) << row;
    }
}

TEST(QRVShareMenuContentViewController, RowsComeFromTheThreeCellIdentifiers)
{
    registerCells();
    EXPECT_EQ(QRVShareMenuContentViewController::cellIdentifiers(),
              (QStringList{"QRVImportTableViewCell", "QRVExportTableViewCell", "QRVPrintTableViewCell"}));
    QRVShareMenuContentViewController menu;
    menu.show();
    songlibrary::drainMainQueue();
    // Any row past the second is the print cell.
    auto* extra = qobject_cast<QRVPrintTableViewCell*>(menu.makeCell(*menu.tabla, QRVIndexPath{7, 0}));
    ASSERT_NE(extra, nullptr);
    delete extra;
}

TEST(QRVShareMenuContentViewController, PrintRowOpensToItsButton)
{
    registerCells();
    plat::TableView::setHeightAnimationDuration(0.0);
    QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = false;
    QRVShareMenuContentViewController menu;
    menu.resize(320, 500);
    menu.show();
    songlibrary::drainMainQueue();
    auto* cell = qobject_cast<QRVPrintTableViewCell*>(menu.tabla->cellForRow(2));
    ASSERT_NE(cell, nullptr);
    // The tap's work is queued, so the queue is drained before the checks.
    QTest::mouseClick(cell->openButton, Qt::LeftButton);
    songlibrary::drainMainQueue();
    EXPECT_TRUE(cell->isOpen);
    // Only the print row grows, to 120; import and export stay at 50.
    EXPECT_EQ(menu.cellHeights, (std::vector<double>{50, 50, 120}));
}

} // namespace
