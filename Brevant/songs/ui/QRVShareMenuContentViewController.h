#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

// The side menu that imports, exports and prints songs: three rows, in that
// order, under no header.
class QRVShareMenuContentViewController : public QRVToolMenuViewController {
    Q_OBJECT
public:
    explicit QRVShareMenuContentViewController(QWidget* parent = nullptr);

    double headerHeightValue = 0.0;

    // The reuse identifiers of the three rows, in row order.
    static const QStringList& cellIdentifiers();

    int numberOfCells() const override { return 3; }
    double headerHeight() const override { return headerHeightValue; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;
};
