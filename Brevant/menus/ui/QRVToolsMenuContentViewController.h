#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

class QRVMapChangesDelegate;

// The side menu of the practice tools: the twelve-key workout, the
// reharmonisation, the upper structures and the target notes, one cell open
// at a time. With map editing asked for (BREVANT_MAP_EDIT) the map's
// label-position and cadence editor cells follow the four rows.
class QRVToolsMenuContentViewController : public QRVToolMenuViewController {
public:
    double headerHeightValue = 0.0;
    QRVMapChangesDelegate* mapChangesDelegate = nullptr;

    explicit QRVToolsMenuContentViewController(QWidget* parent = nullptr);

    int numberOfCells() const override;
    double headerHeight() const override { return headerHeightValue; }
    bool keepsOneCellOpen() const override { return true; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
};
