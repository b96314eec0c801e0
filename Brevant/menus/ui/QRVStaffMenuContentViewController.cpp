/*
 * Builds the staff menu's three rows from cells the shell instantiates by name, and puts its own
 * template list into the list cell through an embedList delegate. Each embedding removes the list
 * the cell held. The new list becomes a child screen of this menu, with the menu as its template
 * delegate.
 */
#include "Brevant/menus/ui/QRVStaffMenuContentViewController.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/menus/ui/QRVStaffTemplatesTableViewController.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"

#include <QVBoxLayout>

QRVStaffMenuContentViewController::QRVStaffMenuContentViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
    , templates(QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates())
{
    setObjectName(QStringLiteral("QRVStaffMenuContentViewController"));
}

QRVExpandableTableViewCell* QRVStaffMenuContentViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0:
        return QRVCellFiles::instantiate(QStringLiteral("QRVStaffPreferencesTableViewCell"));
    case 1: {
        // The list cell gets a new template list of this menu.
        QRVCellDelegates delegates;
        delegates.embedList = [this](QWidget* area, QRVToolMenuViewController* previous) {
            return embedTemplatesList(area, previous);
        };
        return QRVCellFiles::instantiate(QStringLiteral("QRVStaffTemplatesTableViewCell"), delegates);
    }
    default:
        return QRVCellFiles::instantiate(QStringLiteral("QRVStaffTemplateEditorTableViewCell"),
                                         {.staffTemplates = indexPath.row == 2 ? this : nullptr});
    }
}

QRVToolMenuViewController* QRVStaffMenuContentViewController::embedTemplatesList(QWidget* container,
                                                                                 QRVToolMenuViewController* previous)
{
    // With no area nothing changes, and the old list stays the cell's.
    if (!container)
        return previous;
    // The list embedded before goes: a cell holds one list at a time.
    if (previous) {
        previous->removeFromParentScreen();
        previous->hide();
        // deleteLater defers deletion to the event loop, so the old list is not destroyed while it
        // may still be handling an event.
        previous->deleteLater();
    }
    auto* list = new QRVStaffTemplatesTableViewController;
    list->templateDelegate = this;
    addChildScreen(list);
    list->setParent(container);
    list->setGeometry(container->rect());
    // An area with no layout gets a margin-free column, so the list fills it.
    if (!container->layout()) {
        auto* fill = new QVBoxLayout(container);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    container->layout()->addWidget(list);
    list->show();
    list->didMoveToParentScreen(this);
    return list;
}
