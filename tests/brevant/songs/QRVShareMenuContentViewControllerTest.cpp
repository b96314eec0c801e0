/*
 * Tests the share menu: it shows three placeholder rows titled Import, Export and Print, 50 high
 * and stacked from the top with no header, and a click on a row's open button leaves every row
 * closed. The row type comes from the list of three cell identifiers, and any row past the second
 * uses the last of them.
 */
#include "Brevant/songs/QRVShareMenuContentViewController.h"
#include "Brevant/shell/QRVHelpTipsMaster.h"
#include "Brevant/songs/QRVShareMenuPlaceholderCell.h"
#include "Platform/ui/Button.h"
#include "SongLibraryTestSupport.h"
#include "common/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(QRVShareMenuContentViewController, ShowsImportExportAndPrintInThatOrderUnderNoHeader)
{
    // With no height animation, the heights and geometry read below are the final ones.
    plat::TableView::setHeightAnimationDuration(0.0);
    QRVShareMenuContentViewController menu;
    menu.resize(320, 500);
    menu.show();
    // Runs the layout work queued on the main queue before the geometry is read.
    songlibrary::drainMainQueue();

    EXPECT_EQ(menu.headerHeight(), 0.0);
    EXPECT_EQ(menu.tabla->geometry().top(), 0);
    ASSERT_EQ(menu.tabla->numberOfRows(), 3);
    const QStringList titles{"Import", "Export", "Print"};
    for (int row = 0; row < 3; ++row) {
        auto* cell = qobject_cast<QRVShareMenuPlaceholderCell*>(menu.tabla->cellForRow(row));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->titleLabel->text(), titles[row]);
        EXPECT_EQ(cell->height(), 50);
        // Rows are stacked with no gap, so row n starts at 50·n: 0, 50, 100.
        EXPECT_EQ(cell->geometry().top(), 50 * row);
    }
}

TEST(QRVShareMenuContentViewController, RowsComeFromTheThreeCellIdentifiers)
{
    EXPECT_EQ(QRVShareMenuContentViewController::cellIdentifiers(),
              (QStringList{"QRVImportTableViewCell", "QRVExportTableViewCell", "QRVPrintTableViewCell"}));
    QRVShareMenuContentViewController menu;
    menu.show();
    songlibrary::drainMainQueue();
    // Any row past the second is the print cell.
    auto* extra = qobject_cast<QRVShareMenuPlaceholderCell*>(menu.makeCell(*menu.tabla, QRVIndexPath{7, 0}));
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->titleLabel->text(), QStringLiteral("Print"));
    delete extra;
}

TEST(QRVShareMenuContentViewController, PlaceholderRowsStayClosed)
{
    plat::TableView::setHeightAnimationDuration(0.0);
    // Help tips are switched off before the click on the open button.
    QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = false;
    QRVShareMenuContentViewController menu;
    menu.resize(320, 500);
    menu.show();
    songlibrary::drainMainQueue();
    auto* cell = qobject_cast<QRVShareMenuPlaceholderCell*>(menu.tabla->cellForRow(1));
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(cell->openButton, Qt::LeftButton);
    songlibrary::drainMainQueue();
    EXPECT_FALSE(cell->isOpen);
    // All three heights stay at 50 after the click.
    EXPECT_EQ(menu.cellHeights, (std::vector<double>{50, 50, 50}));
}

} // namespace
