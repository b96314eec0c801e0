#pragma once
#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

namespace plat {

// Marks drawn on a scanned page to show what text recognition saw.
class ScanMarks {
public:
    // Height of the bands over the top and the bottom of each text box.
    static constexpr int kBandHeight = 6;

    // A copy with two bands of the colour, kBandHeight pixels high, over the
    // top rows (top to top + 5) and the bottom rows (bottom - 5 to bottom) of
    // each box, from its left column up to its right; whatever falls outside
    // the image is left out.
    static QImage textBands(const QImage& image, const std::vector<QRect>& boxes, const QColor& color);
    // A copy in which every row from 10 to height - 10 whose columns 2 to
    // width - 3 hold no pixel with a red component of 0 (no printed ink;
    // red bands are not ink) is painted opaque blue over those columns.
    // Images under 4 pixels wide or 20 high come back unchanged.
    static QImage blankRows(const QImage& image);
};

} // namespace plat
