#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TableView.h"

#include <QHash>
#include <functional>
#include <optional>
#include <vector>

// The base of every side menu: one table of expandable cells. It keeps one
// height per row (50 = closed), answers the table, hears the open/close
// reports of its cells, can keep only one cell open, scrolls to a cell that
// changed, opens a requested row when it comes on screen and closes every
// row when it leaves the screen. A concrete menu says how many rows it has,
// its header height, its two switches, the cells it registers and which cell
// each row shows.
class QRVToolMenuViewController : public plat::Screen,
                                  public plat::TableViewDataSource,
                                  public plat::TableViewDelegate,
                                  public QRVExpandableTableCellViewStatusDelegate {
    Q_OBJECT
public:
    static constexpr double kClosedHeight = 50.0;
    using CellFactory = std::function<QRVExpandableTableViewCell*()>;

    explicit QRVToolMenuViewController(QWidget* parent = nullptr);

    std::optional<QRVIndexPath> lastOpenCellIndexPath;
    int cellRowToOpenOnLoad = -1;
    std::vector<double> cellHeights;
    plat::TableView* tabla;
    // The table's distance from the top of the view (the header height).
    std::optional<double> headerConstraint;

    void cellStatusChanged(const QRVIndexPath& at, double height) override;
    virtual void openCellRequestedOnLoad();
    virtual int numberOfCells() const { return 1; }
    virtual double headerHeight() const { return 0.0; }
    virtual bool keepsOneCellOpen() const { return false; }
    virtual bool scrollsToOpenedCell() const { return true; }
    virtual QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath);
    virtual void registerCells() { }
    virtual QRVExpandableTableViewCell* configuredCell(const QRVIndexPath& at);
    virtual void setupTable();
    virtual void updateHeaderHeight();

    // Cells registered under a reuse identifier (the cell's class name).
    void registerCell(const QString& identifier, CellFactory factory);
    QRVExpandableTableViewCell* dequeueCell(const QString& identifier);

    // Table questions.
    int numberOfRows(plat::TableView& table) override;
    QWidget* cellForRow(plat::TableView& table, int row) override;
    double heightForRow(plat::TableView& table, int row) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTable();
    QHash<QString, CellFactory> registeredCells;
};
