#pragma once
#include "Brevant/leadsheet/QRVStaffTemplateChangeDelegate.h"
#include "Brevant/shell/ui/QRVToolMenuViewController.h"

class QRVStaffPreferencesTemplates;
class QRVStaffTemplatesTableViewCell;

// The staff menu: the lead sheet's display switches, the list of staff
// layout templates and the template editor, one open at a time.
class QRVStaffMenuContentViewController : public QRVToolMenuViewController, public QRVStaffTemplateChangeDelegate {
    Q_OBJECT
public:
    explicit QRVStaffMenuContentViewController(QWidget* parent = nullptr);

    QRVStaffPreferencesTemplates& templates;
    double headerHeightValue = 0.0;

    bool keepsOneCellOpen() const override { return true; }
    int numberOfCells() const override { return 3; }
    double headerHeight() const override { return headerHeightValue; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

    // Puts a new template list into the cell, in place of the one it held.
    virtual void embedTemplatesList(QRVStaffTemplatesTableViewCell* cell);

    void staffTemplateWasSelected(qint64) override { }
    void staffTemplatesDidChange() override { }
};
