#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>

namespace testenv {

// A 20 x 10 image: opaque left half, transparent right half (tinting and
// masking keep the shape and change the colour).
inline QImage halfShape()
{
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 10, 10), QColor(30, 60, 90));
    return image;
}

} // namespace testenv
