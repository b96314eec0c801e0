#include "Brevant/shell/PlaybackCellsMenu.h"

#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVInstrumentsSoundTableViewCell.h"
#include "Brevant/playback/QRVMIDIOutSettingsTableViewCell.h"
#include "Brevant/playback/QRVMixerTableViewCell.h"
#include "Brevant/playback/QRVPlayerTableViewCell.h"
#include "Brevant/playback/QRVStyleTableViewCell.h"
#include "Brevant/songs/QRVShareMenuPlaceholderCell.h"

PlaybackCellsMenu::PlaybackCellsMenu(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("PlaybackCellsMenu"));
}

QRVExpandableTableViewCell* PlaybackCellsMenu::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    // Row 7, the last of the eight, falls to the default and gets the MIDI-out cell.
    switch (indexPath.row) {
    case 0:
        return new QRVShareMenuPlaceholderCell(QStringLiteral("Tempo (not available yet)"));
    case 1:
        return new QRVMixerTableViewCell;
    case 2:
        return new QRVShareMenuPlaceholderCell(QStringLiteral("Repeats (not available yet)"));
    case 3: {
        auto* cell = new QRVStyleTableViewCell;
        // The groove row shows the groove that is current when the cell is made.
        cell->setStyle(QRVGroovesMaster::sharedGroovesMaster().curGrooveIndex);
        return cell;
    }
    case 4:
        return new QRVShareMenuPlaceholderCell(QStringLiteral("Key (not available yet)"));
    case 5: {
        auto* cell = new QRVPlayerTableViewCell;
        // The delegate is copied when the cell is created, so it must be set before the players
        // row is first built.
        cell->delegate = delegate;
        return cell;
    }
    case 6:
        return new QRVInstrumentsSoundTableViewCell;
    default:
        return new QRVMIDIOutSettingsTableViewCell;
    }
}

void PlaybackCellsMenu::viewDidAppear(bool animated)
{
    QRVToolMenuViewController::viewDidAppear(animated);
    openCellRequestedOnLoad();
}
