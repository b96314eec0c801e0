// The shell's table of cells and views that one subsystem's menus ask for by
// name: what a registered cell is told, and what a menu gets for a name
// nothing (or a failing factory) stands behind.
#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/shell/QRVInstrumentsPanelDelegate.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A cell that records what its factory received, so the test can compare each delegate pointer and
// whether an embedList callback was present.
class SeenDelegates : public QRVExpandableTableViewCell {
public:
    explicit SeenDelegates(const QRVCellDelegates& delegates)
        : mapChanges(delegates.mapChanges)
        , panels(delegates.panels)
        , embedsList(bool(delegates.embedList))
    {
    }
    QRVMapChangesDelegate* mapChanges;
    QRVInstrumentsPanelDelegate* panels;
    bool embedsList;
};

// Does nothing; only its address matters, as the panels value the cell must receive.
class Panels : public QRVInstrumentsPanelDelegate {
public:
    void loadPanelOnTop(int) override { }
    void loadPanelOnBottom(int) override { }
    void panelWasLoaded(int) override { }
};

TEST(QRVCellFiles, ARegisteredCellIsToldTheDelegatesTheMenuHandsOver)
{
    QRVCellFiles::registerCell(QStringLiteral("CellFilesTest.Seen"),
                               [](const QRVCellDelegates& delegates) { return new SeenDelegates(delegates); });
    QRVMapChangesDelegate map;
    Panels panels;
    struct Case {
        QRVMapChangesDelegate* map;
        QRVInstrumentsPanelDelegate* panels;
        bool list;
    };
    // The cases cover each combination of map and panels delegates, with embedList set only in the
    // two that have panels, so a dropped or swapped field shows up as a mismatch.
    for (const Case& c : {Case{nullptr, nullptr, false}, Case{&map, nullptr, false}, Case{nullptr, &panels, true},
                          Case{&map, &panels, true}}) {
        QRVCellDelegates delegates{.mapChanges = c.map, .panels = c.panels};
        if (c.list)
            delegates.embedList = [](QWidget*, QRVToolMenuViewController* previous) { return previous; };
        // The test owns and deletes each instantiated cell.
        std::unique_ptr<QRVExpandableTableViewCell> cell(
            QRVCellFiles::instantiate(QStringLiteral("CellFilesTest.Seen"), delegates));
        auto* seen = dynamic_cast<SeenDelegates*>(cell.get());
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->mapChanges, c.map);
        EXPECT_EQ(seen->panels, c.panels);
        EXPECT_EQ(seen->embedsList, c.list);
    }
}

TEST(QRVCellFiles, ACellWithoutDelegatesIsBuiltWhateverTheMenuHandsOver)
{
    // This factory takes no delegates, and the map delegate passed to instantiate below is simply
    // not used by it.
    QRVCellFiles::registerCell(QStringLiteral("CellFilesTest.Plain"), [] {
        auto* cell = new QRVExpandableTableViewCell;
        cell->setObjectName(QStringLiteral("built"));
        return cell;
    });
    QRVMapChangesDelegate map;
    std::unique_ptr<QRVExpandableTableViewCell> cell(
        QRVCellFiles::instantiate(QStringLiteral("CellFilesTest.Plain"), {.mapChanges = &map}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->objectName(), "built");
    EXPECT_TRUE(QRVCellFiles::isRegistered(QStringLiteral("CellFilesTest.Plain")));
}

// A menu still fills its row: with an empty cell carrying the name.
TEST(QRVCellFiles, NoFactoryOrAFailingOneGivesAnEmptyCellOfTheName)
{
    // A factory returning null gets the same fallback as a name with no factory at all.
    QRVCellFiles::registerCell(QStringLiteral("CellFilesTest.Failing"),
                               [](const QRVCellDelegates&) -> QRVExpandableTableViewCell* { return nullptr; });
    for (const char* name : {"CellFilesTest.Unknown", "CellFilesTest.Failing"}) {
        std::unique_ptr<QRVExpandableTableViewCell> cell(QRVCellFiles::instantiate(QString::fromLatin1(name)));
        ASSERT_NE(cell, nullptr) << name;
        EXPECT_EQ(cell->objectName(), QString::fromLatin1(name));
        // The fallback is exactly QRVExpandableTableViewCell, not a subclass, named after the
        // requested name.
        EXPECT_EQ(cell->metaObject(), &QRVExpandableTableViewCell::staticMetaObject) << name;
    }
    EXPECT_FALSE(QRVCellFiles::isRegistered(QStringLiteral("CellFilesTest.Unknown")));
}

TEST(QRVCellFiles, AViewIsBuiltInsideItsParentAndAnUnknownOneIsAnEmptyViewThere)
{
    QWidget parent;
    QRVCellFiles::registerView(QStringLiteral("CellFilesTest.View"), [](QWidget* in) {
        auto* view = new QWidget(in);
        view->setObjectName(QStringLiteral("built"));
        return view;
    });
    // The factory receives the parent and builds the view inside it. Both this view and the
    // fallback below are children of the stack parent and are deleted with it.
    QWidget* built = QRVCellFiles::instantiateView(QStringLiteral("CellFilesTest.View"), &parent);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->objectName(), "built");
    EXPECT_EQ(built->parentWidget(), &parent);
    // An unregistered name still yields a widget, placed in the given parent and named after the
    // requested name.
    QWidget* empty = QRVCellFiles::instantiateView(QStringLiteral("CellFilesTest.NoView"), &parent);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->objectName(), "CellFilesTest.NoView");
    EXPECT_EQ(empty->parentWidget(), &parent);
}

} // namespace
