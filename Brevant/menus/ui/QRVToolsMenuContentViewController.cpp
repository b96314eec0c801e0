/*
 * Supplies the rows of the practice tools side menu. viewDidLoad runs the base setup and then
 * registerCells, which registers one factory per cell name. makeCell then dequeues those cells by
 * name for rows 0 to 3. When QRVMapEditing::requested() is true, numberOfCells reports 6, and rows
 * 4 and 5 are built fresh through QRVCellFiles instead of being dequeued.
 */
#include "Brevant/menus/ui/QRVToolsMenuContentViewController.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/map/QRVMapEditing.h"
#include "Brevant/menus/ui/QRV12KeyWorkoutTableViewCell.h"
#include "Brevant/menus/ui/QRVReharmTableViewCell.h"
#include "Brevant/menus/ui/QRVTargetNotesTableViewCell.h"
#include "Brevant/menus/ui/QRVUpperStructuresTableViewCell.h"

QRVToolsMenuContentViewController::QRVToolsMenuContentViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVToolsMenuContentViewController"));
}

int QRVToolsMenuContentViewController::numberOfCells() const
{
    // Both the count and makeCell check the same flag, so rows 4 and 5 exist only together with
    // the cells that fill them.
    return QRVMapEditing::requested() ? 6 : 4;
}

void QRVToolsMenuContentViewController::viewDidLoad()
{
    QRVToolMenuViewController::viewDidLoad();
    registerCells();
}

void QRVToolsMenuContentViewController::registerCells()
{
    // The registration order does not matter, because makeCell finds factories by name and uses a
    // different row order.
    registerCell(QStringLiteral("QRVReharmTableViewCell"), [] { return new QRVReharmTableViewCell; });
    registerCell(QStringLiteral("QRVUpperStructuresTableViewCell"), [] { return new QRVUpperStructuresTableViewCell; });
    registerCell(QStringLiteral("QRVTargetNotesTableViewCell"), [] { return new QRVTargetNotesTableViewCell; });
    registerCell(QStringLiteral("QRV12KeyWorkoutTableViewCell"), [] { return new QRV12KeyWorkoutTableViewCell; });
}

QRVExpandableTableViewCell* QRVToolsMenuContentViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    // The map's editing cells, which the shell builds: the label positions
    // (telling the map-changes delegate), then the cadence editor.
    if (QRVMapEditing::requested() && indexPath.row >= 4)
        return indexPath.row == 4 ? QRVCellFiles::instantiate(QStringLiteral("QRVMapPositionsTableViewCell"),
                                                              {.mapChanges = mapChangesDelegate})
                                  : QRVCellFiles::instantiate(QStringLiteral("QRVCadenceTableViewCell"));
    // Rows 0 to 2 map one to one; default takes row 3, and any higher row when map editing is off.
    switch (indexPath.row) {
    case 0:
        return dequeueCell(QStringLiteral("QRV12KeyWorkoutTableViewCell"));
    case 1:
        return dequeueCell(QStringLiteral("QRVReharmTableViewCell"));
    case 2:
        return dequeueCell(QStringLiteral("QRVUpperStructuresTableViewCell"));
    default:
        return dequeueCell(QStringLiteral("QRVTargetNotesTableViewCell"));
    }
}
