#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/map/QRVMapChangesReporter.h"

class QRVMapChangesDelegate;

// The map menu: six cells that change what the function map shows and how
// it sounds (template, levels, key, configuration, colours, sound). The
// cells that report map changes get the menu's delegate each time they are
// produced. The map's own cells (levels, key, colours) come from the shell.
class QRVMapMenuContentViewController : public QRVToolMenuViewController, public QRVMapChangesReporter {
    Q_OBJECT
public:
    explicit QRVMapMenuContentViewController(QWidget* parent = nullptr);

    QRVMapChangesDelegate* delegate = nullptr;
    double headerHeightValue = 0.0;

    double headerHeight() const override { return headerHeightValue; }
    int numberOfCells() const override { return 6; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

    void setMapChangesDelegate(QRVMapChangesDelegate* mapDelegate) override { delegate = mapDelegate; }
};
