/*
 * Zooms a scroll area's content by handing a clamped scale to the content's applyZoomScale. The
 * content resizes itself from that scale. Wheel notches and pinch gestures both go through
 * setZoomScale, between the will-begin and did-end callbacks, and onDidZoom fires only when the
 * scale actually changes.
 */
#include "Platform/ui/ZoomingScrollView.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace plat {

ZoomingScrollView::ZoomingScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(false);
    // Keeps content that is smaller than the viewport centred.
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
}

void ZoomingScrollView::setZoomableContent(QWidget* content, ZoomableContent* zoomableView)
{
    zoomable = zoomableView;
    setWidget(content);
    // New content receives the current scale at once.
    if (zoomable)
        zoomable->applyZoomScale(zoom);
}

void ZoomingScrollView::setMinimumZoomScale(double scale)
{
    minimum = scale;
}

void ZoomingScrollView::setMaximumZoomScale(double scale)
{
    maximum = scale;
}

void ZoomingScrollView::setZoomScale(double scale)
{
    // Orders swapped bounds before clamping, so a minimum above the maximum still gives a range. A
    // non-finite result leaves the scale unchanged.
    const double clamped = std::clamp(scale, std::min(minimum, maximum), std::max(minimum, maximum));
    if (!std::isfinite(clamped))
        return;
    const bool changed = clamped != zoom;
    zoom = clamped;
    // The content receives the scale even when it is unchanged.
    if (zoomable)
        zoomable->applyZoomScale(zoom);
    if (changed && onDidZoom)
        onDidZoom();
}

void ZoomingScrollView::wheelEvent(QWheelEvent* event)
{
    // Shift, or a purely horizontal wheel, scrolls instead of zooming.
    if (event->modifiers() & Qt::ShiftModifier || event->angleDelta().y() == 0) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // One notch (120 units) is one step: two notches up multiply the scale by 1.21, and one notch
    // down divides it by 1.1.
    const double steps = event->angleDelta().y() / 120.0;
    if (onWillBeginZooming)
        onWillBeginZooming();
    setZoomScale(zoom * std::pow(kWheelStep, steps));
    if (onDidEndZooming)
        onDidEndZooming();
    event->accept();
}

bool ZoomingScrollView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            if (onWillBeginZooming)
                onWillBeginZooming();
            // Gesture events are consumed here, so the base class does not handle them too.
            return true;
        case Qt::ZoomNativeGesture:
            // The gesture's value is a relative change: 0.05 multiplies the current zoom by 1.05.
            setZoomScale(zoom * (1.0 + gesture->value()));
            return true;
        case Qt::EndNativeGesture:
            if (onDidEndZooming)
                onDidEndZooming();
            return true;
        default:
            break;
        }
    }
    return QScrollArea::viewportEvent(event);
}

} // namespace plat
