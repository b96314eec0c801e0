#include "Brevant/map/ui/QRVCadenceTableViewCell.h"

#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/ui/QRVSliderTouchColours.h"
#include "Platform/foundation/Console.h"
#include "Platform/graphics/SystemColors.h"

#include <QPushButton>

// Edits one cadence shape of the cadences master's sprite array, the one picked by curCadIndex.
// loadCadenceControls copies the shape into the sliders, segments and switch with their signals
// blocked. Every slider move, segment click or switch toggle then runs applyControlsToCadence,
// which writes all the controls back into the shape and redraws it. cadenceHighlighted, called by
// the master when this cell is its delegate, moves the cell to another shape and reloads it.
QRVCadenceTableViewCell::QRVCadenceTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , cadencesMaster(QRVCadencesMaster::sharedCadencesMaster())
    , y0Slider(new QRVSlider(this))
    , x0Slider(new QRVSlider(this))
    , yfSlider(new QRVSlider(this))
    , xfSlider(new QRVSlider(this))
    , ycpSlider(new QRVSlider(this))
    , xcpSlider(new QRVSlider(this))
    , dashPatternSegmented(new QButtonGroup(this))
    , isArrowSwitch(new QCheckBox(QStringLiteral("Arrow"), this))
{
    setObjectName(QStringLiteral("QRVCadenceTableViewCell"));
    auto* header = new QLabel(QStringLiteral("Cadence arrows"), headerView);
    header->setGeometry(36, 0, 300, 50);
    header->setStyleSheet(QStringLiteral("color: white;"));
    header->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The sliders are stacked 70 points apart from y = 90, so after six of them y is 510. The dash
    // segments go there, and the switch and Print button go 40 lower.
    int y = 90;
    for (QRVSlider* slider : sliders()) {
        slider->setGeometry(20, y, 280, 30);
        slider->setMinimumValue(0);
        // Every coordinate is edited in the range 0 to 1.
        slider->setMaximumValue(1);
        y += 70;
        connect(slider, &QRVSlider::floatValueChanged, this, [this, slider] { valueChanged(slider); });
        connect(slider, &QSlider::sliderPressed, this, [this, slider] { touchDownAction(slider); });
        connect(slider, &QSlider::sliderReleased, this, [this, slider] { touchUpInsideAction(slider); });
    }
    // Each button's id (0 to 2) is the dashPatternID it stands for, and load and apply both rely
    // on this.
    const char* titles[] = {"Solid", "Long", "Short"};
    for (int i = 0; i < 3; ++i) {
        auto* segment = new QPushButton(QString::fromLatin1(titles[i]), this);
        segment->setCheckable(true);
        segment->setGeometry(20 + i * 90, y, 86, 30);
        dashPatternSegmented->addButton(segment, i);
    }
    dashPatternSegmented->setExclusive(true);
    connect(dashPatternSegmented, &QButtonGroup::idClicked, this, [this] { applyControlsToCadence(); });
    isArrowSwitch->setGeometry(20, y + 40, 120, 30);
    connect(isArrowSwitch, &QCheckBox::toggled, this, [this] { applyControlsToCadence(); });
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setGeometry(160, y + 40, 100, 30);
    connect(print, &QPushButton::clicked, this, [this] { printXML(); });
    loadCadenceControls();
}

std::vector<QRVSlider*> QRVCadenceTableViewCell::sliders() const
{
    // This order matches the titles and values in loadCadenceControls and the tag parity set
    // there.
    return {x0Slider, y0Slider, xfSlider, yfSlider, xcpSlider, ycpSlider};
}

void QRVCadenceTableViewCell::loadCadenceControls()
{
    const auto& cadences = cadencesMaster->cadenceSpritesArray;
    // With an index outside the array, for example an empty array with the default index 0, the
    // controls keep what they show.
    if (curCadIndex < 0 || curCadIndex >= qint64(cadences.size()))
        return;
    const QRVCadenceShape& s = *cadences[size_t(curCadIndex)];
    const char* titles[] = {"X0", "Y0", "Xf", "Yf", "XCP", "YCP"};
    const double values[] = {s.p0.x(), s.p0.y(), s.pf.x(), s.pf.y(), s.cp.x(), s.cp.y()};
    const std::vector<QRVSlider*> all = sliders();
    for (size_t i = 0; i < all.size(); ++i) {
        QRVSlider* slider = all[i];
        // Blocking stops floatValueChanged from running applyControlsToCadence while the sliders
        // are only partly loaded. That would write a mix of old and new values into the shape.
        const QSignalBlocker block(slider);
        // Tag 0 on the X sliders and 1 on the Y sliders, since they alternate in sliders().
        slider->setProperty("tag", int(i % 2));
        slider->showIntValues = false;
        slider->threeDecimals = true;
        slider->titulo->setText(QString::fromLatin1(titles[i]));
        // The snap point is set only for a value inside the slider's 0 to 1 range.
        if (values[i] >= slider->minimumValue() && values[i] <= slider->maximumValue()) {
            slider->setFloatValue(float(values[i]));
            slider->snapTo = float(values[i]);
            slider->updateValueLabel();
        }
        slider->setFloatValue(float(values[i]));
    }
    const QSignalBlocker blockSwitch(isArrowSwitch);
    isArrowSwitch->setChecked(s.needsArrow);
    // When no segment has that id, the segment checked before stays checked.
    if (QAbstractButton* segment = dashPatternSegmented->button(int(s.dashPatternID)))
        segment->setChecked(true);
}

void QRVCadenceTableViewCell::applyControlsToCadence()
{
    const auto& cadences = cadencesMaster->cadenceSpritesArray;
    if (curCadIndex < 0 || curCadIndex >= qint64(cadences.size()))
        return;
    QRVCadenceShape& s = *cadences[size_t(curCadIndex)];
    // The value is rounded through float, the precision the slider holds.
    auto value = [](QRVSlider* slider) { return double(float(slider->floatValue())); };
    s.p0 = QPointF(value(x0Slider), value(y0Slider));
    s.pf = QPointF(value(xfSlider), value(yfSlider));
    s.cp = QPointF(value(xcpSlider), value(ycpSlider));
    s.needsArrow = isArrowSwitch->isChecked();
    // checkedId is -1 when no segment is checked, and this turns it into 0 ("Solid").
    s.dashPatternID = std::max(0, dashPatternSegmented->checkedId());
    // The shape rebuilds its path from the new points, so the map shows the change at once.
    s.drawPath(0, 0);
}

void QRVCadenceTableViewCell::valueChanged(QRVSlider* sender)
{
    sender->updateValueLabel();
    applyControlsToCadence();
}

void QRVCadenceTableViewCell::setLabelColours(QRVSlider* sender, const QColor& colour)
{
    setSliderLabelColours(sender, colour);
}

void QRVCadenceTableViewCell::touchDownAction(QRVSlider* sender)
{
    setLabelColours(sender, Qt::white);
    // Pressing a slider also writes the controls back, as well as lighting its labels.
    applyControlsToCadence();
}

void QRVCadenceTableViewCell::touchUpInsideAction(QRVSlider* sender)
{
    setLabelColours(sender, plat::SystemColors::lightGray());
    applyControlsToCadence();
}

void QRVCadenceTableViewCell::touchUpOutsideAction(QRVSlider* sender)
{
    touchUpInsideAction(sender);
}

void QRVCadenceTableViewCell::resetAction(QRVSlider* sender)
{
    resetSliderToSnap(sender);
}

QString QRVCadenceTableViewCell::printXML()
{
    const QString text = cadencesMaster->cadencesXMLText();
    // Asked for by the user: printed in every run, as warnings are.
    plat::Console::warning(text);
    return text;
}

void QRVCadenceTableViewCell::cadenceHighlighted(const QRVCadenceShape& cadence)
{
    // The shape's cadenceID is used as its index in the master's array. loadCadenceControls
    // ignores an ID outside the array.
    curCadIndex = cadence.cadenceID;
    loadCadenceControls();
    update();
}
