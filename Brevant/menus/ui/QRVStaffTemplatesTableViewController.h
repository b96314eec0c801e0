#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

class QRVStaffPreferencesTemplates;
class QRVStaffTemplateChangeDelegate;

// The list of staff layout templates inside the staff menu: one row per
// template of the store, in the store's order.
class QRVStaffTemplatesTableViewController : public QRVToolMenuViewController {
    Q_OBJECT
public:
    explicit QRVStaffTemplatesTableViewController(QWidget* parent = nullptr);

    QRVStaffTemplateChangeDelegate* templateDelegate = nullptr;
    QRVStaffPreferencesTemplates& staffPrefrencesTemplates;

    int numberOfCells() const override;
    bool scrollsToOpenedCell() const override { return true; }
    bool keepsOneCellOpen() const override { return true; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
};
