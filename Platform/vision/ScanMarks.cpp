/*
 * Paints diagnostic marks onto ARGB32 copies of a scanned page: filled bands over the top and
 * bottom edges of each text box, and blue fill over rows with no ink.
 */
#include "Platform/vision/ScanMarks.h"

#include <algorithm>

namespace plat {

QImage ScanMarks::textBands(const QImage& image, const std::vector<QRect>& boxes, const QColor& color)
{
    // Converting to ARGB32 lets each scan line be read as an array of QRgb.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb paint = color.rgba();
    auto band = [&](int firstRow, int left, int right) {
        // Clamping keeps partial bands at the image edges and drops bands wholly outside it.
        const int top = std::max(firstRow, 0);
        const int bottom = std::min(firstRow + kBandHeight, out.height());
        const int from = std::max(left, 0);
        const int to = std::min(right, out.width());
        for (int y = top; y < bottom; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = from; x < to; ++x)
                line[x] = paint;
        }
    };
    for (const QRect& box : boxes) {
        const int top = box.top();
        const int bottom = box.top() + box.height();
        band(top, box.left(), box.left() + box.width());
        // For a box at top 10 and height 20, bottom is 30, so the band covers rows 25 to 30.
        band(bottom - (kBandHeight - 1), box.left(), box.left() + box.width());
    }
    return out;
}

QImage ScanMarks::blankRows(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const int width = out.width();
    const int height = out.height();
    if (width < 4 || height < 20)
        return out;
    const QRgb blue = qRgba(0, 0, 255, 255);
    // Rows 10 through height - 10 inclusive, for example 10 to 190 on a 200-row image.
    for (int y = 10; y <= std::min(height - 10, height - 1); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The two columns at each side are neither tested nor painted.
        const bool ink = std::any_of(line + 2, line + width - 2, [](QRgb p) { return qRed(p) == 0; });
        if (!ink)
            std::fill(line + 2, line + width - 2, blue);
    }
    return out;
}

} // namespace plat
