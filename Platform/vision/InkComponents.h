#pragma once
#include <QImage>
#include <QRect>

#include <vector>

namespace plat {

// The connected pieces of ink (8-neighbour) in an area of a page: glyphs,
// parts of glyphs and specks, each with its own pixels, so that one can be
// redrawn alone or measured for its shape.
class InkComponents {
public:
    static constexpr int kDark = 110;

    struct Component {
        QRect box;               // in page pixels
        int pixels = 0;          // ink pixels
        std::vector<uchar> mask; // box-sized, row by row, 1 for its ink

        bool ink(int x, int y) const // box-relative
        {
            return x >= 0 && y >= 0 && x < box.width() && y < box.height() &&
                mask[size_t(y) * size_t(box.width()) + size_t(x)] != 0;
        }
        // Closed counters (areas of paper the ink surrounds) of at least
        // minimumArea pixels, as boxes relative to the component's box.
        std::vector<QRect> holes(int minimumArea = 2) const;
    };

    // The components lying wholly inside the area (touching its edge counts
    // as crossing it, and those are left out), left to right. At most
    // maximumCount are returned: a page of noise does not grow the list.
    // Ink is grey under dark.
    static std::vector<Component> find(const QImage& page, const QRect& area, int dark = kDark,
                                       size_t maximumCount = 4000);
};

} // namespace plat
