/*
 * Supplies the import, export and print rows to the tool-menu base class. registerCells ties each
 * identifier to a QRVCellFiles factory, and makeCell maps a row to one of those identifiers and
 * dequeues its cell, so registration has to come before the first makeCell.
 */
#include "Brevant/songs/ui/QRVShareMenuContentViewController.h"

#include "Brevant/controls/ui/QRVCellFiles.h"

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
    // The three cells belong to the menus; the screen registry registers
    // them under their names.
    for (const QString& identifier : cellIdentifiers())
        registerCell(identifier, [identifier] { return QRVCellFiles::instantiate(identifier); });
}

QRVExpandableTableViewCell* QRVShareMenuContentViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    // Row 0 imports, row 1 exports, any other row prints.
    const int index = indexPath.row == 0 || indexPath.row == 1 ? indexPath.row : 2;
    return dequeueCell(cellIdentifiers().at(index));
}
