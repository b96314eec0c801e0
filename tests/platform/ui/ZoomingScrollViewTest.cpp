/*
 * Tests a scroll view that zooms a content widget. The content reports a fixed unzoomed size of
 * 400 by 300, resizes itself to each scale it is handed, and records those scales. The fixture
 * bounds the zoom to 0.5–4.0 and logs the view's begin, zoom and end callbacks as strings. The
 * tests check that requested scales are clamped to those bounds. They also check that each plain
 * wheel notch multiplies the scale by kWheelStep and fires one begin/zoom/end sequence per event,
 * while Shift with the wheel leaves the scale alone.
 */
#include "Platform/ui/ZoomingScrollView.h"

#include <QApplication>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A content widget that records the scales it is drawn at.
class ScaledContent : public QWidget, public plat::ZoomableContent {
public:
    QSizeF unzoomedSize() const override { return QSizeF(400, 300); }
    void applyZoomScale(double scale) override
    {
        scales.push_back(scale);
        // At the maximum scale of 4, 400 by 300 becomes 1600 by 1200, the size the clamping test
        // expects.
        resize((unzoomedSize() * scale).toSize());
    }
    std::vector<double> scales;
};

void wheel(plat::ZoomingScrollView& view, int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(50, 50);
    // An angle delta of 120 is one standard wheel notch, so steps gives the number of notches;
    // positive values scroll up.
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // The event goes to the viewport, where a scroll area receives its wheel input.
    QApplication::sendEvent(view.viewport(), &event);
}

class ZoomingScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(300, 200);
        view.setMinimumZoomScale(0.5);
        view.setMaximumZoomScale(4.0);
        content = new ScaledContent;
        // The same object serves as the widget shown and as the zoom interface.
        view.setZoomableContent(content, content);
        view.onWillBeginZooming = [this] { events.push_back("begin"); };
        view.onDidZoom = [this] { events.push_back("zoom"); };
        view.onDidEndZooming = [this] { events.push_back("end"); };
    }
    plat::ZoomingScrollView view;
    ScaledContent* content = nullptr;
    std::vector<std::string> events;
};

TEST_F(ZoomingScrollViewTest, ZoomStaysBetweenTheMinimumAndTheMaximum)
{
    view.setZoomScale(10);
    EXPECT_EQ(view.zoomScale(), 4.0);
    EXPECT_EQ(content->size(), QSize(1600, 1200));
    view.setZoomScale(0.1);
    EXPECT_EQ(view.zoomScale(), 0.5);
    EXPECT_EQ(content->scales.back(), 0.5);
}

TEST_F(ZoomingScrollViewTest, TheWheelZoomsInStepsAndShiftWheelScrolls)
{
    view.setZoomScale(1.0);
    events.clear();
    wheel(view, 2);
    // Two notches from 1.0 give kWheelStep × kWheelStep, and the single event fires one begin,
    // zoom and end.
    EXPECT_NEAR(view.zoomScale(), plat::ZoomingScrollView::kWheelStep * plat::ZoomingScrollView::kWheelStep, 1e-9);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "zoom", "end"}));
    const double before = view.zoomScale();
    wheel(view, 3, Qt::ShiftModifier);
    EXPECT_EQ(view.zoomScale(), before);
    // Zooming out far stops at the minimum.
    wheel(view, -40);
    EXPECT_EQ(view.zoomScale(), 0.5);
}

} // namespace
