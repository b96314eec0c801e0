/*
 * Feeds the staff template list from the shared template store: the row count is the store's list
 * size, and each row gets its position in that list plus the controller's change delegate. Cells
 * come from a factory registered under one identifier once the base view has loaded, and makeCell
 * dequeues by that same identifier.
 */
#include "Brevant/menus/ui/QRVStaffTemplatesTableViewController.h"

#include "Brevant/menus/ui/QRVStaffTemplateTableViewCell.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"

QRVStaffTemplatesTableViewController::QRVStaffTemplatesTableViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
    , staffPrefrencesTemplates(QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates())
{
    setObjectName(QStringLiteral("QRVStaffTemplatesTableViewController"));
}

int QRVStaffTemplatesTableViewController::numberOfCells() const
{
    return int(staffPrefrencesTemplates.list.size());
}

void QRVStaffTemplatesTableViewController::registerCells()
{
    registerCell(QStringLiteral("QRVStaffTemplateTableViewCell"), [] { return new QRVStaffTemplateTableViewCell; });
}

void QRVStaffTemplatesTableViewController::viewDidLoad()
{
    QRVToolMenuViewController::viewDidLoad();
    registerCells();
}

QRVExpandableTableViewCell* QRVStaffTemplatesTableViewController::makeCell(plat::TableView&,
                                                                           const QRVIndexPath& indexPath)
{
    auto* cell =
        static_cast<QRVStaffTemplateTableViewCell*>(dequeueCell(QStringLiteral("QRVStaffTemplateTableViewCell")));
    // A dequeued cell may be a reused one, so both its template index and its delegate are
    // overwritten on every call.
    cell->templateIndex = indexPath.row;
    cell->templateDelegate = templateDelegate;
    return cell;
}
