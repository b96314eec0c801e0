#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Platform/graphics/TextLayer.h"

#include "ArrowsTestSupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

using namespace arrowstest;

namespace {

class ArrowShapes : public ::testing::Test {
protected:
    void SetUp() override { master.lineSpacing = 10; }
    QRVArrowsAndBracketsMaster master;
};

// The two strokes of a head: tip and outer end of each.
struct Head {
    QPointF tip, a, b;
};

Head headAt(const std::vector<Segment>& s, size_t first)
{
    EXPECT_EQ(s[first].kind, 'M');
    EXPECT_EQ(s[first + 1].kind, 'L');
    EXPECT_EQ(s[first + 2].kind, 'M');
    EXPECT_EQ(s[first + 3].kind, 'L');
    EXPECT_EQ(s[first].point, s[first + 2].point);
    return {s[first].point, s[first + 1].point, s[first + 3].point};
}

double length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

TEST_F(ArrowShapes, CurvedArrowRisesWithItsSpanUpToItsLimit)
{
    struct Case {
        const char* what;
        bool raised;
        QPointF from, to;
        QPointF start, control, tip; // of the drawn curve
        QPointF headA, headB;
    };
    const Case cases[] = {
        // 200 wide: 200 x 10 x 0.02 = 40 rises only the limit 1.6 x 10.
        {"long arrow",
         false,
         {100, 50},
         {300, 50},
         {100, 50},
         {200, 34},
         {300, 50},
         {288.9264, 43.1901},
         {287.3544, 53.0149}},
        {"short arrow",
         false,
         {100, 50},
         {150, 50},
         {100, 50},
         {125, 40},
         {150, 50},
         {140.6962, 40.9204},
         {137.001, 50.1585}},
        // Raised 0.7 x 10 and allowed 2.4 x 10.
        {"raised skip arrow",
         true,
         {100, 50},
         {300, 50},
         {100, 43},
         {200, 19},
         {300, 43},
         {289.4822, 35.3596},
         {287.1602, 45.0346}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPainterPath path;
        master.addCurve(path, c.raised, c.from, c.to);
        const auto s = segments(path);
        ASSERT_EQ(s.size(), 6u);
        EXPECT_EQ(s[0], (Segment{'M', c.start, {}}));
        EXPECT_EQ(s[1].kind, 'Q');
        expectNear(s[1].control, c.control);
        expectNear(s[1].point, c.tip);
        const Head h = headAt(s, 2);
        expectNear(h.tip, c.tip);
        expectNear(h.a, c.headA);
        expectNear(h.b, c.headB);
        // Strokes 1.3 x 10 long, opening by a quarter turn's half.
        EXPECT_NEAR(length(h.a - h.tip), 13, 1e-9);
        EXPECT_NEAR(length(h.b - h.tip), 13, 1e-9);
        const QPointF u = h.a - h.tip, v = h.b - h.tip;
        EXPECT_NEAR(std::acos((u.x() * v.x() + u.y() * v.y()) / 169), std::numbers::pi / 4, 1e-9);
    }
}

TEST_F(ArrowShapes, HeadFollowsTheCurvesEndTangent)
{
    // The bisector of the head points from the tip back to the control point
    // of a curve that starts at xs and bends through ((xs + xt) / 2, yc).
    QPainterPath path;
    addArrowHead(path, 40, 240, 80, 20, std::numbers::pi / 4, 13);
    const Head h = headAt(segments(path), 0);
    const QPointF bisector = (h.a - h.tip) + (h.b - h.tip);
    const QPointF tangent = QPointF(140, 20) - QPointF(240, 80);
    EXPECT_NEAR(bisector.x() * tangent.y() - bisector.y() * tangent.x(), 0, 1e-6);
    EXPECT_GT(bisector.x() * tangent.x() + bisector.y() * tangent.y(), 0);
}

TEST_F(ArrowShapes, HeadWithTipAboveItsStartLiesLevel)
{
    for (const double yc : {20.0, 50.0}) { // also the control on the tip's own height
        SCOPED_TRACE(yc);
        QPainterPath path;
        addArrowHead(path, 100, 100, 50, yc, std::numbers::pi / 4, 13);
        const Head h = headAt(segments(path), 0);
        expectNear(h.tip, {100, 50});
        expectNear(h.a, {87.9896, 45.0251});
        expectNear(h.b, {87.9896, 54.9749});
    }
}

TEST_F(ArrowShapes, CurveYAtAnX)
{
    const QPointF p0(105, 50), c(202.5, 34), p2(300, 60);
    // At the control point's x the answer comes at the curve's middle.
    const auto middle = quadCurveY(202.5, p0, c, p2);
    ASSERT_TRUE(middle);
    EXPECT_NEAR(*middle, 0.25 * 50 + 0.5 * 34 + 0.25 * 60, 1e-9);

    // Elsewhere Newton's steps find the t where the curve passes x.
    const QPointF q0(0, 0), qc(30, -40), q2(100, 20);
    for (const double t : {0.1, 0.3, 0.8, 0.95}) {
        SCOPED_TRACE(t);
        const auto at = [t](double a, double b, double d) {
            return (1 - t) * (1 - t) * a + 2 * t * (1 - t) * b + t * t * d;
        };
        const auto y = quadCurveY(at(0, 30, 100), q0, qc, q2);
        ASSERT_TRUE(y);
        EXPECT_NEAR(*y, at(0, -40, 20), 0.01);
    }

    // Just beside the middle the first step is below the tolerance and
    // already lands on the x: that is an answer, not a stall.
    const auto near = quadCurveY(40.05, q0, qc, q2);
    ASSERT_TRUE(near);
    EXPECT_NEAR(*near, -15, 0.05);

    struct None {
        const char* what;
        double x;
        QPointF a, b, d;
    };
    const None none[] = {
        {"ends on one x", 20, {10, 0}, {40, -20}, {10, 30}},
        // The first step lands on t = 0.75, where the x stops changing.
        {"x beyond the curve's reach, slope vanishing", 250, {0, 0}, {300, 0}, {200, 10}},
        {"x far outside", 1000, {0, 0}, {100, 0}, {50, 10}},
    };
    for (const None& n : none) {
        SCOPED_TRACE(n.what);
        const auto y = quadCurveY(n.x, n.a, n.b, n.d);
        EXPECT_FALSE(y.has_value()) << *y;
    }
}

TEST_F(ArrowShapes, BracketsAndLineWithTick)
{
    // Plain bracket: hangs 0.6 x 10 below both points.
    QPainterPath bracket;
    master.addPlainBracket(bracket, {100, 50}, {300, 54});
    expectSameSegments(segments(bracket),
                       {{'M', {100, 50}, {}}, {'L', {100, 56}, {}}, {'L', {300, 60}, {}}, {'L', {300, 54}, {}}});

    // Line with a tick 0.8 x 10 tall centred on its start.
    QPainterPath line;
    master.addLineWithTick(line, {100, 50}, {300, 50});
    expectSameSegments(segments(line),
                       {{'M', {100, 50}, {}},
                        {'L', {300, 50}, {}},
                        {'M', {100, 50}, {}},
                        {'L', {100, 46}, {}},
                        {'M', {100, 50}, {}},
                        {'L', {100, 54}, {}}});
}

TEST_F(ArrowShapes, BracketWithCircleKeepsItsCircleSolid)
{
    for (const bool dotted : {false, true}) {
        SCOPED_TRACE(dotted);
        QPainterPath solid, dotPath;
        master.addBracket(solid, dotPath, dotted, {100, 50}, {300, 54});
        const QPainterPath& stroked = dotted ? dotPath : solid;
        // No closing stroke: it stops 1.2 x 10 short of the end.
        expectSameSegments(strokes(stroked), {{'M', {100, 50}, {}}, {'L', {100, 56}, {}}, {'L', {288, 60}, {}}});
        const auto c = circles(solid);
        ASSERT_EQ(c.size(), 1u);
        expectNear(c[0].centre, {195.5, 56});
        EXPECT_NEAR(c[0].radius, 3, 1e-9);
        EXPECT_TRUE(circles(dotPath).empty());
        if (dotted) {
            EXPECT_TRUE(strokes(solid).empty());
        }
    }
}

TEST_F(ArrowShapes, CircledArrowHasItsCircleOnTheCurve)
{
    for (const bool dotted : {false, true}) {
        SCOPED_TRACE(dotted);
        QPainterPath solid, dotPath;
        master.addCircledArrow(solid, dotPath, dotted, {100, 50}, {300, 60});
        const auto s = strokes(dotted ? dotPath : solid);
        ASSERT_EQ(s.size(), 8u);
        // The curve starts 0.5 x 10 after the start point.
        EXPECT_EQ(s[0], (Segment{'M', {105, 50}, {}}));
        EXPECT_EQ(s[1].kind, 'Q');
        expectNear(s[1].control, {202.5, 34});
        expectNear(s[1].point, {300, 60});
        // The head is turned as for a curve from the unshifted start.
        const Head h = headAt(s, 2);
        expectNear(h.a, {289.6279, 52.163});
        expectNear(h.b, {287.1242, 61.7926});
        // The tick across the curve's start.
        expectSameSegments({s[6], s[7]}, {{'M', {105, 44}, {}}, {'L', {105, 56}, {}}});
        const auto c = circles(solid);
        ASSERT_EQ(c.size(), 1u);
        expectNear(c[0].centre, {202.5, 0.25 * 50 + 0.5 * 34 + 0.25 * 60});
        EXPECT_NEAR(c[0].radius, 3, 1e-9);
        EXPECT_TRUE(circles(dotPath).empty());
    }
}

TEST_F(ArrowShapes, SteppedArrowStaysLevelWithItsStart)
{
    for (const double endY : {80.0, 20.0}) {
        SCOPED_TRACE(endY);
        QPainterPath path;
        master.addArrow(path, {100, 50}, {300, endY});
        const auto s = segments(path);
        // The first move to the start draws nothing and gives way to the next.
        ASSERT_EQ(s.size(), 8u);
        expectSameSegments({s[0], s[1], s[2], s[3]},
                           {{'M', {103, 52.6}, {}},
                            {'L', {201.5, 52.6}, {}},
                            {'L', {201.5, 47.2}, {}},
                            {'Q', {297, 52.6}, {249.25, 47.2}}});
        const Head h = headAt(s, 4);
        expectNear(h.tip, {297, 52.6});
        expectNear(h.a, {285.5783, 46.3915});
        expectNear(h.b, {284.5336, 56.2863});
    }
}

TEST_F(ArrowShapes, HalfDottedArrowSplitsAtItsRaisedMiddle)
{
    QPainterPath solid, dotted;
    master.addHalfDottedArrow(solid, dotted, {100, 50}, {300, 60});
    const auto s = segments(solid);
    ASSERT_EQ(s.size(), 6u);
    expectSameSegments({s[0], s[1]}, {{'M', {100, 50}, {}}, {'L', {200, 40}, {}}});
    const Head h = headAt(s, 2);
    expectNear(h.tip, {300, 60});
    expectNear(h.a, {289.1985, 52.7663});
    expectNear(h.b, {287.2471, 62.5228});
    expectSameSegments(segments(dotted), {{'M', {200, 40}, {}}, {'L', {300, 60}, {}}});
}

TEST_F(ArrowShapes, EachKindGoesToItsShapeAndPath)
{
    // The shape a kind draws, built from the named shapes; kind 5 and
    // values outside the table draw nothing.
    using Build = std::function<void(QRVArrowsAndBracketsMaster&, QPainterPath&, QPainterPath&, QPointF, QPointF)>;
    const std::vector<std::pair<qint64, Build>> cases = {
        {0, [](auto& m, auto& s, auto&, auto a, auto b) { m.addCurve(s, false, a, b); }},
        {1, [](auto& m, auto&, auto& d, auto a, auto b) { m.addCurve(d, false, a, b); }},
        {2, [](auto& m, auto& s, auto&, auto a, auto b) { m.addPlainBracket(s, a, b); }},
        {3, [](auto& m, auto&, auto& d, auto a, auto b) { m.addPlainBracket(d, a, b); }},
        {4, [](auto& m, auto& s, auto&, auto a, auto b) { m.addLineWithTick(s, a, b); }},
        {5, [](auto&, auto&, auto&, auto, auto) {}},
        {6, [](auto& m, auto& s, auto& d, auto a, auto b) { m.addBracket(s, d, false, a, b); }},
        {7, [](auto& m, auto& s, auto& d, auto a, auto b) { m.addBracket(s, d, true, a, b); }},
        {8, [](auto& m, auto& s, auto& d, auto a, auto b) { m.addCircledArrow(s, d, false, a, b); }},
        {9, [](auto& m, auto& s, auto&, auto a, auto b) { m.addArrow(s, a, b); }},
        {10, [](auto& m, auto& s, auto& d, auto a, auto b) { m.addHalfDottedArrow(s, d, a, b); }},
        {11, [](auto& m, auto& s, auto& d, auto a, auto b) { m.addCircledArrow(s, d, true, a, b); }},
        {12, [](auto&, auto&, auto&, auto, auto) {}},
        {-1, [](auto&, auto&, auto&, auto, auto) {}},
    };
    for (const auto& [kind, build] : cases) {
        SCOPED_TRACE(kind);
        QPainterPath solid, dotted, wantSolid, wantDotted;
        master.addMark(kind, solid, dotted, {100, 50}, {300, 55});
        build(master, wantSolid, wantDotted, {100, 50}, {300, 55});
        expectSamePath(solid, wantSolid);
        expectSamePath(dotted, wantDotted);
    }
}

// The ink a mark keeps clear of is the text as the layer draws it: a raised
// run stands its rise higher, and a layer drawn in italics leans its glyphs
// over to the right.
TEST(ArrowsGlyphBox, FollowsRaisedRunsAndItalics)
{
    const auto layerWith = [](const plat::AttributedText& runs, bool italic) {
        plat::TextLayer layer;
        layer.setBounds(QRectF(0, 0, 200, 100));
        layer.setFontSize(40);
        layer.setAttributedString(runs);
        layer.setItalic(italic);
        return QRVArrowsAndBracketsMaster::glyphBox(layer);
    };
    const plat::AttributedRun g{QStringLiteral("G"), {}, 0, {}, false, 0};
    const plat::AttributedRun seven{QStringLiteral("7"), {}, 0, {}, false, 0};
    plat::AttributedRun raisedSeven = seven;
    raisedSeven.baselineRise = 12;

    const auto level = layerWith({g, seven}, false);
    const auto raised = layerWith({g, raisedSeven}, false);
    ASSERT_TRUE(level && raised);
    // The raised run lifts the line by its rise: the letter moves down with
    // the baseline, the raised figure's top stays where the level one was.
    EXPECT_NEAR(raised->top(), level->top(), 1e-6);
    EXPECT_NEAR(raised->bottom(), level->bottom() + 12, 1e-6);

    const auto upright = layerWith({g}, false);
    const auto leaning = layerWith({g}, true);
    ASSERT_TRUE(upright && leaning);
    EXPECT_GT(leaning->right(), upright->right());
}

} // namespace
