#include "Brevant/songs/ui/QRVShareMenuContentViewController.h"

#include "Brevant/menus/ui/QRVExportTableViewCell.h"
#include "Brevant/menus/ui/QRVImportTableViewCell.h"
#include "Brevant/menus/ui/QRVPrintTableViewCell.h"

#include <QStringList>

QRVShareMenuContentViewController::QRVShareMenuContentViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVShareMenuContentViewController"));
}

const QStringList& QRVShareMenuContentViewController::cellIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("QRVImportTableViewCell"),
                                         QStringLiteral("QRVExportTableViewCell"),
                                         QStringLiteral("QRVPrintTableViewCell")};
    return identifiers;
}

void QRVShareMenuContentViewController::registerCells()
{
    registerCell(cellIdentifiers().at(0), [] { return new QRVImportTableViewCell; });
    registerCell(cellIdentifiers().at(1), [] { return new QRVExportTableViewCell; });
    registerCell(cellIdentifiers().at(2), [] { return new QRVPrintTableViewCell; });
}

QRVExpandableTableViewCell* QRVShareMenuContentViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    // Row 0 imports, row 1 exports, any other row prints.
    const int index = indexPath.row == 0 || indexPath.row == 1 ? indexPath.row : 2;
    return dequeueCell(cellIdentifiers().at(index));
}
