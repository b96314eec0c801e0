#include "Platform/ui/LayerHostView.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace plat;

namespace {

struct Recorder {
    std::vector<QPointF> taps;
    std::vector<std::pair<GestureHelper::State, QPointF>> longPresses;
    std::vector<std::pair<GestureHelper::State, QPointF>> pans; // translations

    explicit Recorder(LayerHostView& view)
    {
        view.gestures().onTap = [this](const QPointF& p) { taps.push_back(p); };
        view.gestures().onLongPress = [this](GestureHelper::State s, const QPointF& p) {
            longPresses.push_back({s, p});
        };
        view.gestures().onPan = [this](GestureHelper::State s, const QPointF& t, const QPointF&) {
            pans.push_back({s, t});
        };
    }
};

// A shown view of 300 x 200.
class LayerHostViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(300, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    LayerHostView view;
};

using State = GestureHelper::State;

} // namespace

TEST_F(LayerHostViewTest, RootCoversTheViewAndChangesRepaint)
{
    auto root = view.rootLayer();
    EXPECT_EQ(root->frame(), QRectF(0, 0, 300, 200));
    view.resize(320, 240);
    EXPECT_EQ(root->bounds(), QRectF(0, 0, 320, 240));

    QTest::qWait(20);
    int before = view.paintCount();
    auto box = std::make_shared<ShapeLayer>();
    QPainterPath path;
    path.addRect(0, 0, 50, 50);
    box->setPath(path);
    box->setBounds(QRectF(0, 0, 50, 50));
    box->setPosition(QPointF(100, 100));
    root->addSublayer(box);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.paintCount() > before; }, 30000));

    // The view's picture shows the layer.
    QImage grabbed = view.grab().toImage();
    EXPECT_EQ(grabbed.pixelColor(100, 100).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(view.layerAt(QPointF(100, 100)), box);
    EXPECT_EQ(view.layerAt(QPointF(10, 10)), root);

    // A replaced root gets the view's size and repaints; the old one is let go.
    auto newRoot = std::make_shared<Layer>();
    view.setRootLayer(newRoot);
    EXPECT_EQ(newRoot->frame(), QRectF(0, 0, 320, 240));
    QTest::qWait(20);
    before = view.paintCount();
    root->setHidden(true);
    QTest::qWait(50);
    EXPECT_EQ(view.paintCount(), before);
}

TEST_F(LayerHostViewTest, QuickClickIsATap)
{
    Recorder rec(view);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(40, 50));
    ASSERT_EQ(rec.taps.size(), 1u);
    EXPECT_EQ(rec.taps[0], QPointF(40, 50));
    // Small jitter within the tolerance still taps.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(104, 103));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(104, 103));
    EXPECT_EQ(rec.taps.size(), 2u);
    // Other buttons do nothing.
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(40, 50));
    EXPECT_EQ(rec.taps.size(), 2u);
    EXPECT_TRUE(rec.longPresses.empty());
    EXPECT_TRUE(rec.pans.empty());
}

TEST_F(LayerHostViewTest, HeldPressIsALongPressNotATap)
{
    Recorder rec(view);
    // When the press began, measured from just before the press: never
    // before the delay, however late a loaded machine delivers it.
    QElapsedTimer held;
    qint64 beganAfter = -1;
    const auto record = view.gestures().onLongPress;
    view.gestures().onLongPress = [&](State s, const QPointF& p) {
        if (s == State::began)
            beganAfter = held.elapsed();
        record(s, p);
    };
    held.start();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_TRUE(rec.longPresses.empty()); // not at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.longPresses.empty(); }, 30000));
    // The hold timer may be a coarse one, which may fire up to 5% early.
    EXPECT_GE(beganAfter, view.gestures().longPressDelay() * 95 / 100);
    ASSERT_EQ(rec.longPresses.size(), 1u);
    EXPECT_EQ(rec.longPresses[0].first, State::began);
    EXPECT_EQ(rec.longPresses[0].second, QPointF(60, 70));
    QTest::mouseMove(&view, QPoint(90, 70)); // moving after it began is a change, not a pan
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(90, 70));
    ASSERT_EQ(rec.longPresses.size(), 3u);
    EXPECT_EQ(rec.longPresses[1].first, State::changed);
    EXPECT_EQ(rec.longPresses[2].first, State::ended);
    EXPECT_EQ(rec.longPresses[2].second, QPointF(90, 70));
    EXPECT_TRUE(rec.taps.empty());
    EXPECT_TRUE(rec.pans.empty());
}

TEST_F(LayerHostViewTest, DragIsAPanWithTranslation)
{
    Recorder rec(view);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(&view, QPoint(53, 52)); // inside the tolerance: nothing yet
    EXPECT_TRUE(rec.pans.empty());
    QTest::mouseMove(&view, QPoint(80, 60));
    QTest::mouseMove(&view, QPoint(120, 40));
    QTest::qWait(600); // holding still while panning is no long press
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(130, 30));
    ASSERT_EQ(rec.pans.size(), 3u);
    EXPECT_EQ(rec.pans[0], std::make_pair(State::began, QPointF(30, 10)));
    EXPECT_EQ(rec.pans[1], std::make_pair(State::changed, QPointF(70, -10)));
    EXPECT_EQ(rec.pans[2], std::make_pair(State::ended, QPointF(80, -20)));
    EXPECT_TRUE(rec.taps.empty());
    EXPECT_TRUE(rec.longPresses.empty());
}

TEST_F(LayerHostViewTest, TouchesMakeTheSameGestures)
{
    Recorder rec(view);
    // Owned by the test: the window system's list of devices never frees it.
    const std::unique_ptr<QPointingDevice> touchDevice(QTest::createTouchDevice());
    QPointingDevice* device = touchDevice.get();
    QTest::touchEvent(&view, device).press(0, QPoint(20, 20));
    QTest::touchEvent(&view, device).release(0, QPoint(20, 20));
    ASSERT_EQ(rec.taps.size(), 1u);
    EXPECT_EQ(rec.taps[0], QPointF(20, 20));

    QTest::touchEvent(&view, device).press(0, QPoint(20, 20));
    QTest::touchEvent(&view, device).move(0, QPoint(60, 20));
    QTest::touchEvent(&view, device).release(0, QPoint(60, 20));
    ASSERT_EQ(rec.pans.size(), 2u);
    EXPECT_EQ(rec.pans[0], std::make_pair(State::began, QPointF(40, 0)));
    EXPECT_EQ(rec.pans[1].first, State::ended);
    EXPECT_EQ(rec.taps.size(), 1u);
}

// Changes between two paints ask for one repaint of the whole view; none is
// lost: a change after a paint, a change while the view is hidden, a change
// made while a repaint is on its way and the view is hidden before it comes.
TEST_F(LayerHostViewTest, RegressionNoChangeGoesUnpaintedWhenRepaintsAreAskedOnce)
{
    auto root = view.rootLayer();
    auto box = std::make_shared<ShapeLayer>();
    QPainterPath path;
    path.addRect(0, 0, 20, 20);
    box->setPath(path);
    box->setBounds(QRectF(0, 0, 20, 20));
    root->addSublayer(box);
    auto shows = [&](const QPointF& at) {
        return view.grab().toImage().pixelColor(at.toPoint()).rgb() == QColor(Qt::black).rgb();
    };
    struct Step {
        const char* what;
        QPointF to;
        bool hideBefore; // hidden before the move
        bool hideAfter;  // hidden after the move, before its repaint
    };
    const Step steps[] = {
        {"a change after a paint", {40, 40}, false, false},
        {"another change after that paint", {80, 40}, false, false},
        {"a change while hidden", {120, 40}, true, false},
        {"hidden while the repaint is on its way", {160, 40}, false, true},
        {"a change after showing again", {200, 40}, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.hideBefore)
            view.hide();
        const int before = view.paintCount();
        // Many changes in one turn of the event loop.
        for (int i = 0; i < 50; ++i)
            box->setPosition(step.to + QPointF(10 + i % 2, 10));
        box->setPosition(step.to + QPointF(10, 10));
        if (step.hideAfter)
            view.hide();
        if (!view.isVisible()) {
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.paintCount() > before; }, 30000));
        QTest::qWait(20);
        EXPECT_TRUE(shows(step.to + QPointF(10, 10)));
        // The view painted what it shows: the grab above is its own paint.
        const int painted = view.paintCount();
        box->setOpacity(box->opacity());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.paintCount() > painted; }, 30000));
    }
}
