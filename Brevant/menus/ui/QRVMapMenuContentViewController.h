#pragma once
#include "Brevant/shell/ui/QRVToolMenuViewController.h"

class QRVMapChangesDelegate;

// The map menu: six cells that change what the function map shows and how
// it sounds (template, levels, key, configuration, colours, sound). The
// cells that report map changes get the menu's delegate each time they are
// produced.
class QRVMapMenuContentViewController : public QRVToolMenuViewController {
    Q_OBJECT
public:
    explicit QRVMapMenuContentViewController(QWidget* parent = nullptr);

    QRVMapChangesDelegate* delegate = nullptr;
    double headerHeightValue = 0.0;

    double headerHeight() const override { return headerHeightValue; }
    int numberOfCells() const override { return 6; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;
};
