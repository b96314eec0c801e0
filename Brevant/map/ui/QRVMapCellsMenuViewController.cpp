#include "Brevant/map/ui/QRVMapCellsMenuViewController.h"

#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVMapEditing.h"
#include "Brevant/map/ui/QRVCadenceTableViewCell.h"
#include "Brevant/map/ui/QRVMapColorsTableViewCell.h"
#include "Brevant/map/ui/QRVMapKeyTableViewCell.h"
#include "Brevant/map/ui/QRVMapLevelsTableViewCell.h"
#include "Brevant/map/ui/QRVMapPositionsTableViewCell.h"

// Serves two menus from one class, chosen by kind. The map-cells kind dequeues the registered
// levels, key and colours cells by row and refreshes them. The map-editing kind builds a new
// positions or cadence cell on every request through makeMapEditingCell, which other menus also
// call. mapChangesDelegate must be set before the cells are made, because it is copied into them.
QRVMapCellsMenuViewController::QRVMapCellsMenuViewController(Kind kind, QWidget* parent)
    : QRVToolMenuViewController(parent)
    , kind(kind)
{
    setObjectName(kind == Kind::mapCells ? QStringLiteral("QRVMapCellsMenuViewController")
                                         : QStringLiteral("QRVMapEditingMenuViewController"));
}

bool QRVMapCellsMenuViewController::mapEditingRequested()
{
    return QRVMapEditing::requested();
}

void QRVMapCellsMenuViewController::registerCells()
{
    registerCell(QStringLiteral("QRVMapLevelsTableViewCell"), [] { return new QRVMapLevelsTableViewCell; });
    registerCell(QStringLiteral("QRVMapKeyTableViewCell"), [] { return new QRVMapKeyTableViewCell; });
    registerCell(QStringLiteral("QRVMapColorsTableViewCell"), [] { return new QRVMapColorsTableViewCell; });
}

QRVExpandableTableViewCell* QRVMapCellsMenuViewController::makeMapEditingCell(int row, QRVMapChangesDelegate* delegate)
{
    // Any row other than 0 gives a cadence editor.
    if (row == 0) {
        auto* cell = new QRVMapPositionsTableViewCell;
        cell->delegate = delegate;
        return cell;
    }
    auto* cell = new QRVCadenceTableViewCell;
    // The editor follows the arrow the map highlights.
    cell->cadencesMaster->delegate = cell;
    // The lambda holds its own reference to the master, so the master is still there when the cell
    // is destroyed. It clears the delegate only if it still points at this cell, so a later
    // cadence cell that took over is not cut off.
    QObject::connect(cell, &QObject::destroyed, [master = cell->cadencesMaster, cell] {
        if (master->delegate == cell)
            master->delegate = nullptr;
    });
    return cell;
}

QRVExpandableTableViewCell* QRVMapCellsMenuViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    // Editing cells are not dequeued, so each call makes a new one.
    if (kind == Kind::mapEditing)
        return makeMapEditingCell(indexPath.row, mapChangesDelegate);
    switch (indexPath.row) {
    case 0: {
        // The static_cast depends on this identifier having been registered with the matching
        // factory in registerCells.
        auto* cell = static_cast<QRVMapLevelsTableViewCell*>(dequeueCell(QStringLiteral("QRVMapLevelsTableViewCell")));
        cell->delegate = mapChangesDelegate;
        return cell;
    }
    case 1: {
        auto* cell = static_cast<QRVMapKeyTableViewCell*>(dequeueCell(QStringLiteral("QRVMapKeyTableViewCell")));
        // A reused cell is refreshed each time, so it shows the current map key.
        cell->refreshFromMapKey();
        return cell;
    }
    // Row 2 and any later row give the colours cell.
    default: {
        auto* cell = static_cast<QRVMapColorsTableViewCell*>(dequeueCell(QStringLiteral("QRVMapColorsTableViewCell")));
        cell->delegate = mapChangesDelegate;
        return cell;
    }
    }
}
