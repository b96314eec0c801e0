#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

#include <QPointer>

class QRVSongHeaderTableViewCell;

// The editor menu: the song header cell and the song editor cell. When the
// menu goes, the header cell's edits are handed over (the song is saved).
class QRVEditorViewController : public QRVToolMenuViewController {
    Q_OBJECT
public:
    explicit QRVEditorViewController(QWidget* parent = nullptr);

    double headerHeightValue = 0.0;
    QPointer<QRVSongHeaderTableViewCell> songHeaderViewCell;

    int numberOfCells() const override { return 2; }
    double headerHeight() const override { return headerHeightValue; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
};
