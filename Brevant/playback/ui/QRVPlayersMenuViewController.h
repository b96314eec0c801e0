#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

// A small side menu of two player cells and the map sound cell.
class QRVPlayersMenuViewController : public QRVToolMenuViewController {
    Q_OBJECT
public:
    explicit QRVPlayersMenuViewController(QWidget* parent = nullptr);

    int numberOfCells() const override { return 3; }
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;
    void registerCells() override { }

protected:
    void viewDidDisappear(bool animated) override;
};
