/*
 * A screen with a table of expandable cells, acting as the table's delegate and data source. Each
 * row's height is kept in cellHeights, which heightForRow grows on demand so that any row can be
 * indexed. Cells report opening and closing through cellStatusChanged, which stores the height,
 * closes the cell opened before when keepsOneCellOpen says so, and animates the table. The table
 * sits below a header whose height comes from headerHeight and is placed again on resize.
 */
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

#include "Brevant/controls/ui/QRVPopOverTipViewController.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/SystemColors.h"

#include <QPointer>

QRVToolMenuViewController::QRVToolMenuViewController(QWidget* parent)
    : plat::Screen(parent)
    , tabla(new plat::TableView)
{
    setupTable();
}

void QRVToolMenuViewController::setupTable()
{
    tabla->setParent(this);
    QPalette palette = tabla->palette();
    palette.setColor(QPalette::Window, plat::SystemColors::white(0.1));
    palette.setColor(QPalette::Base, plat::SystemColors::white(0.1));
    tabla->setPalette(palette);
    tabla->setAutoFillBackground(true);
    tabla->viewport()->setPalette(palette);
    tabla->viewport()->setAutoFillBackground(true);
    // An empty header value leaves the table at the top; placeTable reads it rounded, so 44.4 puts
    // the table at 44.
    headerConstraint = headerHeight();
    placeTable();
}

void QRVToolMenuViewController::placeTable()
{
    const int top = int(std::lround(headerConstraint.value_or(0.0)));
    tabla->setGeometry(0, top, width(), std::max(0, height() - top));
}

void QRVToolMenuViewController::resizeEvent(QResizeEvent* event)
{
    plat::Screen::resizeEvent(event);
    placeTable();
}

void QRVToolMenuViewController::updateHeaderHeight()
{
    // Only a header that already has a height is measured again.
    if (headerConstraint)
        headerConstraint = headerHeight();
    placeTable();
    setNeedsLayout();
}

void QRVToolMenuViewController::viewDidLoad()
{
    registerCells();
    // Each cell starts closed before the table first asks for heights.
    for (int i = 0; i < numberOfCells(); ++i)
        cellHeights.push_back(kClosedHeight);
    tabla->setDelegate(this);
    tabla->setDataSource(this);
}

void QRVToolMenuViewController::viewDidAppear(bool)
{
    tabla->reloadData();
}

void QRVToolMenuViewController::viewWillDisappear(bool)
{
    // Every row is closed on the way out, so the menu shows closed cells the next time it appears.
    for (size_t i = 0; i < cellHeights.size(); ++i) {
        cellHeights[i] = kClosedHeight;
        if (auto* cell = qobject_cast<QRVExpandableTableViewCell*>(tabla->cellForRow(int(i))))
            cell->setOpen(false);
    }
}

void QRVToolMenuViewController::viewDidDisappear(bool)
{
    // Tips presented from this menu go with it.
    dismissPopOverTips(this);
    if (plat::Screen* presented = presentedScreen())
        presented->dismiss(false);
}

int QRVToolMenuViewController::numberOfRows(plat::TableView&)
{
    return numberOfCells();
}

QWidget* QRVToolMenuViewController::cellForRow(plat::TableView&, int row)
{
    return configuredCell(QRVIndexPath{row, 0});
}

double QRVToolMenuViewController::heightForRow(plat::TableView&, int row)
{
    // Grows the height list so that any non-negative row has an entry; the other methods call this
    // before they index cellHeights.
    while (row >= int(cellHeights.size()))
        cellHeights.push_back(kClosedHeight);
    return row < 0 ? kClosedHeight : cellHeights[size_t(row)];
}

QRVExpandableTableViewCell* QRVToolMenuViewController::makeCell(plat::TableView&, const QRVIndexPath&)
{
    return new QRVExpandableTableViewCell;
}

void QRVToolMenuViewController::registerCell(const QString& identifier, CellFactory factory)
{
    // A second registration under the same identifier replaces the first factory.
    registeredCells.insert(identifier, std::move(factory));
}

QRVExpandableTableViewCell* QRVToolMenuViewController::dequeueCell(const QString& identifier)
{
    const auto found = registeredCells.constFind(identifier);
    // Null for an unknown identifier or an empty factory.
    if (found == registeredCells.constEnd() || !*found)
        return nullptr;
    return (*found)();
}

QRVExpandableTableViewCell* QRVToolMenuViewController::configuredCell(const QRVIndexPath& at)
{
    QRVExpandableTableViewCell* cell = makeCell(*tabla, at);
    // A plain cell stands in when makeCell returns null.
    if (!cell)
        cell = new QRVExpandableTableViewCell;
    cell->myIndexPath = at;
    heightForRow(*tabla, at.row);
    // A cell counts as open when its stored height is not the closed height.
    cell->setOpen(cellHeights[size_t(at.row)] != kClosedHeight);
    cell->statusDelegate = this;
    return cell;
}

void QRVToolMenuViewController::cellStatusChanged(const QRVIndexPath& at, double height)
{
    if (at.row < 0)
        return;
    if (keepsOneCellOpen()) {
        // Closes the previously open cell before this one is stored as the open cell.
        if (lastOpenCellIndexPath && lastOpenCellIndexPath->row != at.row) {
            heightForRow(*tabla, lastOpenCellIndexPath->row);
            cellHeights[size_t(lastOpenCellIndexPath->row)] = kClosedHeight;
            if (auto* cell = qobject_cast<QRVExpandableTableViewCell*>(tabla->cellForRow(lastOpenCellIndexPath->row)))
                cell->setOpen(false);
        }
        lastOpenCellIndexPath = at;
    }
    heightForRow(*tabla, at.row);
    cellHeights[size_t(at.row)] = height;
    // The empty update pair makes the table apply the new row heights.
    tabla->beginUpdates();
    tabla->endUpdates();
    if (scrollsToOpenedCell())
        tabla->scrollToRow(at.row, plat::TableView::ScrollPosition::middle, true);
}

void QRVToolMenuViewController::openCellRequestedOnLoad()
{
    // -1 means no row was requested.
    if (cellRowToOpenOnLoad == -1)
        return;
    // A row the menu does not have is dropped.
    if (cellRowToOpenOnLoad < 0 || cellRowToOpenOnLoad >= numberOfCells()) {
        cellRowToOpenOnLoad = -1;
        return;
    }
    const int row = cellRowToOpenOnLoad;
    tabla->scrollToRow(row, plat::TableView::ScrollPosition::top, false);
    QPointer<QRVExpandableTableViewCell> cell = qobject_cast<QRVExpandableTableViewCell*>(tabla->cellForRow(row));
    // The cell is marked closed before openCell runs on the next pass of the main queue.
    if (cell)
        cell->isOpen = false;
    QPointer<QRVToolMenuViewController> self(this);
    // The QPointers skip the deferred work when the cell or the menu is gone by then; the request
    // is cleared once it has run.
    plat::Dispatch::mainAsync([self, cell] {
        if (cell)
            cell->openCell();
        if (self)
            self->cellRowToOpenOnLoad = -1;
    });
}
