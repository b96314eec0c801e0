#include "Brevant/songs/ui/QRVEditorViewController.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/songs/ui/QRVSongHeaderTableViewCell.h"

QRVEditorViewController::QRVEditorViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVEditorViewController"));
}

void QRVEditorViewController::viewDidLoad()
{
    QRVToolMenuViewController::viewDidLoad();
    registerCells();
}

void QRVEditorViewController::registerCells()
{
    registerCell(QStringLiteral("QRVSongHeaderTableViewCell"), [] { return new QRVSongHeaderTableViewCell; });
    // The chord-chart cell belongs to the menus; the screen registry
    // registers it under its name.
    registerCell(QStringLiteral("QRVAnalyzerTableViewCell"),
                 [] { return QRVCellFiles::instantiate(QStringLiteral("QRVAnalyzerTableViewCell")); });
}

QRVExpandableTableViewCell* QRVEditorViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    if (indexPath.row == 0) {
        if (!songHeaderViewCell)
            songHeaderViewCell =
                static_cast<QRVSongHeaderTableViewCell*>(dequeueCell(QStringLiteral("QRVSongHeaderTableViewCell")));
        return songHeaderViewCell;
    }
    return dequeueCell(QStringLiteral("QRVAnalyzerTableViewCell"));
}

void QRVEditorViewController::viewWillDisappear(bool animated)
{
    // The header's edits go to the song (only what was loaded for it and
    // changed since).
    if (songHeaderViewCell)
        songHeaderViewCell->commitHeaderChanges();
    QRVToolMenuViewController::viewWillDisappear(animated);
}
