#pragma once
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

// The scanner's image work: the grey, high-contrast copy of a scanned page
// that text recognition reads, and the marks shown on it.
class QIODevice;

class QRVUtilsMaster {
public:
    static QRVUtilsMaster& shared();

    // Images larger than this are refused (an empty image comes back).
    static constexpr qint64 kMaxPixels = 100'000'000;

    // Why readScanImage gave no image.
    enum class ImageRefusal { none, notAnImage, tooLarge, unreadable };
    // Reads a page image the user opens (PNG, JPEG, TIFF or BMP, turned as
    // its orientation tag says). A null image for another kind of file, one
    // of more than maxPixels (refused from its header, before it is decoded)
    // and bytes that do not decode; `why` and `detail` (the decoder's
    // message) say which.
    static QImage readScanImage(QIODevice* device, qint64 maxPixels, ImageRefusal* why = nullptr,
                                QString* detail = nullptr);
    // Saturation 0 and contrast 5, brightness unchanged.
    QImage prepareScan(const QImage& image) const;
    // Six-pixel bands over the tops and bottoms of the boxes (image pixels).
    QImage markTextBoxes(const QImage& image, const std::vector<QRect>& boxes, const QColor& color) const;
    // Rows without ink painted blue between the margins.
    QImage markBlankRows(const QImage& image) const;
};
