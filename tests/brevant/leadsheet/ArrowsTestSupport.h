/*
 * Reads Qt painter paths back into the shapes the arrow tests check. segments turns path elements
 * into moves, lines, quadratic curves and other cubics. circles finds closed subpaths made of four
 * cubic quarters, and strokes drops those circles from the segment list. The expect helpers
 * compare coordinates within 1e-3: first the strokes one by one, then the circles in path order,
 * so two paths match only when their pieces come in the same order.
 */
#pragma once
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace arrowstest {

// A path read back as the segments it was built from: moves, lines,
// quadratic curves (Qt keeps them as cubics; the quadratic control point is
// recovered) and other cubics (circles).
struct Segment {
    char kind; // 'M', 'L', 'Q', 'C'
    QPointF point;
    QPointF control; // 'Q' only
    friend bool operator==(const Segment&, const Segment&) = default;
};

inline std::vector<Segment> segments(const QPainterPath& path)
{
    std::vector<Segment> out;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            current = e;
            out.push_back({'M', e, {}});
        } else if (e.isLineTo()) {
            current = e;
            out.push_back({'L', e, {}});
        } else if (e.isCurveTo()) {
            const QPointF c1 = e, c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            // Qt stores a quadratic as a cubic with c1 = start + 2/3 (q - start) and c2 = end +
            // 2/3 (q - end), so 1.5 times either offset gives q back. For example, start (100, 50)
            // and c1 (166.667, 39.333) give (200, 34).
            const QPointF q1 = current + 1.5 * (c1 - current);
            const QPointF q2 = end + 1.5 * (c2 - end);
            // Only when both recovered points agree is the curve a quadratic; otherwise, as with a
            // circle's quarter arcs, it is kept as a plain cubic 'C'.
            if (std::abs(q1.x() - q2.x()) < 1e-6 && std::abs(q1.y() - q2.y()) < 1e-6)
                out.push_back({'Q', end, q1});
            else
                out.push_back({'C', end, {}});
            current = end;
            // Steps past the two curve-data elements already read as c2 and end.
            i += 2;
        }
    }
    return out;
}

// The circles of a path: each subpath made only of cubic curves, as its
// centre and radius.
struct Circle {
    QPointF centre;
    double radius;
};

inline std::vector<Circle> circles(const QPainterPath& path)
{
    std::vector<Circle> out;
    int i = 0;
    while (i < path.elementCount()) {
        if (!path.elementAt(i).isMoveTo()) {
            ++i;
            continue;
        }
        const QPointF first = path.elementAt(i);
        // For a circle, the centre of this box is the circle's centre and half its width is the
        // radius.
        double left = first.x(), right = first.x(), top = first.y(), bottom = first.y();
        int j = i + 1;
        bool onlyCurves = true;
        while (j < path.elementCount() && !path.elementAt(j).isMoveTo()) {
            const QPainterPath::Element e = path.elementAt(j);
            if (e.isLineTo())
                onlyCurves = false;
            left = std::min(left, e.x);
            right = std::max(right, e.x);
            top = std::min(top, e.y);
            bottom = std::max(bottom, e.y);
            ++j;
        }
        // Four cubic quarters that end where they began.
        const QPointF last = path.elementAt(j - 1);
        // A circle is one move plus four cubics of three elements each, which makes 13 elements,
        // and it must end on its first point; a line anywhere in the subpath rules it out.
        if (onlyCurves && j == i + 13 && std::abs(last.x() - first.x()) < 1e-9 && std::abs(last.y() - first.y()) < 1e-9)
            out.push_back({QPointF((left + right) / 2, (top + bottom) / 2), (right - left) / 2});
        i = j;
    }
    return out;
}

// The path without its circles (what the strokes of the marks draw).
inline std::vector<Segment> strokes(const QPainterPath& path)
{
    std::vector<Segment> out;
    std::vector<Segment> run;
    const auto flush = [&] {
        const bool circle =
            run.size() == 5 && std::all_of(run.begin() + 1, run.end(), [](const Segment& s) { return s.kind == 'C'; });
        if (!circle)
            out.insert(out.end(), run.begin(), run.end());
        run.clear();
    };
    for (const Segment& s : segments(path)) {
        if (s.kind == 'M')
            flush();
        run.push_back(s);
    }
    flush();
    return out;
}

inline void expectNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

inline void expectSameSegments(const std::vector<Segment>& actual, const std::vector<Segment>& expected)
{
    // ASSERT_EQ returns only from this helper, so after a size mismatch the calling test keeps
    // running.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "segment " << i);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        expectNear(actual[i].point, expected[i].point);
        // Control points are compared only where the expected segment is a quadratic.
        if (expected[i].kind == 'Q')
            expectNear(actual[i].control, expected[i].control);
    }
}

inline void expectSamePath(const QPainterPath& actual, const QPainterPath& expected)
{
    expectSameSegments(strokes(actual), strokes(expected));
    // Circles are paired by their order in each path, not by position.
    const auto a = circles(actual), e = circles(expected);
    ASSERT_EQ(a.size(), e.size());
    for (size_t i = 0; i < a.size(); ++i) {
        expectNear(a[i].centre, e[i].centre);
        EXPECT_NEAR(a[i].radius, e[i].radius, 1e-3);
    }
}

} // namespace arrowstest
