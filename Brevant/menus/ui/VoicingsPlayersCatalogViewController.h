#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/map/QRVMapChangesDelegate.h"

#include <QLabel>
#include <QPointer>
#include <memory>

class QRVPairVoicingsMaster;

// The voicing players catalogue: one row per player of the current map
// template, each able to make its player the current one. It stands between
// its rows and the main screen as a map-changes delegate.
class VoicingsPlayersCatalogViewController : public QRVToolMenuViewController, public QRVMapChangesDelegate {
    Q_OBJECT
public:
    explicit VoicingsPlayersCatalogViewController(QWidget* parent = nullptr);

    std::shared_ptr<QRVPairVoicingsMaster> voicingsMaster;
    // In the layout; no operation sets them.
    QPointer<QLabel> playerNameLabel;
    QPointer<QLabel> instrumentImageView;
    QRVMapChangesDelegate* delegate = nullptr;

    int numberOfCells() const override;
    double headerHeight() const override { return 55.0; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

    void dismissAction();
    void showVoicingPlayersCatalog() override;
    void voicingPlayersChanged(int playerIndex) override;

protected:
    void viewDidLoad() override;
};
