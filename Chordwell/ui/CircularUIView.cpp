/*
 * A layer-hosting widget that sets its root layer's corner radius to half its width after each
 * resize, so a square frame shows as a circle.
 */
#include "Chordwell/ui/CircularUIView.h"

#include "Platform/graphics/Layer.h"

CircularUIView::CircularUIView(QWidget* parent)
    : plat::LayerHostView(parent)
{
}

CircularUIView::CircularUIView(const QRectF& frame, QWidget* parent)
    : plat::LayerHostView(parent)
{
    setGeometry(frame.toRect());
}

void CircularUIView::resizeEvent(QResizeEvent* event)
{
    plat::LayerHostView::resizeEvent(event);
    // Recomputed on each resize because the radius follows the current width, not the width at
    // construction.
    rootLayer()->setCornerRadius(width() / 2.0);
}
