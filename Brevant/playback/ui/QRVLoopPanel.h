#pragma once
#include "Platform/ui/Screen.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QSpinBox>

class QRVSlashStaffViewSettigs;
class QRVOnOffNoBorderButton;
class QRVSlider;

// The small screen that chooses a range of bars of the lead sheet to practise
// in a loop: a loop on/off button, a stepper with a label for the number of
// bars and a slider for the starting measure (counted from 1). It keeps no
// values: everything lives in the shared slash-staff settings, from which the
// lead sheet colours and plays the loop.
//
// Opening the panel only shows the loop: the loop button switches it on or
// off and its title says which it will do. The controls sit in a compact box
// at the bottom of the screen it covers, or at the top when the bars to keep
// in view (keepClearRect, in window coordinates) lie in the lower half; the
// rest of the panel is see-through, and a click there closes the panel.
class QRVLoopPanel : public plat::Screen {
    Q_OBJECT
    Q_PROPERTY(QRect keepClearRect MEMBER keepClearRect)
public:
    explicit QRVLoopPanel(QWidget* parent = nullptr);

    // The box that holds the controls.
    QPointer<QFrame> box;
    // What the loop is: its bars and how often it plays, or that it is off.
    QPointer<QLabel> stateLabel;
    QRect keepClearRect;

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

    // The title of the loop button: what pressing it does.
    QString loopButtonTitle() const;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildView();
    void placeBox();
    void showLoopState();
    void refreshLoopHighlight();
    void setSliderTextColour(const QColor& colour);
};
