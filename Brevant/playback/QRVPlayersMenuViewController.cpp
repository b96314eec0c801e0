#include "Brevant/playback/QRVPlayersMenuViewController.h"

#include "Brevant/playback/QRVPlayerTableViewCell.h"
#include "Brevant/songs/QRVShareMenuPlaceholderCell.h"

QRVPlayersMenuViewController::QRVPlayersMenuViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVPlayersMenuViewController"));
    // The menu registers nothing itself; whoever shows it gives the rows
    // their cells. These are the program's own: the player cell and, until
    // the map sound cell exists, a titled row in its place.
    registerCell(QStringLiteral("QRVPlayerTableViewCell"), [] { return new QRVPlayerTableViewCell; });
    registerCell(QStringLiteral("QRVMapSoundTableViewCell"),
                 [] { return new QRVShareMenuPlaceholderCell(QStringLiteral("Map Sounds (not available yet)")); });
}

QRVExpandableTableViewCell* QRVPlayersMenuViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    return dequeueCell(indexPath.row == 2 ? QStringLiteral("QRVMapSoundTableViewCell")
                                          : QStringLiteral("QRVPlayerTableViewCell"));
}

void QRVPlayersMenuViewController::viewDidDisappear(bool animated)
{
    QRVToolMenuViewController::viewDidDisappear(animated);
    if (presentingScreen())
        dismiss(false);
}
