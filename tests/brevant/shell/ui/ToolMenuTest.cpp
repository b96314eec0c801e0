/*
 * Exercises the tool menu controller and its expandable cells through a small subclass whose row
 * count, single-open mode, scrolling and open height each test sets before showing. The ShownMenu
 * fixture turns off height animation and help tips, shows the menu and drains the main queue, so
 * every check reads settled state. Taps go through each cell's openButton, and results are read
 * back from cellHeights, cell flags, border colours, geometry and the scroll bar. The tests expect
 * closed rows to be 50 points high.
 */
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVPopOverTipViewController.h"
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "FreshProgramState.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/Button.h"
#include "ShellTestSupport.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using shelltest::drainMainQueue;

namespace {

// Gives a fixed open height and help tip ID. refreshes counts the calls to setOpen(true) after the
// base class has handled them.
class TallCell : public QRVExpandableTableViewCell {
public:
    // Test 236 passes a tip of -1 and expects no tip to appear.
    explicit TallCell(double height, int tip = -1)
        : openAt(height)
        , tip(tip)
    {
    }
    double openHeight() const override { return openAt; }
    int helpTipID() const override { return tip; }
    void setOpen(bool open) override
    {
        QRVExpandableTableViewCell::setOpen(open);
        if (open)
            ++refreshes;
    }
    int refreshes = 0;

private:
    double openAt;
    int tip;
};

// Each public field backs one overridden query, so a test can change the menu's shape before
// calling show().
class TestMenu : public QRVToolMenuViewController {
public:
    int rows = 4;
    bool oneOpen = true;
    bool scrolls = true;
    double cellOpenHeight = 200.0;

    int numberOfCells() const override { return rows; }
    bool keepsOneCellOpen() const override { return oneOpen; }
    bool scrollsToOpenedCell() const override { return scrolls; }
    void registerCells() override
    {
        // The factory reads cellOpenHeight when a cell is made, so a test must set it before the
        // cells exist, as test 191 does before show().
        registerCell("TallCell", [this] { return new TallCell(cellOpenHeight); });
    }
    QRVExpandableTableViewCell* makeCell(plat::TableView&, const QRVIndexPath&) override
    {
        return dequeueCell("TallCell");
    }

    // Returns nullptr when the row's cell is not a TallCell.
    TallCell* cell(int row) const { return dynamic_cast<TallCell*>(tabla->cellForRow(row)); }

protected:
    void viewDidAppear(bool animated) override
    {
        QRVToolMenuViewController::viewDidAppear(animated);
        // The request is opened only after the base class has handled the appearance, and the load
        // tests rely on this on every show.
        openCellRequestedOnLoad();
    }
};

struct ShownMenu {
    // It is declared before menu, so it is built before the menu and destroyed after it.
    const shelltest::FreshProgramState fresh;
    ShownMenu()
    {
        // Zero duration lets drainMainQueue alone bring the heights to their final values.
        plat::TableView::setHeightAnimationDuration(0.0);
        // Keeps cells from raising tips as they open.
        QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = false;
        menu.resize(320, 400);
    }
    void show()
    {
        menu.show();
        drainMainQueue();
    }
    void tapHeader(int row)
    {
        TallCell* cell = menu.cell(row);
        // A failed ASSERT here returns only from tapHeader, not from the calling test.
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell->openButton, Qt::LeftButton);
        drainMainQueue();
    }
    TestMenu menu;
};

// There are four closed rows of 50 points. Opening row 2 closes row 0, so row 2's top is 2 × 50 =
// 100.
TEST(QRVToolMenuViewController, OneOpenRowAtATime)
{
    ShownMenu m;
    m.show();
    ASSERT_EQ(m.menu.cellHeights, (std::vector<double>{50, 50, 50, 50}));

    m.tapHeader(0);
    EXPECT_EQ(m.menu.cellHeights, (std::vector<double>{200, 50, 50, 50}));
    EXPECT_TRUE(m.menu.cell(0)->isOpen);
    EXPECT_EQ(m.menu.cell(0)->height(), 200) << "the row's height is the cell's open height";

    m.tapHeader(2);
    EXPECT_EQ(m.menu.cellHeights, (std::vector<double>{50, 50, 200, 50}));
    EXPECT_FALSE(m.menu.cell(0)->isOpen);
    // The tests expect a closed border of white 0.15 and an open border of white 0.3.
    EXPECT_EQ(m.menu.cell(0)->borderColor(), plat::SystemColors::white(0.15));
    EXPECT_TRUE(m.menu.cell(2)->isOpen);
    EXPECT_EQ(m.menu.cell(2)->borderColor(), plat::SystemColors::white(0.3));
    EXPECT_EQ(m.menu.cell(2)->geometry().top(), 100);

    // Closing the last row that reported touches no other row.
    m.tapHeader(2);
    EXPECT_EQ(m.menu.cellHeights, (std::vector<double>{50, 50, 50, 50}));
    // The index of the last open row is kept even after that row closes.
    ASSERT_TRUE(m.menu.lastOpenCellIndexPath.has_value());
    EXPECT_EQ(m.menu.lastOpenCellIndexPath->row, 2);
}

TEST(QRVToolMenuViewController, SeveralRowsOpenWhenTheMenuAllowsIt)
{
    ShownMenu m;
    m.menu.oneOpen = false;
    m.show();
    m.tapHeader(0);
    m.tapHeader(3);
    EXPECT_EQ(m.menu.cellHeights, (std::vector<double>{200, 50, 50, 200}));
    // When several rows may be open, lastOpenCellIndexPath stays empty.
    EXPECT_FALSE(m.menu.lastOpenCellIndexPath.has_value());
}

TEST(QRVToolMenuViewController, ScrollsToTheChangedRowOnlyWhenAsked)
{
    // Each mode gets a fresh fixture. There are 12 rows of 50 in a view 300 points high, and row
    // 10 starts at 500, out of view, so only the scrolling mode moves the offset.
    for (bool scrolls : {true, false}) {
        ShownMenu m;
        m.menu.rows = 12;
        m.menu.scrolls = scrolls;
        m.menu.resize(320, 300);
        m.show();
        m.tapHeader(10);
        const int offset = m.menu.tabla->verticalScrollBar()->value();
        if (scrolls) {
            EXPECT_GT(offset, 0);
        } else {
            EXPECT_EQ(offset, 0);
        }
    }
}

TEST(QRVToolMenuViewController, LeavingClosesEveryRowAndARequestedRowOpensOnce)
{
    ShownMenu m;
    m.show();
    m.tapHeader(1);
    // Hiding the menu closes every row.
    m.menu.hide();
    drainMainQueue();
    EXPECT_EQ(m.menu.cellHeights, (std::vector<double>{50, 50, 50, 50}));

    m.menu.cellRowToOpenOnLoad = 3;
    m.show();
    EXPECT_EQ(m.menu.cellHeights, (std::vector<double>{50, 50, 50, 200}));
    EXPECT_TRUE(m.menu.cell(3)->isOpen);
    // Opening consumes the request, which resets it to -1.
    EXPECT_EQ(m.menu.cellRowToOpenOnLoad, -1);

    m.menu.hide();
    m.show();
    EXPECT_EQ(m.menu.cellHeights, (std::vector<double>{50, 50, 50, 50})) << "the request was consumed";
}

TEST(QRVToolMenuViewController, ARequestedRowTheMenuDoesNotHaveIsDropped)
{
    ShownMenu m;
    // With only four rows, row 9 does not exist, and the request is still cleared.
    m.menu.cellRowToOpenOnLoad = 9;
    m.show();
    EXPECT_EQ(m.menu.cellHeights, (std::vector<double>{50, 50, 50, 50}));
    EXPECT_EQ(m.menu.cellRowToOpenOnLoad, -1);
}

TEST(QRVToolMenuViewController, RowsAddedAfterLoadingStartClosed)
{
    ShownMenu m;
    m.show();
    m.menu.rows = 6;
    // Rows appended on reload get the closed height of 50.
    m.menu.tabla->reloadData();
    EXPECT_EQ(m.menu.cellHeights.size(), 6u);
    EXPECT_EQ(m.menu.cellHeights[5], 50.0);
    EXPECT_EQ(m.menu.cell(5)->height(), 50);
}

TEST(QRVToolMenuViewController, ACellLeftAtFiftyPointsIsShownClosedWhenReconfigured)
{
    ShownMenu m;
    // The open height equals the closed height, and after reloadData the test expects the cell to
    // show as closed.
    m.menu.cellOpenHeight = 50.0;
    m.show();
    m.tapHeader(1);
    EXPECT_TRUE(m.menu.cell(1)->isOpen);
    m.menu.tabla->reloadData();
    EXPECT_FALSE(m.menu.cell(1)->isOpen);
}

TEST(QRVToolMenuViewController, HeaderHeightMovesTheTable)
{
    struct HeaderMenu : TestMenu {
        double header = 0.0;
        double headerHeight() const override { return header; }
    } menu;
    // The menu is never shown. With a 64-point header the table starts at 64 and is 400 − 64 = 336
    // points high.
    menu.resize(300, 400);
    EXPECT_EQ(menu.tabla->geometry().top(), 0);
    menu.header = 64.0;
    menu.updateHeaderHeight();
    EXPECT_EQ(menu.tabla->geometry().top(), 64);
    EXPECT_EQ(menu.tabla->geometry().height(), 336);
}

TEST(QRVExpandableTableViewCell, WithoutAMenuItTogglesItsLookAndReportsNothing)
{
    const shelltest::FreshProgramState fresh;
    TallCell cell(120.0);
    cell.resize(300, 50);
    // With no menu, opening still changes the cell's look, and once the queue is drained it has
    // counted one refresh.
    cell.openCell();
    drainMainQueue();
    EXPECT_TRUE(cell.isOpen);
    EXPECT_EQ(cell.refreshes, 1);
    cell.setOpen(false);
    EXPECT_FALSE(cell.isOpen);
    EXPECT_EQ(cell.borderColor(), plat::SystemColors::white(0.15));
}

TEST(QRVExpandableTableViewCell, OpeningShowsItsTipAtTheMainScreensTipsButtonWhileTipsAreOn)
{
    const shelltest::FreshProgramState fresh;
    QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = true;
    // The tip is attached to the main screen taken from the manager, so that screen is shown
    // first.
    plat::Screen* main = QRVMasterControllerManager::sharedManager().masterVC();
    main->resize(800, 600);
    main->show();
    // Counts the popover tips among the main screen's children.
    auto tips = [main] { return main->findChildren<QRVPopOverTipViewController*>().size(); };

    TallCell silent(120.0, -1);
    silent.setOpen(true);
    EXPECT_EQ(tips(), 0);

    TallCell cell(120.0, 31);
    cell.setOpen(true);
    ASSERT_EQ(tips(), 1);
    EXPECT_EQ(main->findChild<QRVPopOverTipViewController*>()->mensaje, "Adjust audio volumes and reverb.");
    // Opening again does not add a second popover.
    cell.setOpen(true);
    EXPECT_EQ(tips(), 1) << "a tip shows once";

    QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = false;
    // With tips off, opening raises no new tip.
    cell.setOpen(true);
    EXPECT_EQ(tips(), 1);
}

} // namespace

namespace {

TEST(QRVToolMenuViewController, TappingAnOpenCellBelowItsHeaderChangesNothing)
{
    ShownMenu m;
    m.show();
    m.tapHeader(1);
    TallCell* cell = m.menu.cell(1);
    // Clicks at y = 120, inside the 200-point open body rather than on the header button, which
    // leaves the state as it was.
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));
    drainMainQueue();
    EXPECT_TRUE(cell->isOpen);
    EXPECT_EQ(m.menu.cellHeights[1], 200.0);
    // The chevron follows the state.
    EXPECT_EQ(cell->openCloseImageView->pixmap().toImage(), QPixmap::fromImage(*cell->openImage).toImage());
}

} // namespace
