#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <memory>

class QRVAnnounceButton;
class QRVMapChangesDelegate;
class QRVPairVoicingsMaster;

// One player of the voicing players catalogue: its name, description and
// instrument, and a button that asks for it to become the current player.
class QRVVoicingPlayerTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVVoicingPlayerTableViewCell(QWidget* parent = nullptr);

    std::shared_ptr<QRVPairVoicingsMaster> voicingsMaster;
    qint64 playerIndex = 0;
    QRVMapChangesDelegate* delegate = nullptr;
    QPointer<QLabel> titleLabel;
    QPointer<QLabel> playerDescripcionLabel;
    QPointer<QLabel> imagenInstrument;
    QPointer<QLabel> playerNameLabel;
    QPointer<QRVAnnounceButton> loadButton;

    double openHeight() const override { return 180.0; }

    virtual void refreshPlayer();
    void loadPlayerRequestAction(QRVAnnounceButton* sender);
    // The name of the instrument picture on show ("guitars" or "pianokeys").
    QString instrumentImageName() const { return instrumentImage; }

private:
    QString instrumentImage;
};
