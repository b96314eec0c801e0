#pragma once
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QPointer>
#include <QSpinBox>

class QRVSlashStaffViewSettigs;
class QRVOnOffNoBorderButton;
class QRVSlider;

// The small screen that chooses a range of bars of the lead sheet to practise
// in a loop: a loop on/off button, a stepper with a label for the number of
// bars and a slider for the starting measure (counted from 1). It keeps no
// values: everything lives in the shared slash-staff settings, from which the
// lead sheet colours and plays the loop.
class QRVLoopPanel : public plat::Screen {
    Q_OBJECT
public:
    explicit QRVLoopPanel(QWidget* parent = nullptr);

    QRVSlashStaffViewSettigs& sss;
    QPointer<QRVOnOffNoBorderButton> loopButton;
    QPointer<QSpinBox> measuresLoopsStepper;
    QPointer<QLabel> amountOfMeasuresToLoopLabel;
    QPointer<QRVSlider> startingMeasureSlider;

    virtual void toggleLoopAction(QWidget* sender);
    virtual void dismissAction(QWidget* sender);
    virtual void changeAmountOfLoops(QWidget* sender);
    virtual void setupStartingMeasureSlider();
    virtual void applyStartingMeasure();

    void valueChanged(QWidget* sender);
    void resetAction(QWidget* sender);
    void touchDownAction(QWidget* sender);
    void touchUpInsideAction(QWidget* sender);
    void touchUpOutsideAction(QWidget* sender);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void buildView();
    void refreshLoopHighlight();
    void setSliderTextColour(const QColor& colour);
};
