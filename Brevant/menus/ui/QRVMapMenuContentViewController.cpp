/*
 * Supplies the six rows of the map menu and passes the menu's delegate to every cell that reports
 * map changes. The templates, configuration and sound cells are registered here and reused through
 * dequeueCell. The levels, key and colours cells are built by name through QRVCellFiles.
 * setMapChangesDelegate only stores the delegate, so cells made before a call keep the delegate
 * they were given.
 */
#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/menus/ui/QRVMapConfigurationTableViewCell.h"
#include "Brevant/menus/ui/QRVMapSoundTableViewCell.h"
#include "Brevant/menus/ui/QRVMapTemplatesTableViewCell.h"

QRVMapMenuContentViewController::QRVMapMenuContentViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVMapMenuContentViewController"));
}

void QRVMapMenuContentViewController::registerCells()
{
    registerCell(QStringLiteral("QRVMapTemplatesTableViewCell"), [] { return new QRVMapTemplatesTableViewCell; });
    registerCell(QStringLiteral("QRVMapConfigurationTableViewCell"),
                 [] { return new QRVMapConfigurationTableViewCell; });
    registerCell(QStringLiteral("QRVMapSoundTableViewCell"), [] { return new QRVMapSoundTableViewCell; });
}

QRVExpandableTableViewCell* QRVMapMenuContentViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    // The levels, key and colours cells are the map's: the shell builds them
    // (the key cell showing the map's key).
    switch (indexPath.row) {
    // Reused cells get the delegate on every call, so a cell never keeps one set for an earlier
    // delegate.
    case 0: {
        auto* cell =
            static_cast<QRVMapTemplatesTableViewCell*>(dequeueCell(QStringLiteral("QRVMapTemplatesTableViewCell")));
        cell->delegate = delegate;
        return cell;
    }
    case 1:
        // The delegate goes in through the named mapChanges field of the creation options.
        return QRVCellFiles::instantiate(QStringLiteral("QRVMapLevelsTableViewCell"), {.mapChanges = delegate});
    case 2:
        return QRVCellFiles::instantiate(QStringLiteral("QRVMapKeyTableViewCell"));
    case 3: {
        auto* cell = static_cast<QRVMapConfigurationTableViewCell*>(
            dequeueCell(QStringLiteral("QRVMapConfigurationTableViewCell")));
        cell->delegate = delegate;
        return cell;
    }
    case 4:
        return QRVCellFiles::instantiate(QStringLiteral("QRVMapColorsTableViewCell"), {.mapChanges = delegate});
    // Every row other than 0 to 4 gets the sound cell, which takes no delegate.
    default:
        return dequeueCell(QStringLiteral("QRVMapSoundTableViewCell"));
    }
}
