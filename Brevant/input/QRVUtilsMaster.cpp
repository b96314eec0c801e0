#include "Brevant/input/QRVUtilsMaster.h"

#include "Platform/vision/ColorControls.h"
#include "Platform/vision/ScanMarks.h"

QRVUtilsMaster& QRVUtilsMaster::shared()
{
    static QRVUtilsMaster master;
    return master;
}

QImage QRVUtilsMaster::prepareScan(const QImage& image) const
{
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
