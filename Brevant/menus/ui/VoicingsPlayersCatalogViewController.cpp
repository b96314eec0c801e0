/*
 * Shows a tool-menu panel with one cell per player profile of the current map, read from the
 * shared pair-voicings master. Cell events are passed on to this controller's own delegate. The
 * constructor lays out a title, two hidden labels and a Close button that dismisses the panel.
 * makeCell dequeues cells by the identifier that registerCells registers, so the two strings must
 * stay equal. showVoicingPlayersCatalog is forwarded at once, while voicingPlayersChanged is
 * forwarded later through the main queue.
 */
#include "Brevant/menus/ui/VoicingsPlayersCatalogViewController.h"

#include "Brevant/menus/ui/QRVVoicingPlayerTableViewCell.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/Button.h"

#include <QPointer>

VoicingsPlayersCatalogViewController::VoicingsPlayersCatalogViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
    , voicingsMaster(QRVPairVoicingsMaster::sharedPairVoicingsMaster())
{
    setObjectName(QStringLiteral("VoicingsPlayersCatalogViewController"));
    // The rule is scoped by the type selector, so child widgets keep their own look; viewDidLoad
    // appends a border rule to this same sheet.
    setStyleSheet(QStringLiteral("VoicingsPlayersCatalogViewController { background: #1a1a1a; }"));
    auto* title = new QLabel(QStringLiteral("Voicing Players"), this);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: 600; font-size: 16px;"));
    title->setGeometry(16, 0, 300, 55);
    playerNameLabel = new QLabel(this);
    playerNameLabel->hide();
    instrumentImageView = new QLabel(this);
    instrumentImageView->hide();
    auto* close = new plat::Button(this);
    close->setObjectName(QStringLiteral("dismissButton"));
    close->setText(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close the catalogue"));
    close->setGeometry(330, 12, 70, 30);
    connect(close, &QAbstractButton::clicked, this, [this] { dismissAction(); });
    resize(420, 600);
}

int VoicingsPlayersCatalogViewController::numberOfCells() const
{
    // The row count comes from the current map index; a negative index or one past the end gives
    // an empty table instead of an out-of-range read (with 3 maps, an index of 3 gives 0 rows).
    const qint64 map = QRVStatusMaster::sharedStatusMaster().curMapaInt;
    if (!voicingsMaster || map < 0 || map >= qint64(voicingsMaster->playerProfilesByMap().size()))
        return 0;
    return int(voicingsMaster->playerProfilesByMap()[size_t(map)].playerProfiles.size());
}

void VoicingsPlayersCatalogViewController::registerCells()
{
    registerCell(QStringLiteral("QRVVoicingPlayerTableViewCell"), [] { return new QRVVoicingPlayerTableViewCell; });
}

QRVExpandableTableViewCell* VoicingsPlayersCatalogViewController::makeCell(plat::TableView&,
                                                                           const QRVIndexPath& indexPath)
{
    // The static_cast relies on the identifier matching the factory registered in registerCells.
    auto* cell =
        static_cast<QRVVoicingPlayerTableViewCell*>(dequeueCell(QStringLiteral("QRVVoicingPlayerTableViewCell")));
    // The row and delegate are set before refreshPlayer is called, so the cell refreshes with its
    // final index.
    cell->playerIndex = indexPath.row;
    cell->delegate = this;
    cell->refreshPlayer();
    return cell;
}

void VoicingsPlayersCatalogViewController::viewDidLoad()
{
    QRVToolMenuViewController::viewDidLoad();
    // Appending keeps the background rule set in the constructor.
    setStyleSheet(styleSheet() +
                  QStringLiteral(" VoicingsPlayersCatalogViewController { border: 0.8px solid lightgray; }"));
}

void VoicingsPlayersCatalogViewController::dismissAction()
{
    dismiss(true);
}

void VoicingsPlayersCatalogViewController::showVoicingPlayersCatalog()
{
    if (delegate)
        delegate->showVoicingPlayersCatalog();
}

void VoicingsPlayersCatalogViewController::voicingPlayersChanged(int playerIndex)
{
    // A QPointer lets the queued task skip a controller destroyed before it runs; the delegate is
    // read when the task runs, not when it is queued.
    QPointer<VoicingsPlayersCatalogViewController> self(this);
    plat::Dispatch::mainAsync([self, playerIndex] {
        if (self && self->delegate)
            self->delegate->voicingPlayersChanged(playerIndex);
    });
}
