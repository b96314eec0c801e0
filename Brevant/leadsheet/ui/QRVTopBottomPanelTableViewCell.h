#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>

class QRVInstrumentsPanelDelegate;
namespace plat {
class Button;
}

// The first row of the panels menu: puts the lead sheet (panel 6) into the
// top or the bottom half of the main screen.
class QRVTopBottomPanelTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    static constexpr int kLeadSheetID = 6;

    explicit QRVTopBottomPanelTableViewCell(QWidget* parent = nullptr);

    QRVInstrumentsPanelDelegate* panelDelegate = nullptr;
    QPointer<plat::Button> topButton;
    QPointer<plat::Button> bottomButton;

    double openHeight() const override { return 200.0; }
    int helpTipID() const override { return 60; }
    void loadStaffOnTopPanelAction();
    void loadStaffOnBottomPanelAction();
};
