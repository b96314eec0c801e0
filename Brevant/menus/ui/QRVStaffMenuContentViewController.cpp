#include "Brevant/menus/ui/QRVStaffMenuContentViewController.h"

#include "Brevant/leadsheet/ui/QRVStaffTemplateEditorTableViewCell.h"
#include "Brevant/leadsheet/ui/QRVStaffTemplatesTableViewCell.h"
#include "Brevant/menus/ui/QRVStaffTemplatesTableViewController.h"
#include "Brevant/slashstaff/ui/QRVStaffPreferencesTableViewCell.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"

#include <QVBoxLayout>

QRVStaffMenuContentViewController::QRVStaffMenuContentViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
    , templates(QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates())
{
    setObjectName(QStringLiteral("QRVStaffMenuContentViewController"));
}

void QRVStaffMenuContentViewController::registerCells()
{
    registerCell(QStringLiteral("QRVStaffTemplatesTableViewCell"), [] { return new QRVStaffTemplatesTableViewCell; });
    registerCell(QStringLiteral("QRVStaffTemplateEditorTableViewCell"),
                 [] { return new QRVStaffTemplateEditorTableViewCell; });
    registerCell(QStringLiteral("QRVStaffPreferencesTableViewCell"),
                 [] { return new QRVStaffPreferencesTableViewCell; });
}

QRVExpandableTableViewCell* QRVStaffMenuContentViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0:
        return dequeueCell(QStringLiteral("QRVStaffPreferencesTableViewCell"));
    case 1: {
        auto* cell =
            static_cast<QRVStaffTemplatesTableViewCell*>(dequeueCell(QStringLiteral("QRVStaffTemplatesTableViewCell")));
        embedTemplatesList(cell);
        return cell;
    }
    default: {
        auto* cell = static_cast<QRVStaffTemplateEditorTableViewCell*>(
            dequeueCell(QStringLiteral("QRVStaffTemplateEditorTableViewCell")));
        cell->delegate = indexPath.row == 2 ? this : nullptr;
        return cell;
    }
    }
}

void QRVStaffMenuContentViewController::embedTemplatesList(QRVStaffTemplatesTableViewCell* cell)
{
    if (!cell || !cell->templatesListContainerView)
        return;
    // The list embedded before goes: a cell holds one list at a time.
    if (QRVToolMenuViewController* old = cell->templatesListController) {
        old->removeFromParentScreen();
        old->hide();
        old->deleteLater();
    }
    auto* list = new QRVStaffTemplatesTableViewController;
    list->templateDelegate = this;
    addChildScreen(list);
    QWidget* container = cell->templatesListContainerView;
    list->setParent(container);
    list->setGeometry(container->rect());
    if (!container->layout()) {
        auto* fill = new QVBoxLayout(container);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    container->layout()->addWidget(list);
    list->show();
    list->didMoveToParentScreen(this);
    cell->templatesListController = list;
}
