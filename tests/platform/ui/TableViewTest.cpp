/*
 * Tests a table view fed by one object that is both its data source and its delegate. That object
 * counts the cells it makes and gives each row's height. The tests check two things: that an
 * update block re-lays rows at new heights, animated, while keeping the same cell widgets, and
 * that scrolling to a row sets the scroll bar from the rows' heights.
 */
#include "Platform/ui/TableView.h"

#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

struct Rows : plat::TableViewDataSource, plat::TableViewDelegate {
    std::vector<double> heights{50, 50, 50};
    int cellsMade = 0;
    int numberOfRows(plat::TableView&) override { return int(heights.size()); }
    QWidget* cellForRow(plat::TableView&, int) override
    {
        // Counts each call, so a test can tell whether an update re-used the cells or asked for
        // new ones.
        ++cellsMade;
        return new QWidget;
    }
    double heightForRow(plat::TableView&, int row) override { return heights[size_t(row)]; }
};

// The table on screen, 200 by 300, filled from the rows.
void showRows(plat::TableView& table, Rows& rows)
{
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.resize(200, 300);
    table.show();
    table.reloadData();
}

TEST(TableView, UpdateBlockAnimatesToTheNewHeightsWithoutNewCells)
{
    Rows rows;
    plat::TableView table;
    showRows(table, rows);
    ASSERT_EQ(rows.cellsMade, 3);
    QWidget* second = table.cellForRow(1);
    EXPECT_EQ(second->geometry(), QRect(0, 50, table.viewport()->width(), 50));

    plat::TableView::setHeightAnimationDuration(0.3);
    rows.heights[0] = 150;
    table.beginUpdates();
    table.endUpdates();
    EXPECT_TRUE(table.isAnimating());
    // Row 0 is now 150 tall, so row 1's target top is 150 while its cell is still moving there.
    EXPECT_EQ(table.rectForRow(1).top(), 150) << "the target is known at once";
    table.finishAnimations();
    EXPECT_FALSE(table.isAnimating());
    EXPECT_EQ(second->geometry().top(), 150);
    EXPECT_EQ(table.cellForRow(1), second);
    EXPECT_EQ(rows.cellsMade, 3);
    EXPECT_EQ(table.rowForCell(second), 1);
    // There are only three rows (0 to 2), so row 3 has no cell.
    EXPECT_EQ(table.cellForRow(3), nullptr);
}

TEST(TableView, ScrollsARowToTheTopOrTheMiddle)
{
    Rows rows;
    rows.heights.assign(20, 50);
    plat::TableView table;
    showRows(table, rows);
    table.scrollToRow(10, plat::TableView::ScrollPosition::top, false);
    // Ten rows of 50 lie above row 10, so its top is at 500.
    EXPECT_EQ(table.verticalScrollBar()->value(), 500);
    table.scrollToRow(10, plat::TableView::ScrollPosition::middle, false);
    // Row 10's centre is 500 + 50 / 2 = 525, and the view scrolls so that point sits at half the
    // viewport's height.
    EXPECT_EQ(table.verticalScrollBar()->value(), 525 - table.viewport()->height() / 2);
}

} // namespace
