#include "Brevant/menus/ui/QRVPlayAlongMenuContentViewController.h"

#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/menus/ui/QRVCompressorMixerTableViewCell.h"
#include "Brevant/menus/ui/QRVStylesCatalogViewController.h"
#include "Brevant/menus/ui/QRVStylesPresetsTableViewCell.h"
#include "Brevant/menus/ui/QRVTempoTableViewCell.h"
#include "Brevant/menus/ui/QRVTempoTranspositionTableViewCell.h"
#include "Brevant/playback/ui/QRVInstrumentsSoundTableViewCell.h"
#include "Brevant/playback/ui/QRVMixerTableViewCell.h"
#include "Brevant/playback/ui/QRVPlayerTableViewCell.h"

QRVPlayAlongMenuContentViewController::QRVPlayAlongMenuContentViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVPlayAlongMenuContentViewController"));
}

void QRVPlayAlongMenuContentViewController::registerCells()
{
    registerCell(QStringLiteral("QRVMixerTableViewCell"), [] { return new QRVMixerTableViewCell; });
    registerCell(QStringLiteral("QRVTempoTranspositionTableViewCell"),
                 [] { return new QRVTempoTranspositionTableViewCell; });
    registerCell(QStringLiteral("QRVStylesPresetsTableViewCell"), [] { return new QRVStylesPresetsTableViewCell; });
    registerCell(QStringLiteral("QRVCompressorMixerTableViewCell"), [] { return new QRVCompressorMixerTableViewCell; });
    registerCell(QStringLiteral("QRVTempoTableViewCell"), [] { return new QRVTempoTableViewCell; });
    registerCell(QStringLiteral("QRVPlayerTableViewCell"), [] { return new QRVPlayerTableViewCell; });
    registerCell(QStringLiteral("QRVInstrumentsSoundTableViewCell"),
                 [] { return new QRVInstrumentsSoundTableViewCell; });
}

QRVExpandableTableViewCell* QRVPlayAlongMenuContentViewController::makeCell(plat::TableView&,
                                                                            const QRVIndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0:
        return dequeueCell(QStringLiteral("QRVTempoTableViewCell"));
    case 1:
        return dequeueCell(QStringLiteral("QRVMixerTableViewCell"));
    case 2:
        return dequeueCell(QStringLiteral("QRVCompressorMixerTableViewCell"));
    case 3: {
        auto* cell =
            static_cast<QRVStylesPresetsTableViewCell*>(dequeueCell(QStringLiteral("QRVStylesPresetsTableViewCell")));
        embedStylesList(cell);
        return cell;
    }
    case 4:
        return dequeueCell(QStringLiteral("QRVTempoTranspositionTableViewCell"));
    case 5: {
        auto* cell = static_cast<QRVPlayerTableViewCell*>(dequeueCell(QStringLiteral("QRVPlayerTableViewCell")));
        cell->delegate = delegate;
        return cell;
    }
    default:
        return dequeueCell(QStringLiteral("QRVInstrumentsSoundTableViewCell"));
    }
}

void QRVPlayAlongMenuContentViewController::embedStylesList(QRVStylesPresetsTableViewCell* cell)
{
    if (!cell)
        return;
    // One list per cell: a list embedded before leaves the menu and the cell.
    if (QRVStylesCatalogViewController* previous = cell->stylesListController) {
        previous->removeFromParentScreen();
        delete previous;
        cell->stylesListController = nullptr;
    }
    auto* list = new QRVStylesCatalogViewController;
    embedChildScreen(list, cell->stylesContainerView);
    list->setGeometry(cell->stylesContainerView->rect());
    list->show();
    cell->stylesListController = list;
    cell->refreshTitle();
}

void QRVPlayAlongMenuContentViewController::viewDidAppear(bool animated)
{
    QRVToolMenuViewController::viewDidAppear(animated);
    openCellRequestedOnLoad();
}

void QRVPlayAlongMenuContentViewController::viewWillDisappear(bool animated)
{
    QRVToolMenuViewController::viewWillDisappear(animated);
    QRVModulationMaster::sharedModulationMaster().modulationPlayalongKeyboardDelegate = nullptr;
}
