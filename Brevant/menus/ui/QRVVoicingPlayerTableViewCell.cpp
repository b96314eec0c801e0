/*
 * Shows one voicing player of the current map from the shared pair-voicings master and lets the
 * user ask for it. refreshPlayer picks the player by the status master's current map index and by
 * playerIndex, then fills the title, name, description and instrument picture. The load button
 * announces itself and passes playerIndex to the map-changes delegate.
 */
#include "Brevant/menus/ui/QRVVoicingPlayerTableViewCell.h"

#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/songs/QRVStatusMaster.h"

#include <QGridLayout>

QRVVoicingPlayerTableViewCell::QRVVoicingPlayerTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , voicingsMaster(QRVPairVoicingsMaster::sharedPairVoicingsMaster())
{
    setObjectName(QStringLiteral("QRVVoicingPlayerTableViewCell"));
    titleLabel = QRVMenuCellParts::addHeaderTitle(this, QString());
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(16, 4, 16, 8);
    imagenInstrument = new QLabel(area);
    imagenInstrument->setFixedSize(40, 40);
    grid->addWidget(imagenInstrument, 0, 0);
    playerNameLabel = new QLabel(area);
    playerNameLabel->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
    grid->addWidget(playerNameLabel, 0, 1);
    playerDescripcionLabel = new QLabel(area);
    playerDescripcionLabel->setWordWrap(true);
    grid->addWidget(playerDescripcionLabel, 1, 0, 1, 2);
    loadButton = new QRVAnnounceButton(area);
    loadButton->setText(QStringLiteral("Load Player"));
    loadButton->setToolTip(QStringLiteral("Make this the current player"));
    loadButton->setMinimumSize(110, 30);
    grid->addWidget(loadButton, 2, 0, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(3, 1);
    // The click handler passes loadButton itself as the sender, so announce runs on that button.
    connect(loadButton, &QAbstractButton::clicked, this, [this] { loadPlayerRequestAction(loadButton); });
}

void QRVVoicingPlayerTableViewCell::refreshPlayer()
{
    const qint64 map = QRVStatusMaster::sharedStatusMaster().curMapaInt;
    // With no master, or with a map or player index out of range, every label is left as it was.
    if (!voicingsMaster || map < 0 || map >= qint64(voicingsMaster->playerProfilesByMap().size()))
        return;
    const auto& players = voicingsMaster->playerProfilesByMap()[size_t(map)].playerProfiles;
    if (playerIndex < 0 || playerIndex >= qint64(players.size()))
        return;
    const QRVVoicingPlayerProfile& p = players[size_t(playerIndex)];
    // The header title and the name label both show the player's name.
    titleLabel->setText(p.name);
    playerNameLabel->setText(p.name);
    playerDescripcionLabel->setText(p.descripcion);
    // The picture is drawn at size 36 inside the 40 by 40 label, and the name it returns is kept
    // for instrumentImageName.
    instrumentImage = QRVMenuCellParts::showInstrument(*imagenInstrument, p.isGuitar, 36);
}

void QRVVoicingPlayerTableViewCell::loadPlayerRequestAction(QRVAnnounceButton* sender)
{
    sender->announce();
    // Without a delegate the button only announces; playerIndex is narrowed to int for the call.
    if (delegate)
        delegate->voicingPlayersChanged(int(playerIndex));
}
