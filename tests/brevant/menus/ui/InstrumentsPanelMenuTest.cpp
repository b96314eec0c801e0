// The instruments-panels menu: which rows host their panels as panels move
// into the top half and back, the lead-sheet row, and the cadence marks'
// drawing steps that live beside it.
#include "Brevant/leadsheet/ui/QRVTopBottomPanelTableViewCell.h"
#include "Brevant/map/QRVCadenceDrawing.h"
#include "Brevant/menus/ui/QRVInstrumentsPanelMenuContentViewController.h"
#include "Brevant/menus/ui/QRVKeyboardTableViewCell.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"
#include "brevant/shell/ui/ShellTestSupport.h"
#include "common/QtPrinters.h"

#include <QLabel>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

// Records each load request as "top N" or "bottom N" in call order; panelWasLoaded is ignored.
class RecordingPanels : public QRVInstrumentsPanelDelegate {
public:
    void loadPanelOnTop(int id) override { calls.push_back("top " + std::to_string(id)); }
    void loadPanelOnBottom(int id) override { calls.push_back("bottom " + std::to_string(id)); }
    void panelWasLoaded(int) override { }
    std::vector<std::string> calls;
};

// A 400 by 900 window holding the menu. The screens are registered first, and the main queue is
// drained after showing, so the rows are built before a test reads them.
struct OpenMenu {
    QWidget window;
    QRVInstrumentsPanelMenuContentViewController* menu;
    OpenMenu()
    {
        QRVScreenRegistry::registerScreens();
        window.resize(400, 900);
        menu = new QRVInstrumentsPanelMenuContentViewController(&window);
        menu->resize(400, 900);
        window.show();
        menu->show();
        shelltest::drainMainQueue();
    }
    QRVKeyboardTableViewCell* row(int r) const
    {
        // Returns null for a row that is not a keyboard cell, such as row 0, the lead-sheet row.
        return qobject_cast<QRVKeyboardTableViewCell*>(menu->tabla->cellForRow(r));
    }
    // The panel ID each row hosts (0 when none).
    std::map<int, int> hosting() const
    {
        // Rows 1 to 4 each start at 0 and take the ID of whichever of panels 3, 4, 7 and 8 they
        // host. When every row hosts its own panel, the result is {1:3, 2:4, 3:7, 4:8}.
        std::map<int, int> rows;
        auto& manager = QRVMasterControllerManager::sharedManager();
        for (int r = 1; r <= 4; ++r) {
            rows[r] = 0;
            for (const int id : {3, 4, 7, 8})
                if (row(r) && row(r)->hostedPanel() && row(r)->hostedPanel() == manager.panelController(id))
                    rows[r] = id;
        }
        return rows;
    }
    // What the main screen does when it loads a panel on top: takes its view
    // away (into the top half) and tells the menu.
    void loadOnTop(int id)
    {
        // The panel is detached and reparented before panelWasLoaded is called, so the menu is
        // told only after the view has already left its row.
        if (plat::Screen* panel = QRVMasterControllerManager::sharedManager().panelController(id)) {
            if (panel->parentScreen())
                panel->removeFromParentScreen();
            panel->setParent(&top);
        }
        menu->panelWasLoaded(id);
    }
    // Plays the main screen's top half; a panel loaded on top becomes its child.
    QWidget top;
};

// Five cells: the lead-sheet row at 0 and keyboard rows 1 to 4. Each keyboard row has a title, an
// icon and an open height of 280.
TEST(InstrumentsPanelMenu, FirstOpenedEveryRowHostsItsPanel)
{
    OpenMenu m;
    EXPECT_EQ(m.menu->numberOfCells(), 5);
    EXPECT_NE(qobject_cast<QRVTopBottomPanelTableViewCell*>(m.menu->tabla->cellForRow(0)), nullptr);
    EXPECT_EQ(m.hosting(), (std::map<int, int>{{1, 3}, {2, 4}, {3, 7}, {4, 8}}));
    struct Row {
        int row;
        const char* title;
    };
    for (const Row r :
         {Row{1, "Voicings Keyboard"}, Row{2, "Scales Keyboard"}, Row{3, "Guitar"}, Row{4, "History Staff"}}) {
        EXPECT_EQ(m.row(r.row)->titleLabel->text(), r.title);
        EXPECT_FALSE(m.row(r.row)->iconImageView->pixmap().isNull()) << r.title;
        EXPECT_EQ(m.row(r.row)->openHeight(), 280.0);
    }
}

// Loading 7 empties row 3. Then loading 3 returns 7 to row 3 and empties row 1. Panel 6 has no
// row, so loading it returns the current top panel to its row. Loading the same panel twice
// changes nothing.
TEST(InstrumentsPanelMenu, APanelOnTopLeavesItsRowAndComesBackWhenAnotherTakesTheTop)
{
    struct Step {
        int load;
        std::map<int, int> rows;
        int onTop;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"guitar, then the chord keyboard",
         {{7, {{1, 3}, {2, 4}, {3, 0}, {4, 8}}, 7}, {3, {{1, 0}, {2, 4}, {3, 7}, {4, 8}}, 3}}},
        {"guitar, then the lead sheet, then the guitar again",
         {{7, {{1, 3}, {2, 4}, {3, 0}, {4, 8}}, 7},
          {6, {{1, 3}, {2, 4}, {3, 7}, {4, 8}}, 6},
          {7, {{1, 3}, {2, 4}, {3, 0}, {4, 8}}, 7}}},
        {"the guitar loaded on top twice stays there",
         {{7, {{1, 3}, {2, 4}, {3, 0}, {4, 8}}, 7}, {7, {{1, 3}, {2, 4}, {3, 0}, {4, 8}}, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh menu per case, so one case's steps do not carry into the next.
        OpenMenu m;
        for (const Step& s : c.steps) {
            m.loadOnTop(s.load);
            EXPECT_EQ(m.hosting(), s.rows) << "after loading " << s.load;
            EXPECT_EQ(m.menu->curOpenControllerOnTop, s.onTop);
        }
    }
}

TEST(InstrumentsPanelMenu, RowButtonsAskTheMainScreenAndTheMenuLetsThePanelsGo)
{
    RecordingPanels main;
    plat::Screen* guitar = nullptr;
    {
        OpenMenu m;
        // With no delegate the click asks nothing, yet the row still shows its loaded-on-top
        // label.
        m.row(3)->loadOnMainTopButton->click();
        EXPECT_TRUE(main.calls.empty()) << "no delegate: nothing asked";
        EXPECT_FALSE(m.row(3)->loadedOnTopLabel->isHidden());
        m.menu->delegate = &main;
        m.row(3)->loadOnMainTopButton->click();
        auto* leadSheetRow = qobject_cast<QRVTopBottomPanelTableViewCell*>(m.menu->tabla->cellForRow(0));
        leadSheetRow->topButton->click();
        leadSheetRow->bottomButton->click();
        // Row 3's button asks for panel 7 on top, and the lead-sheet row's two buttons ask for
        // panel 6 on top and then on the bottom.
        EXPECT_EQ(main.calls, (std::vector<std::string>{"top 7", "top 6", "bottom 6"}));
        guitar = m.row(3)->hostedPanel();
        ASSERT_NE(guitar, nullptr);
    }
    // The menu and its rows are gone; the panel the manager holds is not.
    shelltest::drainMainQueue();
    // After the menu is destroyed, the manager still returns the same guitar panel, now with no
    // parent widget.
    EXPECT_EQ(QRVMasterControllerManager::sharedManager().panelController(7), guitar);
    EXPECT_EQ(guitar->parentWidget(), nullptr);
}

// A cell built on its own, with no delegate, takes both clicks without calling anything.
TEST(TopBottomPanelCell, WithoutADelegateTheButtonsDoNothing)
{
    QRVTopBottomPanelTableViewCell cell;
    cell.topButton->click();
    cell.bottomButton->click();
    EXPECT_EQ(cell.openHeight(), 200.0);
    EXPECT_EQ(cell.helpTipID(), 60);
}

QPointF pointAt(const QPainterPath& path, int i)
{
    // A QPainterPath element converts to its point.
    return path.elementAt(i);
}

TEST(CadenceDrawing, ArrowHeadsOpenBackTowardTheOtherPoint)
{
    struct Case {
        QPointF tip, from;
        QPointF stroke1, stroke2;
    };
    // An opening of π/4 puts each stroke π/8 off the line back toward the other point. With length
    // 10, a = 10·cos(π/8) ≈ 9.24 and b = 10·sin(π/8) ≈ 3.83.
    const double a = 10 * std::cos(M_PI / 8), b = 10 * std::sin(M_PI / 8);
    const Case cases[] = {
        {{100, 50}, {0, 50}, {100 - a, 50 + b}, {100 - a, 50 - b}},
        {{0, 50}, {100, 50}, {a, 50 - b}, {a, 50 + b}},
        // Vertical: the strokes open toward the other end, whichever end the tip is.
        {{50, 0}, {50, 100}, {50 + b, a}, {50 - b, a}},
        {{50, 100}, {50, 0}, {50 - b, 100 - a}, {50 + b, 100 - a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tip.x() << "," << c.tip.y());
        QPainterPath path;
        addArrowHead(path, c.tip, c.from, M_PI / 4, 10);
        // Elements 0, 1 and 3 are the tip and the two stroke ends; element 2 is not checked.
        ASSERT_EQ(path.elementCount(), 4);
        EXPECT_EQ(pointAt(path, 0), c.tip);
        EXPECT_NEAR(pointAt(path, 1).x(), c.stroke1.x(), 1e-9);
        EXPECT_NEAR(pointAt(path, 1).y(), c.stroke1.y(), 1e-9);
        EXPECT_NEAR(pointAt(path, 3).x(), c.stroke2.x(), 1e-9);
        EXPECT_NEAR(pointAt(path, 3).y(), c.stroke2.y(), 1e-9);
    }
    // The worked example: strokes end near (90.76, 53.83) and (90.76, 46.17).
    QPainterPath path;
    // Working the first case: 100 − 9.24 = 90.76 and 50 + 3.83 = 53.83.
    addArrowHead(path, {100, 50}, {0, 50}, M_PI / 4, 10);
    EXPECT_NEAR(pointAt(path, 1).x(), 90.76, 0.01);
    EXPECT_NEAR(pointAt(path, 1).y(), 53.83, 0.01);
}

// Each path is a tick, the segment, then a tick. A horizontal segment gets ticks 10 toward smaller
// y at both ends. The vertical case from (0,0) to (0,100) puts them at (0,10) and (0,110), along
// the line.
TEST(CadenceDrawing, BracketsTickBothEndsOnTheSideOfDecreasingY)
{
    struct Case {
        QPointF from, to;
        std::vector<QPointF> points;
    };
    const Case cases[] = {
        {{0, 0}, {100, 0}, {{0, -10}, {0, 0}, {100, 0}, {100, -10}}},
        {{100, 0}, {0, 0}, {{100, -10}, {100, 0}, {0, 0}, {0, -10}}},
        {{0, 0}, {0, 100}, {{0, 10}, {0, 0}, {0, 100}, {0, 110}}}, // vertical: along the segment
    };
    for (const Case& c : cases) {
        QPainterPath path;
        addParallelLine(path, c.from, c.to);
        ASSERT_EQ(path.elementCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(pointAt(path, i).x(), c.points[size_t(i)].x(), 1e-9) << i;
            EXPECT_NEAR(pointAt(path, i).y(), c.points[size_t(i)].y(), 1e-9) << i;
        }
    }
}

} // namespace
