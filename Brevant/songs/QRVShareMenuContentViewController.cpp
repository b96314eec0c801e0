#include "Brevant/songs/QRVShareMenuContentViewController.h"

#include "Brevant/songs/QRVShareMenuPlaceholderCell.h"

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
    // Until the import, export and print cells exist, each row holds a
    // titled placeholder under the real cell's identifier.
    const QStringList titles{QStringLiteral("Import"), QStringLiteral("Export"), QStringLiteral("Print")};
    for (int i = 0; i < cellIdentifiers().size(); ++i) {
        const QString title = titles.at(i);
        registerCell(cellIdentifiers().at(i), [title] { return new QRVShareMenuPlaceholderCell(title); });
    }
}

QRVExpandableTableViewCell* QRVShareMenuContentViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    // Row 0 imports, row 1 exports, any other row prints.
    const int index = indexPath.row == 0 || indexPath.row == 1 ? indexPath.row : 2;
    return dequeueCell(cellIdentifiers().at(index));
}
