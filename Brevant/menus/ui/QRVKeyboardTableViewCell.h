#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>

class QLabel;
class QRVInstrumentsPanelDelegate;
namespace plat {
class Button;
class Screen;
} // namespace plat

// A row of the instruments-panels menu that hosts one panel's view live
// (chord keyboard 3, scale keyboard 4, guitar 7, history staff 8) and asks
// for that panel to be moved into the top half of the main screen. The
// panel belongs to the controller manager: when the row goes, it lets the
// panel's view go first instead of taking it along.
class QRVKeyboardTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVKeyboardTableViewCell(QWidget* parent = nullptr);
    ~QRVKeyboardTableViewCell() override;

    QRVInstrumentsPanelDelegate* panelDelegate = nullptr;
    int controllerID = 3;
    QPointer<QLabel> titleLabel;
    QPointer<QLabel> loadedOnTopLabel;
    QPointer<QWidget> keyboarContainerView;
    QPointer<plat::Button> loadOnMainTopButton;
    QPointer<QLabel> iconImageView;

    double openHeight() const override { return 280.0; }
    int helpTipID() const override { return 61; }
    virtual void moveToMainTop();

    // Puts a panel's view into the row (the host becomes its parent screen).
    void hostPanel(plat::Screen* panel, plat::Screen* host);
    // The panel whose view the row holds, or null.
    plat::Screen* hostedPanel() const;
    // Takes the hosted panel's view out of the row, leaving it to its owner.
    void releasePanel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<plat::Screen> panel;
};
