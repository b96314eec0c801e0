#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/leadsheet/QRVStaffTemplateChangeDelegate.h"

class QRVStaffPreferencesTemplates;

// The staff menu: the lead sheet's display switches, the list of staff
// layout templates and the template editor, one open at a time. The three
// cells belong to the slash staff and the lead sheet; the shell builds them,
// and the menu puts its template list into the list cell.
class QRVStaffMenuContentViewController : public QRVToolMenuViewController, public QRVStaffTemplateChangeDelegate {
    Q_OBJECT
public:
    explicit QRVStaffMenuContentViewController(QWidget* parent = nullptr);

    QRVStaffPreferencesTemplates& templates;
    double headerHeightValue = 0.0;

    bool keepsOneCellOpen() const override { return true; }
    int numberOfCells() const override { return 3; }
    double headerHeight() const override { return headerHeightValue; }
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

    // Puts a new template list into a list cell's area, in place of the list
    // the cell held (null for none), and answers the new list (the previous
    // one when there is no area).
    virtual QRVToolMenuViewController* embedTemplatesList(QWidget* container, QRVToolMenuViewController* previous);

    void staffTemplateWasSelected(qint64) override { }
    void staffTemplatesDidChange() override { }
};
