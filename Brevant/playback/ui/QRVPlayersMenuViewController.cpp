#include "Brevant/playback/ui/QRVPlayersMenuViewController.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/playback/ui/QRVPlayerTableViewCell.h"

QRVPlayersMenuViewController::QRVPlayersMenuViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVPlayersMenuViewController"));
    // The menu registers nothing itself; whoever shows it gives the rows
    // their cells. These are the program's own: the player cell and the map
    // sound cell (a cell of the menus, which the shell builds).
    registerCell(QStringLiteral("QRVPlayerTableViewCell"), [] { return new QRVPlayerTableViewCell; });
    registerCell(QStringLiteral("QRVMapSoundTableViewCell"),
                 [] { return QRVCellFiles::instantiate(QStringLiteral("QRVMapSoundTableViewCell")); });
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
