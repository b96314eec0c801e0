/*
 * Estimates how far a page's lines are turned, by projection profiles. skewAngle collects the dark
 * pixels of the page reduced to at most 800 pixels wide. For each trial angle it counts them per
 * sheared row and keeps the angle whose counts change most sharply from row to row. levelling
 * turns that angle into a rotation about the centre; perspectiveLevelling maps the lines of the
 * top and bottom thirds onto level lines. transformed draws the page through either transform onto
 * a white page of the same size.
 */
#include "Platform/vision/Deskew.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <vector>

namespace plat {

namespace {

struct Dot {
    float x, y;
};

// Each dot moves to row y - x*tan(angle), offset by margin so that dots the shear pushes above row
// 0 still count. The score sums squared steps between neighbouring rows: counts [0,0,10,0,0] score
// 200, the same ink smeared to [0,5,5,0] scores 50.
double profileScore(const std::vector<Dot>& dots, double degrees, int height)
{
    const double t = std::tan(degrees * M_PI / 180.0);
    const int margin = int(std::ceil(height * 0.1)) + 1;
    std::vector<int> rows(size_t(height + 2 * margin), 0);
    for (const Dot& d : dots) {
        // The sign follows screen coordinates, where y grows downward: a positive angle means
        // lines that fall to the right.
        const int row = int(std::lround(d.y - d.x * t)) + margin;
        if (row >= 0 && row < int(rows.size()))
            ++rows[size_t(row)];
    }
    double score = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        const double step = rows[i] - rows[i - 1];
        score += step * step;
    }
    return score;
}

} // namespace

double Deskew::skewAngle(const QImage& page)
{
    if (page.isNull() || page.width() < 8 || page.height() < 8)
        return 0;
    // About 800 pixels wide is enough to see the lines.
    const QImage small = page.width() > 800 ? page.scaledToWidth(800, Qt::SmoothTransformation) : page;
    const QImage grey = small.convertToFormat(QImage::Format_Grayscale8);
    std::vector<Dot> dots;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (line[x] < 128)
                dots.push_back({float(x), float(y)});
    }
    // Fewer than 20 dark pixels is treated as a blank page.
    if (dots.size() < 20)
        return 0;
    // The starting score of -1 lets the first angle win, since scores are never negative; on a tie
    // the earlier angle stays.
    double best = 0, bestScore = -1;
    auto search = [&](double from, double to, double step) {
        for (double a = from; a <= to + 1e-9; a += step) {
            const double score = profileScore(dots, a, grey.height());
            if (score > bestScore) {
                bestScore = score;
                best = a;
            }
        }
    };
    // A coarse pass of 41 angles, then 11 angles around the winner; the fine pass shares
    // bestScore, so it only replaces the coarse angle with a better one.
    search(-kMaxAngle, kMaxAngle, 0.25);
    const double coarse = best;
    search(coarse - 0.25, coarse + 0.25, 0.05);
    return best;
}

QTransform Deskew::levelling(const QImage& page, double* angle)
{
    const double skew = skewAngle(page);
    if (angle)
        *angle = skew;
    QTransform transform;
    // Under 0.1 degrees the identity is returned, so transformed gives back the page itself.
    if (std::abs(skew) < 0.1)
        return transform;
    // The point is moved to the origin, turned by -skew to undo a positive skew, and moved back,
    // so the page turns about its centre.
    transform.translate(page.width() / 2.0, page.height() / 2.0);
    transform.rotate(-skew);
    transform.translate(-page.width() / 2.0, -page.height() / 2.0);
    return transform;
}

QImage Deskew::straightened(const QImage& page, double* angle)
{
    return transformed(page, levelling(page, angle));
}

QTransform Deskew::perspectiveLevelling(const QImage& page, double* spread)
{
    if (spread)
        *spread = 0;
    // The minimum size keeps each third at least 20 rows high.
    if (page.isNull() || page.width() < 40 || page.height() < 60)
        return QTransform();
    const int w = page.width(), h = page.height();
    const int third = h / 3;
    const double top = skewAngle(page.copy(0, 0, w, third));
    const double foot = skewAngle(page.copy(0, h - third, w, third));
    if (spread)
        *spread = foot - top;
    if (std::abs(foot - top) < 0.3)
        return QTransform();
    // The lines through the thirds' middles as they run on the page, and
    // where they run once level.
    const double yTop = third / 2.0, yFoot = h - third / 2.0, middle = w / 2.0;
    const double tTop = std::tan(top * M_PI / 180.0), tFoot = std::tan(foot * M_PI / 180.0);
    QPolygonF seen, level;
    // Each third's line runs through (middle, its y) at its measured slope, cut at x = 0 and x =
    // w. With w = 800 and 1 degree, the left end sits about 7 pixels above yTop and the right end
    // 7 below.
    seen << QPointF(0, yTop - middle * tTop) << QPointF(w, yTop + (w - middle) * tTop)
         << QPointF(w, yFoot + (w - middle) * tFoot) << QPointF(0, yFoot - middle * tFoot);
    level << QPointF(0, yTop) << QPointF(w, yTop) << QPointF(w, yFoot) << QPointF(0, yFoot);
    QTransform transform;
    // A degenerate quad, one with no mapping, gives the identity.
    if (!QTransform::quadToQuad(seen, level, transform))
        return QTransform();
    return transform;
}

QImage Deskew::perspectiveCorrected(const QImage& page, double* spread)
{
    return transformed(page, perspectiveLevelling(page, spread));
}

QImage Deskew::transformed(const QImage& page, const QTransform& transform)
{
    if (transform.isIdentity() || page.isNull())
        return page;
    // The output keeps the page's size, so corners uncovered by the turn show the white fill and
    // ink turned past the edge is cut off.
    QImage out(page.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(transform);
    painter.drawImage(0, 0, page);
    return out;
}

} // namespace plat
