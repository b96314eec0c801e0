#pragma once
#include "Chordwell/structures/QRVStoredStructureChordPairOnMap.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TableView.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <utility>
#include <vector>

class QRVMapChordPlayedDelegate;
class QRVSimpleFunction;

// The sheet a long press on the map opens: the chord-scale pairs the
// function offers (its default marked "•"), starting on the pair in use; the
// row marked when the sheet closes becomes the function's pair.
class QRVPairSelectorViewController : public plat::Screen,
                                      public plat::TableViewDataSource,
                                      public plat::TableViewDelegate {
public:
    QRVMapChordPlayedDelegate* functionChangeDelegate = nullptr;
    QPointer<plat::TableView> tabla;
    std::vector<std::pair<QString, qint64>> pairsList;
    std::vector<QRVStoredStructureChordPairOnMap> mfAvailablePairs;
    qint64 selectedPair = -1;
    QPointer<QFrame> containerView;

    explicit QRVPairSelectorViewController(QWidget* parent = nullptr);

    virtual void loadPairs(const QRVSimpleFunction& of);
    virtual QWidget* pairCell(plat::TableView& in, int at);

    // The row shown selected (the marked one, or row 0 when none is); -1
    // for an empty list.
    int shownSelectedRow() const { return shownRow; }
    // Marks a row, as a touch on it does.
    void selectRow(int row);
    // The text of a pair's row for a function in the current settings.
    static QString rowText(const QRVStoredStructureChordPairOnMap& pair, const QRVSimpleFunction& function);

    int numberOfRows(plat::TableView& table) override;
    QWidget* cellForRow(plat::TableView& table, int row) override;
    double heightForRow(plat::TableView& table, int row) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void showSelection();
    int shownRow = -1;
};
