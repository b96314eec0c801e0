#include "Platform/vision/MusicSigns.h"

#include <QString>

#include <algorithm>

namespace plat {

namespace {

// The longest run of ink in the row.
// From the first to the last ink of the row.
int spanOfRow(const InkComponents::Component& g, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < g.box.width(); ++x)
        if (g.ink(x, y)) {
            first = first < 0 ? x : first;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

int longestRunInRow(const InkComponents::Component& g, int y)
{
    int best = 0, run = 0;
    for (int x = 0; x < g.box.width(); ++x) {
        run = g.ink(x, y) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// The columns that are tall strokes (ink within reach columns over share of
// the height: a stroke leans a little in some fonts), one per run of such
// columns.
std::vector<int> stems(const InkComponents::Component& g, double share, int reach)
{
    std::vector<int> found;
    const int needed = int(g.box.height() * share);
    bool inStem = false;
    for (int x = 0; x < g.box.width(); ++x) {
        int rows = 0;
        for (int y = 0; y < g.box.height(); ++y) {
            bool hit = false;
            for (int d = -reach; d <= reach && !hit; ++d)
                hit = g.ink(x + d, y);
            rows += hit ? 1 : 0;
        }
        const bool tall = rows >= needed;
        if (tall && !inStem)
            found.push_back(x);
        inStem = tall;
    }
    return found;
}

} // namespace

MusicSigns::Sign MusicSigns::classify(const InkComponents::Component& g)
{
    const int w = g.box.width(), h = g.box.height();
    if (w < 3 || h < 5)
        return Sign::None;
    const std::vector<QRect> counters = g.holes(std::max(2, w * h / 60));
    const double aspect = double(h) / w;
    if (counters.size() == 2 && aspect >= 0.7 && aspect <= 1.5) {
        // Half-diminished: the two halves of a ring cut by a slash share
        // most of their rows and columns (an 8 or a B has its counters one
        // above the other, a sharp run into a figure side by side).
        const QRect& a = counters[0];
        const QRect& b = counters[1];
        const int rows = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
        const int columns = std::min(a.right(), b.right()) - std::max(a.left(), b.left()) + 1;
        if (rows * 2 >= std::min(a.height(), b.height()) && columns * 2 >= std::min(a.width(), b.width()))
            return Sign::HalfDiminished;
    }
    if (counters.size() != 1)
        return Sign::None;
    const QRect hole = counters.front();
    const double holeY = (hole.center().y() + 0.5) / h, holeX = (hole.center().x() + 0.5) / w;

    if (aspect >= 1.6) {
        const std::vector<int> tall = stems(g, 0.8, 0);
        // Flat: one stem at the left, the counter in the lower half.
        if (tall.size() == 1 && tall.front() <= w * 0.4 && holeY > 0.55)
            return Sign::Flat;
    }
    if (aspect >= 1.2) {
        const std::vector<int> tall = stems(g, 0.55, w / 12);
        // Sharp: two stems apart reaching well above and below the counter
        // between them (the ring of an o or the bowl of a 6 or a 9 does
        // not).
        const bool inside = hole.top() >= 0.15 * h && hole.bottom() <= 0.85 * h;
        if (tall.size() == 2 && tall.back() - tall.front() >= w * 0.25 && inside && holeX > 0.25 && holeX < 0.75)
            return Sign::Sharp;
    }
    if (aspect >= 0.6 && aspect <= 1.4) {
        // Triangle: a large counter, a narrow top, a base across the width.
        const bool largeCounter = hole.width() * hole.height() * 5 >= w * h;
        const bool narrowTop = longestRunInRow(g, 0) * 2 <= w;
        int base = 0;
        for (int y = h - 1; y >= h - 1 - h / 8; --y)
            base = std::max(base, longestRunInRow(g, y));
        // Its sides close in straight: a quarter down it is still narrow
        // (an o is nearly full width there).
        const bool straightSides = spanOfRow(g, h / 4) * 10 <= w * 6;
        if (largeCounter && narrowTop && straightSides && base * 3 >= w * 2)
            return Sign::Triangle;
    }
    return Sign::None;
}

MusicSigns::Sign MusicSigns::blurredAccidental(const InkComponents::Component& g)
{
    const Sign told = classify(g);
    if (told == Sign::Flat || told == Sign::Sharp)
        return told;
    // A counter left open is no filled-in sign (classify read it).
    const int w = g.box.width(), h = g.box.height();
    if (w < 2 || h < 5 || h * 10 < w * 13 || !g.holes(std::max(2, w * h / 60)).empty())
        return Sign::None;
    int upper = 0, lower = 0, upperLeft = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!g.ink(x, y))
                continue;
            const bool top = 2 * y < h - 1;
            upper += top ? 1 : 0;
            lower += top ? 0 : 1;
            upperLeft += top && 2 * x < w ? 1 : 0;
        }
    if (upper * 10 <= lower * 6 && upperLeft * 10 >= upper * 6)
        return Sign::Flat;
    if (upper * 10 >= lower * 7 && lower * 10 >= upper * 7)
        return Sign::Sharp;
    return Sign::None;
}

InkComponents::Component MusicSigns::columns(const InkComponents::Component& glyph, int from, int to)
{
    InkComponents::Component part;
    from = std::max(0, from);
    to = std::min(glyph.box.width(), to);
    int top = glyph.box.height(), bottom = -1, left = to, right = from - 1;
    for (int y = 0; y < glyph.box.height(); ++y)
        for (int x = from; x < to; ++x)
            if (glyph.ink(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (bottom < 0)
        return part;
    part.box = QRect(glyph.box.left() + left, glyph.box.top() + top, right - left + 1, bottom - top + 1);
    part.mask.assign(size_t(part.box.width()) * size_t(part.box.height()), 0);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (glyph.ink(x, y)) {
                part.mask[size_t(y - top) * size_t(part.box.width()) + size_t(x - left)] = 1;
                ++part.pixels;
            }
    return part;
}

std::optional<std::pair<InkComponents::Component, InkComponents::Component>>
MusicSigns::signRunIntoFigure(const InkComponents::Component& glyph)
{
    const int w = glyph.box.width(), h = glyph.box.height();
    // A sign alone is far taller than wide; with a figure beside it, about
    // as wide as tall.
    if (w < 6 || h < 8 || h > 2 * w)
        return std::nullopt;
    // Cuts through the thinnest columns first, where the two touch.
    std::vector<std::pair<int, int>> cuts; // ink rows, column
    for (int x = w / 4; x <= 3 * w / 4; ++x) {
        int rows = 0;
        for (int y = 0; y < h; ++y)
            rows += glyph.ink(x, y) ? 1 : 0;
        cuts.push_back({rows, x});
    }
    std::stable_sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i < cuts.size() && i < 4; ++i) {
        const int x = cuts[i].second;
        InkComponents::Component sign = columns(glyph, 0, x);
        InkComponents::Component rest = columns(glyph, x + 1, w);
        // The rest is a figure as tall as half the glyph, or the smaller
        // triangle of a major seventh.
        if (sign.pixels == 0 || rest.pixels == 0 || (rest.box.height() * 2 < h && classify(rest) != Sign::Triangle))
            continue;
        const Sign told = classify(sign);
        if (told == Sign::Sharp || told == Sign::Flat)
            return std::make_pair(std::move(sign), std::move(rest));
    }
    return std::nullopt;
}

QString MusicSigns::text(Sign sign)
{
    switch (sign) {
    case Sign::Flat:
        return QStringLiteral("b");
    case Sign::Sharp:
        return QStringLiteral("#");
    case Sign::Triangle:
        return QStringLiteral("^");
    case Sign::HalfDiminished:
        return QString(QChar(0x00F8));
    case Sign::None:
        break;
    }
    return QString();
}

} // namespace plat
