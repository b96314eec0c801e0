#include "Brevant/leadsheet/ui/QRVStaffTemplatesTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

#include <QVBoxLayout>

QRVStaffTemplatesTableViewCell::QRVStaffTemplatesTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Staff presets"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(8, 4, 8, 8);
    auto* container = new QWidget(area);
    container->setObjectName(QStringLiteral("templatesListContainerView"));
    column->addWidget(container);
    templatesListContainerView = container;
}

void QRVStaffTemplatesTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    // Only opening reloads: closing comes also while the menu or the whole
    // window hides, when rows made anew would be put into widgets on their
    // way out.
    if (open && templatesListController)
        templatesListController->tabla->reloadData();
}
