#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/controls/ui/QRVSlider.h"

#include <QLabel>
#include <QPointer>
#include <QSpinBox>

class QRVMapChangesDelegate;

// A map-editing cell: steps through the map's functions and moves the chosen
// function's label with an X and a Y slider, in the map's relative
// coordinates. The map data itself is not changed.
class QRVMapPositionsTableViewCell : public QRVExpandableTableViewCell {
public:
    QRVMapChangesDelegate* delegate = nullptr;
    QPointer<QLabel> functionLabel;
    QPointer<QSpinBox> functionStepper;
    qint64 curIndex = 0;
    QPointer<QRVSlider> ySlider;
    QPointer<QRVSlider> xSlider;
    double curRelX = 0;
    double curRelY = 0;

    explicit QRVMapPositionsTableViewCell(QWidget* parent = nullptr);

    double openHeight() const override { return 336; }

    virtual void changeFunction();
    virtual void valueChanged(QRVSlider* sender);
    virtual void setupPositionSliders();
    // The sender slider back to its snap value, without moving the label.
    void resetAction(QRVSlider* sender);
    // The sender slider's value label and title turn white while it is
    // touched and light grey after the touch; the label is not moved.
    void touchDownAction(QRVSlider* sender);
    void touchUpInsideAction(QRVSlider* sender);
    void touchUpOutsideAction(QRVSlider* sender);

    // The roman label of a map function in the current settings.
    static QString mapLabel(qint64 functionIndex);
};
