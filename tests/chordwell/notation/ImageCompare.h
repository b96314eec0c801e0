#pragma once
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace stafftest {

// How two images differ: the largest difference of any channel of any pixel,
// and the share of pixels whose colour differs by more than `noticeable` in
// a colour channel. Images of different sizes differ wholly (largest -1,
// share 1).
struct ImageDifference {
    int largest = 0;
    double share = 0;
};

inline ImageDifference compareImages(const QImage& a, const QImage& b, int noticeable = 48)
{
    if (a.size() != b.size() || a.isNull())
        return {-1, 1.0};
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    ImageDifference result;
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int colour =
                std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                          std::abs(qBlue(p[col]) - qBlue(q[col]))});
            result.largest = std::max({result.largest, colour, std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            if (colour > noticeable)
                ++differing;
        }
    }
    result.share = double(differing) / (double(x.width()) * x.height());
    return result;
}

} // namespace stafftest
