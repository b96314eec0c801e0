/*
 * Loads page images for the scanner under a pixel cap and prepares them for text recognition.
 * readScanImage checks the format, then the size from the header, then decodes under a matching
 * allocation limit and checks the size again. prepareScan makes a grey, high-contrast copy through
 * the platform colour controls, and the two mark methods pass their drawing to the platform's scan
 * marks. shared() gives one instance, built on first use.
 */
#include "Brevant/input/QRVUtilsMaster.h"

#include "Platform/vision/ColorControls.h"
#include "Platform/vision/ScanMarks.h"

#include <QImageReader>
#include <QStringList>

#include <algorithm>

QRVUtilsMaster& QRVUtilsMaster::shared()
{
    static QRVUtilsMaster master;
    return master;
}

QImage QRVUtilsMaster::readScanImage(QIODevice* device, qint64 maxPixels, ImageRefusal* why, QString* detail)
{
    // Fills whichever out-parameters were given and yields a null image, so every refusal returns
    // through this one path.
    const auto refuse = [&](ImageRefusal reason, const QString& text) {
        if (why)
            *why = reason;
        if (detail)
            *detail = text;
        return QImage();
    };
    static const QStringList formats{"png", "jpg", "jpeg", "tif", "tiff", "bmp"};
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QString format = QString::fromLatin1(reader.format()).toLower();
    // The format is lower-cased before the list check, so "PNG" also passes. An unreadable device
    // and any other format both count as notAnImage.
    if (!reader.canRead() || !formats.contains(format))
        return refuse(ImageRefusal::notAnImage, QString());
    const QSize size = reader.size();
    // An invalid size, from a header that gives none, skips this check; the check after decoding
    // still applies.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return refuse(ImageRefusal::tooLarge, QString());
    // Enough for maxPixels of 32 bits, so the check above decides (and a
    // header that gives no size cannot make the decoder allocate more).
    const int previousLimit = QImageReader::allocationLimit();
    // The limit is in MiB, rounded up, for 4 bytes per pixel: 100,000,000 pixels is 400,000,000
    // bytes, and (400,000,000 + 1,048,575) >> 20 = 382. It is at least 1 because Qt reads 0 as no
    // limit.
    QImageReader::setAllocationLimit(int(std::max<qint64>(1, (maxPixels * 4 + (1 << 20) - 1) >> 20)));
    const QImage image = reader.read();
    // The allocation limit is process-wide, so the caller's value is restored straight after
    // decoding.
    QImageReader::setAllocationLimit(previousLimit);
    if (image.isNull())
        return refuse(ImageRefusal::unreadable, reader.errorString());
    if (qint64(image.width()) * image.height() > maxPixels)
        return refuse(ImageRefusal::tooLarge, QString());
    if (why)
        *why = ImageRefusal::none;
    return image;
}

QImage QRVUtilsMaster::prepareScan(const QImage& image) const
{
    // This uses the fixed cap, not a caller's maxPixels; a page over it gives a null image without
    // any colour work.
    if (qint64(image.width()) * image.height() > kMaxPixels)
        return QImage();
    plat::ColorControls controls;
    controls.saturation = 0.0;
    controls.contrast = 5.0;
    return controls.apply(image);
}

QImage QRVUtilsMaster::markTextBoxes(const QImage& image, const std::vector<QRect>& boxes, const QColor& color) const
{
    return plat::ScanMarks::textBands(image, boxes, color);
}

QImage QRVUtilsMaster::markBlankRows(const QImage& image) const
{
    return plat::ScanMarks::blankRows(image);
}
