#pragma once
#include <QImage>
#include <QRect>

#include <vector>

namespace plat {

// The "|" bar lines of a typed chord chart: upright strokes, solid and
// thin, standing taller than the letters round them. Text recognition reads
// such a stroke as a letter ("1", "l") or runs the names on either side
// into one word, so they are taken off the page before it is read and give
// the bars instead.
class BarStrokes {
public:
    // The strokes' boxes on the page, top to bottom and left to right.
    static std::vector<QRect> find(const QImage& page);
    // A copy of the page with the strokes painted over in paper white.
    static QImage erased(const QImage& page, const std::vector<QRect>& strokes);
    // The words of a page with its strokes taken off: glyphs that share a
    // line, closer than half a letter's height, top to bottom and left to
    // right. Each can then be read alone, so that two names a bar apart are
    // never run together.
    static std::vector<QRect> words(const QImage& page);
};

} // namespace plat
