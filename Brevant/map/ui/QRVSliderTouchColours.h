#pragma once
#include <QColor>

class QRVSlider;

// The colour of a slider's value label and title while it is touched (white)
// and after the touch (light grey), as the map-editing cells show them.
void setSliderLabelColours(QRVSlider* slider, const QColor& colour);

// A slider's reset (double tap): back to its snap value, quietly, with the
// value label following.
void resetSliderToSnap(QRVSlider* slider);
