#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/map/QRVCadencePlayedDelegate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPointer>
#include <memory>
#include <vector>

class QRVCadencesMaster;

// A map-editing cell for one cadence arrow: start, end and control point on
// six sliders, the dash pattern and arrow-or-bracket; every change redraws
// the arrow on the map. "Print" writes all cadences, in the cadence file's
// format, to the console.
class QRVCadenceTableViewCell : public QRVExpandableTableViewCell, public QRVCadencePlayedDelegate {
public:
    std::shared_ptr<QRVCadencesMaster> cadencesMaster;
    qint64 curCadIndex = 0;
    QPointer<QRVSlider> y0Slider, x0Slider, yfSlider, xfSlider, ycpSlider, xcpSlider;
    QPointer<QButtonGroup> dashPatternSegmented;
    QPointer<QCheckBox> isArrowSwitch;

    explicit QRVCadenceTableViewCell(QWidget* parent = nullptr);

    double openHeight() const override { return 650; }

    virtual void loadCadenceControls();
    virtual void applyControlsToCadence();
    virtual void touchDownAction(QRVSlider* sender);
    virtual void touchUpInsideAction(QRVSlider* sender);
    virtual void touchUpOutsideAction(QRVSlider* sender);
    // Prints the XML of every cadence and returns it.
    virtual QString printXML();
    void resetAction(QRVSlider* sender);
    void valueChanged(QRVSlider* sender);

    // Follows the arrow highlighted on the map.
    void cadenceHighlighted(const QRVCadenceShape& cadence) override;

    // The six sliders in the order X0, Y0, Xf, Yf, XCP, YCP.
    std::vector<QRVSlider*> sliders() const;

private:
    void setLabelColours(QRVSlider* sender, const QColor& colour);
};
