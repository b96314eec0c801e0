/*
 * Builds the play-along menu's seven rows by position: four cells from its own registered
 * factories and three that the shell instantiates by name. The styles row gets a fresh groove list
 * each time it is made, which replaces any list the reused cell held. Appearing opens the row
 * requested on load, and disappearing clears the modulation master's play-along keyboard delegate.
 */
#include "Brevant/menus/ui/QRVPlayAlongMenuContentViewController.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/menus/ui/QRVCompressorMixerTableViewCell.h"
#include "Brevant/menus/ui/QRVStylesCatalogViewController.h"
#include "Brevant/menus/ui/QRVStylesPresetsTableViewCell.h"
#include "Brevant/menus/ui/QRVTempoTableViewCell.h"
#include "Brevant/menus/ui/QRVTempoTranspositionTableViewCell.h"

QRVPlayAlongMenuContentViewController::QRVPlayAlongMenuContentViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVPlayAlongMenuContentViewController"));
}

void QRVPlayAlongMenuContentViewController::registerCells()
{
    // makeCell asks dequeueCell for cells by these names.
    registerCell(QStringLiteral("QRVTempoTranspositionTableViewCell"),
                 [] { return new QRVTempoTranspositionTableViewCell; });
    registerCell(QStringLiteral("QRVStylesPresetsTableViewCell"), [] { return new QRVStylesPresetsTableViewCell; });
    registerCell(QStringLiteral("QRVCompressorMixerTableViewCell"), [] { return new QRVCompressorMixerTableViewCell; });
    registerCell(QStringLiteral("QRVTempoTableViewCell"), [] { return new QRVTempoTableViewCell; });
}

QRVExpandableTableViewCell* QRVPlayAlongMenuContentViewController::makeCell(plat::TableView&,
                                                                            const QRVIndexPath& indexPath)
{
    // The mixer, voicing player and instrument sounds cells are the
    // playback's: the shell builds them.
    switch (indexPath.row) {
    case 0:
        return dequeueCell(QStringLiteral("QRVTempoTableViewCell"));
    case 1:
        return QRVCellFiles::instantiate(QStringLiteral("QRVMixerTableViewCell"));
    case 2:
        return dequeueCell(QStringLiteral("QRVCompressorMixerTableViewCell"));
    case 3: {
        // The static_cast relies on the factory registered under this name making a
        // QRVStylesPresetsTableViewCell.
        auto* cell =
            static_cast<QRVStylesPresetsTableViewCell*>(dequeueCell(QStringLiteral("QRVStylesPresetsTableViewCell")));
        embedStylesList(cell);
        return cell;
    }
    case 4:
        return dequeueCell(QStringLiteral("QRVTempoTranspositionTableViewCell"));
    case 5:
        // Only the player cell is handed this menu's map changes delegate.
        return QRVCellFiles::instantiate(QStringLiteral("QRVPlayerTableViewCell"), {.mapChanges = delegate});
    default:
        return QRVCellFiles::instantiate(QStringLiteral("QRVInstrumentsSoundTableViewCell"));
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
    // The list is sized once to the container's rect at embedding time, and refreshTitle runs only
    // after the list is stored in the cell.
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
    // Cleared on leaving, so the modulation master no longer sends key changes to the play-along
    // keyboard while the menu is gone.
    QRVModulationMaster::sharedModulationMaster().modulationPlayalongKeyboardDelegate = nullptr;
}
