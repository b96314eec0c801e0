#pragma once
#include "Brevant/shell/QRVToolMenuViewController.h"

class QRVMapChangesDelegate;

// Stands in for the play-along menu until the program has it: the rows the
// main screen's shortcuts open (0 tempo, 1 mixer, 3 groove, 4 key,
// 5 players, 6 sounds) with the playback cells that exist (mixer, groove
// style, player, sounds, MIDI out) and titled rows for the others.
class PlaybackCellsMenu : public QRVToolMenuViewController {
    Q_OBJECT
public:
    explicit PlaybackCellsMenu(QWidget* parent = nullptr);

    QRVMapChangesDelegate* delegate = nullptr;

    int numberOfCells() const override { return 8; }
    bool keepsOneCellOpen() const override { return true; }
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

protected:
    void viewDidAppear(bool animated) override;
};
