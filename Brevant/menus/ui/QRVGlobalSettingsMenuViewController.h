#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

// The global settings menu: the MIDI-out cell (the playback's, built by the
// shell).
class QRVGlobalSettingsMenuViewController : public QRVToolMenuViewController {
    Q_OBJECT
public:
    explicit QRVGlobalSettingsMenuViewController(QWidget* parent = nullptr);

    double headerHeightValue = 0.0;

    int numberOfCells() const override { return 1; }
    double headerHeight() const override { return headerHeightValue; }
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;
};
