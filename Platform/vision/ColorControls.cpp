#include "Platform/vision/ColorControls.h"

#include <algorithm>
#include <array>

namespace plat {

QImage ColorControls::apply(const QImage& image) const
{
    // Brightness and contrast on 0-255 values through one table.
    std::array<uchar, 256> table{};
    for (int v = 0; v < 256; ++v) {
        const double x = (v / 255.0 + brightness - 0.5) * contrast + 0.5;
        table[size_t(v)] = uchar(std::clamp(int(x * 255.0 + 0.5), 0, 255));
    }
    if (saturation == 0.0 && image.format() == QImage::Format_Grayscale8) {
        // A grey page asked for grey (the scanner's prepared pages): its
        // luminance is its grey, and a byte a pixel is a quarter of the
        // memory to write.
        QImage out = image.copy();
        for (int y = 0; y < out.height(); ++y) {
            uchar* line = out.scanLine(y);
            for (int x = 0; x < out.width(); ++x)
                line[x] = table[line[x]];
        }
        return out;
    }
    // Every pixel is written opaque: a 32-bit copy is enough to work on.
    QImage out = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image.copy()
        : image.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    const int width = out.width();
    if (saturation == 0.0) {
        // Grey only (the scanner's case, on photos of 12 megapixels and
        // more): the luminance in 16-bit fixed point, one table look-up.
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb p = line[x];
                const uint grey = (13933u * qRed(p) + 46871u * qGreen(p) + 4732u * qBlue(p) + 32768u) >> 16;
                const uint v = table[grey];
                line[x] = 0xff000000u | (v << 16) | (v << 8) | v;
            }
        }
        return out;
    }
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const double r = qRed(p), g = qGreen(p), b = qBlue(p);
            // Rec. 709 luminance, as the platform filter mixes towards it.
            const double grey = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            auto mix = [&](double c) {
                return table[size_t(std::clamp(int(grey + (c - grey) * saturation + 0.5), 0, 255))];
            };
            line[x] = qRgb(mix(r), mix(g), mix(b));
        }
    }
    return out;
}

} // namespace plat
