#pragma once
#include <QImage>

namespace testenv {

// Pixels darker than middle grey: the ink a drawing left on a light image.
inline int darkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++count;
    return count;
}

} // namespace testenv
