#pragma once
#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

// The scanner's image work: the grey, high-contrast copy of a scanned page
// that text recognition reads, and the marks shown on it.
class QRVUtilsMaster {
public:
    static QRVUtilsMaster& shared();

    // Images larger than this are refused (an empty image comes back).
    static constexpr qint64 kMaxPixels = 100'000'000;

    // Saturation 0 and contrast 5, brightness unchanged.
    QImage prepareScan(const QImage& image) const;
    // Six-pixel bands over the tops and bottoms of the boxes (image pixels).
    QImage markTextBoxes(const QImage& image, const std::vector<QRect>& boxes, const QColor& color) const;
    // Rows without ink painted blue between the margins.
    QImage markBlankRows(const QImage& image) const;
};
