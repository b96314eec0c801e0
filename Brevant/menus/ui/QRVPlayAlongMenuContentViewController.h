#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

#include <QPointer>

class QRVMapChangesDelegate;
class QRVStylesPresetsTableViewCell;

// The play-along menu: tempo, mixer, compressors, groove styles, key and
// transposition, voicing player and instrument sounds. It opens the row the
// main screen asks for when it appears, and stops the transposition cell
// from hearing key changes when it goes.
class QRVPlayAlongMenuContentViewController : public QRVToolMenuViewController {
    Q_OBJECT
public:
    explicit QRVPlayAlongMenuContentViewController(QWidget* parent = nullptr);

    double headerHeightValue = 0.0;
    QRVMapChangesDelegate* delegate = nullptr;
    QPointer<QWidget> headerView;

    int numberOfCells() const override { return 7; }
    double headerHeight() const override { return headerHeightValue; }
    bool keepsOneCellOpen() const override { return false; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

    // Puts a groove list into the styles cell (replacing the one it held) and
    // titles the cell with the current groove.
    virtual void embedStylesList(QRVStylesPresetsTableViewCell* cell);

protected:
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};
