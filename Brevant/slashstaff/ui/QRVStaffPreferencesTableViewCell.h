#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>

class QRVControllerManagerAccess;
class QRVOnOffButtonTwoImages;

// The first cell of the staff menu: five switches for how the lead sheet
// looks (double system breaks, automatic bar spacing, coloured staff texts,
// the minor-chord symbol style, stage mode). Each writes its setting and then
// has the lead sheet brought up to date at the next main-queue turn; stage
// mode also switches the colour theme.
class QRVStaffPreferencesTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVStaffPreferencesTableViewCell(QWidget* parent = nullptr);

    // The controller manager (null in a program without the shell).
    QRVControllerManagerAccess* vcManager;
    QPointer<QRVOnOffButtonTwoImages> doubleBreaksButton;
    QPointer<QRVOnOffButtonTwoImages> autoSpacingButton;
    QPointer<QRVOnOffButtonTwoImages> colorButton;
    QPointer<QRVOnOffButtonTwoImages> minorButton;
    QPointer<QRVOnOffButtonTwoImages> stageButton;

    double openHeight() const override { return 280.0; }
    int helpTipID() const override { return 50; }

    virtual void refreshAfterChange();
    virtual void toggleDoubleBreaks();
    virtual void toggleAutoSpacing();
    virtual void toggleStaffColor();
    virtual void toggleMinorChords();
    virtual void refreshButtons();
    virtual void toggleStageMode();
};
