#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"

#include "Brevant/map/ui/QRVMapColorsTableViewCell.h"
#include "Brevant/map/ui/QRVMapKeyTableViewCell.h"
#include "Brevant/map/ui/QRVMapLevelsTableViewCell.h"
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
    registerCell(QStringLiteral("QRVMapLevelsTableViewCell"), [] { return new QRVMapLevelsTableViewCell; });
    registerCell(QStringLiteral("QRVMapTemplatesTableViewCell"), [] { return new QRVMapTemplatesTableViewCell; });
    registerCell(QStringLiteral("QRVMapKeyTableViewCell"), [] { return new QRVMapKeyTableViewCell; });
    registerCell(QStringLiteral("QRVMapConfigurationTableViewCell"),
                 [] { return new QRVMapConfigurationTableViewCell; });
    registerCell(QStringLiteral("QRVMapColorsTableViewCell"), [] { return new QRVMapColorsTableViewCell; });
    registerCell(QStringLiteral("QRVMapSoundTableViewCell"), [] { return new QRVMapSoundTableViewCell; });
}

QRVExpandableTableViewCell* QRVMapMenuContentViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0: {
        auto* cell =
            static_cast<QRVMapTemplatesTableViewCell*>(dequeueCell(QStringLiteral("QRVMapTemplatesTableViewCell")));
        cell->delegate = delegate;
        return cell;
    }
    case 1: {
        auto* cell = static_cast<QRVMapLevelsTableViewCell*>(dequeueCell(QStringLiteral("QRVMapLevelsTableViewCell")));
        cell->delegate = delegate;
        return cell;
    }
    case 2: {
        auto* cell = static_cast<QRVMapKeyTableViewCell*>(dequeueCell(QStringLiteral("QRVMapKeyTableViewCell")));
        cell->refreshFromMapKey();
        return cell;
    }
    case 3: {
        auto* cell = static_cast<QRVMapConfigurationTableViewCell*>(
            dequeueCell(QStringLiteral("QRVMapConfigurationTableViewCell")));
        cell->delegate = delegate;
        return cell;
    }
    case 4: {
        auto* cell = static_cast<QRVMapColorsTableViewCell*>(dequeueCell(QStringLiteral("QRVMapColorsTableViewCell")));
        cell->delegate = delegate;
        return cell;
    }
    default:
        return dequeueCell(QStringLiteral("QRVMapSoundTableViewCell"));
    }
}
