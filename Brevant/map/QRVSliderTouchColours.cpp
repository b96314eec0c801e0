/*
 * Gives the slider's value and title labels, whichever exist, a stylesheet text colour.
 */
#include "Brevant/map/QRVSliderTouchColours.h"

#include "Brevant/shell/QRVSlider.h"

void setSliderLabelColours(QRVSlider* slider, const QColor& colour)
{
    const QString style = QStringLiteral("color: %1;").arg(colour.name());
    if (slider->valueView)
        slider->valueView->setStyleSheet(style);
    if (slider->titulo)
        slider->titulo->setStyleSheet(style);
}
