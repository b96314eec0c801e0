#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

#include <memory>
#include <vector>

class QRVGroove;
class QRVStyleChangeDelegate;

// The list of the drums grooves of the current meter, one style row each;
// embedded in the play-along menu's styles cell.
class QRVStylesCatalogViewController : public QRVToolMenuViewController {
    Q_OBJECT
public:
    explicit QRVStylesCatalogViewController(QWidget* parent = nullptr);

    QRVStyleChangeDelegate* styleDelegate = nullptr;

    int numberOfCells() const override;
    bool keepsOneCellOpen() const override { return true; }
    bool scrollsToOpenedCell() const override { return true; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

    // The drums grooves of the current meter: the three-four list when the
    // rhythm settings' meter is 2, else the four-four list.
    static const std::vector<std::shared_ptr<QRVGroove>>& groovesOfCurrentMeter();

protected:
    void viewDidLoad() override;
};
