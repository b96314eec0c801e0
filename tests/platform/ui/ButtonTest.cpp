/*
 * Drives plat::Button with mouse events sent straight to the widget and checks its touch signals.
 * A move with the button held emits touchDragInside with the previous and current points. A
 * release outside the 100 x 30 widget emits touchUpOutside instead of clicked, and a release with
 * no press of its own emits nothing. The file also checks that the selected state falls back to
 * the normal image and that a tint recolors the shown image.
 */
#include "Platform/ui/Button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

void send(QWidget* w, QEvent::Type type, QPointF local)
{
    // A release event carries no held buttons, while press and move events hold the left button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, w->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

TEST(Button, DragsInsideReportPreviousAndCurrentAndAReleaseOutsideIsNoClick)
{
    plat::Button button;
    button.resize(100, 30);
    button.show();
    QSignalSpy drags(&button, &plat::Button::touchDragInside);
    QSignalSpy outside(&button, &plat::Button::touchUpOutside);
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    send(&button, QEvent::MouseButtonPress, {10, 10});
    send(&button, QEvent::MouseMove, {20, 14});
    ASSERT_EQ(drags.count(), 1);
    // Argument 0 is the previous point and argument 1 the current one, so (20, 14) − (10, 10)
    // gives (10, 4).
    EXPECT_EQ(drags[0][1].toPointF() - drags[0][0].toPointF(), QPointF(10, 4));
    // A y of 80 lies below the widget's height of 30.
    send(&button, QEvent::MouseButtonRelease, {20, 80});
    EXPECT_EQ(outside.count(), 1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(button.isSelected()) << "clicking never changes the selected state";
}

TEST(Button, ReleaseOutsideAfterDraggingOutIsStillTouchUpOutside)
{
    plat::Button button;
    button.resize(100, 30);
    button.show();
    QSignalSpy outside(&button, &plat::Button::touchUpOutside);
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    send(&button, QEvent::MouseButtonPress, {10, 10});
    // The pointer is already outside at y 60, and the release at y 80 stays outside.
    send(&button, QEvent::MouseMove, {10, 60});
    send(&button, QEvent::MouseMove, {10, 80});
    send(&button, QEvent::MouseButtonRelease, {10, 80});
    EXPECT_EQ(outside.count(), 1);
    EXPECT_EQ(clicks.count(), 0);
    // A release with no press of its own is no touch of this button.
    send(&button, QEvent::MouseButtonRelease, {10, 80});
    EXPECT_EQ(outside.count(), 1);
}

TEST(Button, SelectedStateShowsItsImageOrFallsBackToTheNormalOne)
{
    plat::Button button;
    QImage normal(4, 4, QImage::Format_ARGB32);
    normal.fill(Qt::black);
    button.setNormalImage(normal);
    button.setSelected(true);
    // Equal cache keys mean the button shows the very image it was given.
    EXPECT_EQ(button.currentImage()->cacheKey(), normal.cacheKey());
    QImage selected(4, 4, QImage::Format_ARGB32);
    selected.fill(Qt::black);
    button.setSelectedImage(selected);
    EXPECT_EQ(button.currentImage()->cacheKey(), selected.cacheKey());
    button.setTintColor(Qt::red);
    // Pixel (1, 1) was black in the source image; with the tint applied it must show red.
    EXPECT_EQ(QColor(button.displayedImage()->pixel(1, 1)), QColor(Qt::red));
}

} // namespace
