/*
 * Titles the play-along styles cell with the current groove's name and holds an empty container
 * for the grooves list. When the cell opens with stylesListController set, it becomes that list's
 * style delegate and reloads it. Each choice made in the list then returns through styleChanged,
 * which retitles the header.
 */
#include "Brevant/menus/ui/QRVStylesPresetsTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/menus/ui/QRVStylesCatalogViewController.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Platform/ui/TableView.h"

#include <QVBoxLayout>

QRVStylesPresetsTableViewCell::QRVStylesPresetsTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVStylesPresetsTableViewCell"));
    titleLabel = QRVMenuCellParts::addHeaderTitle(this, QString());
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    stylesContainerView = new QWidget(area);
    column->addWidget(stylesContainerView, 1);
    refreshTitle();
}

void QRVStylesPresetsTableViewCell::refreshTitle()
{
    // With no current drums groove, the title reads just the prefix.
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
    titleLabel->setText(QStringLiteral("Groove: ") + (groove ? groove->name : QString()));
}

void QRVStylesPresetsTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    if (isOpen && stylesListController) {
        // The list's rows are made by the reload: they take the delegate
        // given before it.
        stylesListController->styleDelegate = this;
        stylesListController->tabla->reloadData();
    }
}

void QRVStylesPresetsTableViewCell::styleChanged(qint64 toIndex)
{
    const auto& grooves = QRVStylesCatalogViewController::groovesOfCurrentMeter();
    // An index outside the meter's list names no groove: the title stays.
    if (toIndex < 0 || toIndex >= qint64(grooves.size()) || !grooves[size_t(toIndex)])
        return;
    titleLabel->setText(QStringLiteral("Groove: ") + grooves[size_t(toIndex)]->name);
}
