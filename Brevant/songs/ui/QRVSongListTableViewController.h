#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/songs/QRVProgressionHeader.h"

#include <QLabel>
#include <QLineEdit>

#include <map>
#include <memory>
#include <vector>

class QRVCatalogueRebuilder;
class QRVOnOffNoBorderButton;
class QRVOnOffRoundSquareButton;
class QRVProgressionsCatalogue;
class QRVProgressionsDelegate;
class QRVProgressionsHeaderTableViewCell;

// The side menu in which the user finds a song: one song card per row over
// the catalogue in title order, narrowed by a search text (title or
// composer), one of the four categories and the own-songs switch, with the
// active-filter line and the count of songs shown. The header (180 high)
// holds the search field, the filter buttons and the rebuild button.
class QRVSongListTableViewController : public QRVToolMenuViewController {
    Q_OBJECT
public:
    explicit QRVSongListTableViewController(QWidget* parent = nullptr);

    QRVProgressionsCatalogue* catalogueMaster;
    qint64 curCatFilter = -1;
    bool userFilter = false;
    std::vector<std::shared_ptr<QRVProgressionHeader>> activePHs;
    QRVProgressionsDelegate* progressionsDelegate = nullptr;
    // Receives the rebuild button's request.
    QRVCatalogueRebuilder* catalogueRebuilder = nullptr;
    QLabel* foundLabel;
    QRVOnOffRoundSquareButton* songsFilterButton;
    QRVOnOffRoundSquareButton* practiceFilterButton;
    QRVOnOffRoundSquareButton* jazzTheoryButton;
    QRVOnOffRoundSquareButton* tradHarmonyFilterButton;
    QRVOnOffRoundSquareButton* userButton;
    QRVOnOffRoundSquareButton* rebuildButton;
    QLineEdit* searchTextField;
    QLabel* searchBackgroundLabel;
    QLabel* filterLabel;

    int numberOfCells() const override { return int(activePHs.size()); }
    double headerHeight() const override { return 180.0; }
    bool keepsOneCellOpen() const override { return false; }
    bool scrollsToOpenedCell() const override { return true; }
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;
    void registerCells() override;

    std::vector<std::shared_ptr<QRVProgressionHeader>> uniqueSortedHeaders();
    void applyFilters();
    void deselectCategoryButtons();
    void setUpControls();

    // User actions.
    void changeFilter(QRVOnOffNoBorderButton* sender);
    void addUserFilter(QRVOnOffNoBorderButton* sender);
    void editSearchAction(QLineEdit* sender);
    void rebuildCatalogue(QRVOnOffNoBorderButton* sender);
    bool textFieldShouldReturn(QLineEdit* textField);

    // The card shown for a row, or null.
    QRVProgressionsHeaderTableViewCell* card(int row) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The open cards by song id (with their heights): an open card belongs
    // to its song, whichever row the filters give it.
    std::map<QString, double> openSongs;
    void buildHeader();
    void placeHeader();
    QWidget* header;
};
