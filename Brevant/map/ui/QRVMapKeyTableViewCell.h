#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/instruments/QRVKeyboardViewProtocol.h"
#include "Brevant/map/QRVModulationDelegate.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

#include <QLabel>
#include <QPointer>

class QRVKeyChooser;

// The map menu's key cell: shows the map's key and chooses another one with a
// one-octave keyboard, a sharps/flats button and a minor button; every choice
// goes through the modulation service. While open it listens to key changes
// from elsewhere. The keyboard is the instruments' key chooser, which the
// cell asks the shell for (QRVCellFiles' view "QRVMapKeyKeyboard").
class QRVMapKeyTableViewCell : public QRVExpandableTableViewCell,
                               public QRVKeyboardViewProtocol,
                               public QRVModulationDelegate {
public:
    QPointer<QLabel> headerLabel;
    QPointer<QRVOnOffButtonTwoImages> mapIsInMinorButton;
    QPointer<QRVOnOffButtonTwoImages> enharmonicButton;
    QPointer<QLabel> headerIconImageView;
    // The key chooser (a child of the cell); null when none is registered.
    QRVKeyChooser* keyboardView = nullptr;

    explicit QRVMapKeyTableViewCell(QWidget* parent = nullptr);
    ~QRVMapKeyTableViewCell() override;

    double openHeight() const override { return 196; }
    int helpTipID() const override { return 42; }
    void setOpen(bool open) override;

    virtual void updateHeader();
    virtual void setupKeyControls();
    virtual QRVMapKeySharpsMinor keyFromControls() const;
    virtual void refreshFromMapKey();
    void applyKeyFromControls();
    void toggleSharpFlats();
    void toggleMajorMinor();

    // QRVKeyboardViewProtocol
    void keyboardKeyTouched(qint64 key) override;
    // QRVModulationDelegate
    void keyDidChange() override { refreshFromMapKey(); }
    void keyDidChange(qint64) override { refreshFromMapKey(); }
    void pivotModulationInserted(const QString&, const QString&) override { refreshFromMapKey(); }
    void keyDidReturn() override { refreshFromMapKey(); }

    // The name of the header icon now shown.
    QString headerIconName() const { return iconName; }

private:
    void applyKeyFromControlsLater();
    void toggle(QRVOnOffButtonTwoImages& button);
    QString iconName;
};
