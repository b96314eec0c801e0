/*
 * Lets the user pick a map function by index with a spin box and move that function's label with X
 * and Y sliders from 0 to 1. changeFunction loads the chosen function's stored position into both
 * sliders with their signals blocked. valueChanged then keeps curRelX and curRelY and sends both,
 * with the index, to the delegate's mapFunctionMoved. The touch actions only recolour a slider's
 * labels.
 */
#include "Brevant/map/ui/QRVMapPositionsTableViewCell.h"

#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/ui/QRVSliderTouchColours.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/SystemColors.h"

QRVMapPositionsTableViewCell::QRVMapPositionsTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , functionLabel(new QLabel(this))
    , functionStepper(new QSpinBox(this))
    , ySlider(new QRVSlider(this))
    , xSlider(new QRVSlider(this))
{
    setObjectName(QStringLiteral("QRVMapPositionsTableViewCell"));
    auto* header = new QLabel(QStringLiteral("Label positions"), headerView);
    header->setGeometry(36, 0, 300, 50);
    header->setStyleSheet(QStringLiteral("color: white;"));
    header->setAttribute(Qt::WA_TransparentForMouseEvents);
    functionLabel->setGeometry(20, 70, 160, 40);
    functionLabel->setStyleSheet(QStringLiteral("color: white;"));
    functionStepper->setGeometry(200, 70, 100, 40);
    // The stepper spans the simple functions' indices; with no functions it is held at 0 to 0
    // instead of a negative maximum.
    const qint64 count = qint64(QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray.size());
    functionStepper->setRange(0, int(std::max<qint64>(0, count - 1)));
    xSlider->setGeometry(20, 170, 280, 30);
    ySlider->setGeometry(20, 250, 280, 30);
    setupPositionSliders();
    // The value is set before the signals are connected, so changeFunction does not run for it and
    // the sliders keep their 0 start.
    functionStepper->setValue(0);
    functionLabel->setText(mapLabel(0));
    connect(functionStepper, &QSpinBox::valueChanged, this, [this] { changeFunction(); });
    // Each lambda passes its own slider, so one handler serves both axes.
    for (QRVSlider* slider : {xSlider.data(), ySlider.data()}) {
        connect(slider, &QRVSlider::floatValueChanged, this, [this, slider] { valueChanged(slider); });
        connect(slider, &QSlider::sliderPressed, this, [this, slider] { touchDownAction(slider); });
        connect(slider, &QSlider::sliderReleased, this, [this, slider] { touchUpInsideAction(slider); });
    }
}

QString QRVMapPositionsTableViewCell::mapLabel(qint64 functionIndex)
{
    const auto& functions = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray;
    // An index outside the list gives an empty label.
    if (functionIndex < 0 || functionIndex >= qint64(functions.size()))
        return QString();
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    return functions[size_t(functionIndex)]->functionalSymbol(true, gms->isJazzOn, 0, gms->showOfWhatInFunctions,
                                                              gms->isBerkleeOn);
}

void QRVMapPositionsTableViewCell::setupPositionSliders()
{
    xSlider->setProperty("tag", 0);
    ySlider->setProperty("tag", 1);
    xSlider->titulo->setText(QStringLiteral("X"));
    ySlider->titulo->setText(QStringLiteral("Y"));
    for (QRVSlider* slider : {xSlider.data(), ySlider.data()}) {
        slider->showIntValues = false;
        slider->threeDecimals = true;
        slider->setMinimumValue(0);
        slider->setMaximumValue(1);
        slider->setFloatValue(0);
        // snapTo starts at 0 and is later set by changeFunction to each function's stored
        // position.
        slider->snapTo = 0;
        slider->updateValueLabel();
    }
}

void QRVMapPositionsTableViewCell::changeFunction()
{
    curIndex = functionStepper->value();
    functionLabel->setText(mapLabel(curIndex));
    // The label comes from simpleFunctionsArray but the position from mapaFunctionDataArray at the
    // same index; an index past the position data leaves the sliders as they were.
    const auto& entries = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray;
    if (curIndex < 0 || curIndex >= qint64(entries.size()))
        return;
    const QRVChordMapData& data = entries[size_t(curIndex)].chordFunctionData;
    // The blockers keep setFloatValue from emitting floatValueChanged, so loading a position does
    // not call valueChanged and move the label; they release when the method returns.
    const QSignalBlocker blockX(xSlider);
    const QSignalBlocker blockY(ySlider);
    curRelX = data.relX;
    xSlider->setFloatValue(float(data.relX));
    // The snap value records the stored position, which resetAction returns the slider to.
    xSlider->snapTo = float(data.relX);
    xSlider->updateValueLabel();
    curRelY = data.relY;
    ySlider->setFloatValue(float(data.relY));
    ySlider->snapTo = float(data.relY);
    ySlider->updateValueLabel();
}

void QRVMapPositionsTableViewCell::valueChanged(QRVSlider* sender)
{
    sender->updateValueLabel();
    // Tag 0, set in setupPositionSliders, is X; any other tag is Y. Example: X moved to 0.25 while
    // Y holds 0.6 sends (curIndex, 0.25, 0.6).
    if (sender->property("tag").toInt() == 0)
        curRelX = sender->floatValue();
    else
        curRelY = sender->floatValue();
    if (delegate)
        delegate->mapFunctionMoved(curIndex, curRelX, curRelY);
}

void QRVMapPositionsTableViewCell::resetAction(QRVSlider* sender)
{
    resetSliderToSnap(sender);
}

void QRVMapPositionsTableViewCell::touchDownAction(QRVSlider* sender)
{
    setSliderLabelColours(sender, Qt::white);
}

void QRVMapPositionsTableViewCell::touchUpInsideAction(QRVSlider* sender)
{
    setSliderLabelColours(sender, plat::SystemColors::lightGray());
}

void QRVMapPositionsTableViewCell::touchUpOutsideAction(QRVSlider* sender)
{
    // A touch ending outside the slider recolours it the same way as a release inside.
    touchUpInsideAction(sender);
}
