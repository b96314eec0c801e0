/*
 * Two helpers for QRVSlider: one colours its value and title labels, the other returns the slider
 * to its snap value.
 */
#include "Brevant/map/ui/QRVSliderTouchColours.h"

#include "Brevant/controls/ui/QRVSlider.h"

#include <QSignalBlocker>

void setSliderLabelColours(QRVSlider* slider, const QColor& colour)
{
    const QString style = QStringLiteral("color: %1;").arg(colour.name());
    // Either label may be null and is then skipped.
    if (slider->valueView)
        slider->valueView->setStyleSheet(style);
    if (slider->titulo)
        slider->titulo->setStyleSheet(style);
}

void resetSliderToSnap(QRVSlider* slider)
{
    // Signals stay blocked until the function returns, so the reset reports no value change. The
    // label is therefore refreshed by hand.
    const QSignalBlocker block(slider);
    slider->setFloatValue(slider->snapTo);
    slider->updateValueLabel();
}
