/*
 * Finds the upright bar strokes of a page and splits a page into word boxes. Both start from
 * InkComponents::find at a threshold of 128, and both measure against letterHeight, the median
 * height of components at least 8 pixels tall. find keeps the thin, solid components standing
 * somewhat taller than a letter. erased paints their boxes, grown by a pixel, in white. words,
 * meant for a page already passed through erased, groups the remaining glyphs into lines by their
 * middles and then cuts each line into words at wide gaps.
 */
#include "Platform/vision/BarStrokes.h"

#include "Platform/vision/InkComponents.h"

#include <QPainter>

#include <algorithm>

namespace plat {

namespace {
// How high letters stand on the page: the middle height of the glyphs that
// are more than specks; 0 when there are none.
template <typename Components>
int letterHeight(const Components& components)
{
    // Shorter components (dots, specks, punctuation) are left out. nth_element puts the middle
    // value in place without a full sort: heights {10, 12, 20, 30} give index 2, so 20, the upper
    // of the two middles.
    std::vector<int> heights;
    for (const auto& c : components)
        if (c.box.height() >= 8)
            heights.push_back(c.box.height());
    if (heights.empty())
        return 0;
    std::nth_element(heights.begin(), heights.begin() + qsizetype(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
}
} // namespace

std::vector<QRect> BarStrokes::find(const QImage& page)
{
    std::vector<QRect> strokes;
    if (page.isNull())
        return strokes;
    // The area one pixel beyond the page clips back to the whole page, so find reads the page
    // uncopied and counts no component at the page's border as crossing.
    const auto components = InkComponents::find(page, page.rect().adjusted(-1, -1, 1, 1), 128);
    const int letter = letterHeight(components);
    if (letter == 0)
        return strokes;
    for (const auto& c : components) {
        const QRect& box = c.box;
        // With letter 20: tall needs a height of 24 to 80 (height*10 >= 240); a 30-high box is
        // thin up to width 6; a 5x30 box is solid with at least 105 ink pixels (70% of 150).
        const bool thin = box.width() * 5 <= box.height();
        const bool tall = box.height() * 10 >= letter * 12 && box.height() <= letter * 4;
        const bool solid = c.pixels * 10 >= box.width() * box.height() * 7;
        if (thin && tall && solid)
            strokes.push_back(box);
    }
    // Strokes are ordered by top first, so on one printed line a stroke whose top is a pixel
    // higher comes before one further left.
    std::sort(strokes.begin(), strokes.end(), [](const QRect& a, const QRect& b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    return strokes;
}

QImage BarStrokes::erased(const QImage& page, const std::vector<QRect>& strokes)
{
    // The page comes back unchanged (Qt shares its data) when there is nothing to erase.
    if (strokes.empty())
        return page;
    if (page.format() == QImage::Format_Grayscale8) {
        // A grey page, the usual one, stays grey: painted over byte by byte.
        QImage copy = page.copy();
        for (const QRect& stroke : strokes) {
            // Each box grows by one pixel to take in the fringe lighter than find's threshold of
            // 128, then is clipped to the image so the row writes never run past a scan line.
            const QRect box = stroke.adjusted(-1, -1, 1, 1).intersected(copy.rect());
            for (int y = box.top(); y <= box.bottom(); ++y)
                std::fill_n(copy.scanLine(y) + box.left(), box.width(), uchar(255));
        }
        return copy;
    }
    // Other formats are painted in RGB32, so the result loses any alpha and the page's own format.
    QImage copy = page.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&copy);
    for (const QRect& box : strokes)
        painter.fillRect(box.adjusted(-1, -1, 1, 1), Qt::white);
    return copy;
}

std::vector<QRect> BarStrokes::words(const QImage& page)
{
    std::vector<QRect> found;
    if (page.isNull())
        return found;
    auto glyphs = InkComponents::find(page, page.rect().adjusted(-1, -1, 1, 1), 128);
    const int letter = letterHeight(glyphs);
    if (letter == 0)
        return found;
    // Lines: glyphs whose middles lie within a line's height, top to bottom.
    std::sort(glyphs.begin(), glyphs.end(),
              [](const auto& a, const auto& b) { return a.box.center().y() < b.box.center().y(); });
    // lines holds each line's glyph boxes; lineBoxes holds only its vertical extent, since each
    // new glyph is united as a one-pixel-wide column at the line's left.
    std::vector<std::vector<QRect>> lines;
    std::vector<QRect> lineBoxes;
    for (const auto& c : glyphs) {
        // Only a one-pixel component is dropped here; anything 2 pixels in either direction
        // counts.
        if (c.box.width() < 2 && c.box.height() < 2)
            continue; // a speck
        bool placed = false;
        for (size_t l = 0; l < lines.size() && !placed; ++l) {
            const QRect& line = lineBoxes[l];
            const int middle = c.box.center().y();
            // A glyph joins the first line whose span, widened by a quarter letter, holds its
            // middle: with letter 20 and a line spanning 100 to 120, middles from 95 to 125 join.
            if (middle >= line.top() - letter / 4 && middle <= line.bottom() + letter / 4) {
                lines[l].push_back(c.box);
                lineBoxes[l] = line.united(QRect(line.left(), c.box.top(), 1, c.box.height()));
                placed = true;
            }
        }
        if (!placed) {
            lines.push_back({c.box});
            lineBoxes.push_back(c.box);
        }
    }
    for (auto& line : lines) {
        std::sort(line.begin(), line.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        QRect word;
        for (const QRect& glyph : line) {
            // A gap over half a letter ends the word: with letter 20, a glyph starting 11 or more
            // pixels right of the word's right edge starts a new one.
            if (!word.isNull() && glyph.left() - word.right() > letter / 2) {
                found.push_back(word);
                word = QRect();
            }
            word = word.isNull() ? glyph : word.united(glyph);
        }
        if (!word.isNull())
            found.push_back(word);
    }
    return found;
}

} // namespace plat
