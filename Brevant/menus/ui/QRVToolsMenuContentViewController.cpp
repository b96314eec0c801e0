#include "Brevant/menus/ui/QRVToolsMenuContentViewController.h"

#include "Brevant/map/ui/QRVMapCellsMenuViewController.h"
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
    return QRVMapCellsMenuViewController::mapEditingRequested() ? 6 : 4;
}

void QRVToolsMenuContentViewController::viewDidLoad()
{
    QRVToolMenuViewController::viewDidLoad();
    registerCells();
}

void QRVToolsMenuContentViewController::registerCells()
{
    registerCell(QStringLiteral("QRVReharmTableViewCell"), [] { return new QRVReharmTableViewCell; });
    registerCell(QStringLiteral("QRVUpperStructuresTableViewCell"), [] { return new QRVUpperStructuresTableViewCell; });
    registerCell(QStringLiteral("QRVTargetNotesTableViewCell"), [] { return new QRVTargetNotesTableViewCell; });
    registerCell(QStringLiteral("QRV12KeyWorkoutTableViewCell"), [] { return new QRV12KeyWorkoutTableViewCell; });
    if (QRVMapCellsMenuViewController::mapEditingRequested())
        QRVMapCellsMenuViewController::registerMapEditingCells(*this);
}

QRVExpandableTableViewCell* QRVToolsMenuContentViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    if (QRVMapCellsMenuViewController::mapEditingRequested() && indexPath.row >= 4)
        return QRVMapCellsMenuViewController::makeMapEditingCell(*this, indexPath.row - 4, mapChangesDelegate);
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
