#pragma once
#include "Platform/ui/LayerHostView.h"

#include <QRectF>

// A view whose layer keeps a corner radius of half its width, so a square
// view shows as a circle.
class CircularUIView : public plat::LayerHostView {
public:
    explicit CircularUIView(QWidget* parent = nullptr);
    // A view placed at a frame in its parent's coordinates.
    explicit CircularUIView(const QRectF& frame, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
