#pragma once
#include <QImage>
#include <QTransform>

namespace plat {

// Straightens a page photographed or scanned a few degrees askew, so that
// its printed lines run level: the angle is the one under which the rows of
// dark pixels are most sharply separated (projection profiles).
class Deskew {
public:
    static constexpr double kMaxAngle = 5.0; // degrees, either way

    // The angle in degrees (clockwise positive) by which the page's lines
    // are turned; 0 for an empty or blank page.
    static double skewAngle(const QImage& page);
    // A copy turned back by the angle, the size of the page, the corners
    // filled with white; the page itself when it is level within 0.1 degrees.
    static QImage straightened(const QImage& page, double* angle = nullptr);
    // The turn that straightens the page (identity when it is level within
    // 0.1 degrees), for giving other renderings of it the same geometry.
    static QTransform levelling(const QImage& page, double* angle = nullptr);
    // A page photographed at a slant (its lines turned one way at the top
    // and another at the foot) made level throughout: the lines' angles in
    // the top and bottom thirds give the perspective that is taken back.
    // The page itself when they differ by under 0.3 degrees; spread, when
    // given, gets the difference.
    static QImage perspectiveCorrected(const QImage& page, double* spread = nullptr);
    // The perspective perspectiveCorrected takes back (identity when none).
    static QTransform perspectiveLevelling(const QImage& page, double* spread = nullptr);
    // The page drawn through the transform, its size, the corners filled
    // with white; the page itself for the identity.
    static QImage transformed(const QImage& page, const QTransform& transform);
};

} // namespace plat
