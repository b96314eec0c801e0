#pragma once
#include <QImage>

namespace plat {

// The colour-controls filter: saturation, brightness and contrast of an
// image, as photo programs apply them. Saturation 0 gives grey (luminance);
// contrast stretches every channel around the middle grey, clamped.
class ColorControls {
public:
    double saturation = 1.0;
    double brightness = 0.0; // added to every channel, -1 to 1
    double contrast = 1.0;

    // A new image (32-bit ARGB, opaque) with the controls applied; grey
    // asked of a grey image (Format_Grayscale8) stays in that format.
    QImage apply(const QImage& image) const;
};

} // namespace plat
