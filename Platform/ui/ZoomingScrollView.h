#pragma once
#include <QScrollArea>
#include <QSizeF>
#include <functional>

namespace plat {

// Content that a zooming scroll view can scale: it draws itself at a scale and
// takes its unzoomed size times that scale as its widget size.
class ZoomableContent {
public:
    virtual ~ZoomableContent() = default;
    virtual QSizeF unzoomedSize() const = 0;
    virtual void applyZoomScale(double scale) = 0;
};

// A scroll area whose content zooms between a minimum and a maximum scale,
// with the mouse wheel (Shift + wheel scrolls) and the touchpad's pinch. The
// content is centred in a direction in which it is smaller than the area.
class ZoomingScrollView : public QScrollArea {
public:
    std::function<void()> onWillBeginZooming;
    std::function<void()> onDidZoom;
    std::function<void()> onDidEndZooming;

    explicit ZoomingScrollView(QWidget* parent = nullptr);

    // The content widget must also be a ZoomableContent.
    void setZoomableContent(QWidget* content, ZoomableContent* zoomable);
    ZoomableContent* zoomableContent() const { return zoomable; }

    double zoomScale() const { return zoom; }
    // Clamped to the minimum and maximum; tells onDidZoom when it changed.
    void setZoomScale(double scale);
    double minimumZoomScale() const { return minimum; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maximum; }
    void setMaximumZoomScale(double scale);

    // One zoom step of the wheel multiplies the scale by this.
    static constexpr double kWheelStep = 1.1;

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    ZoomableContent* zoomable = nullptr;
    double zoom = 1.0;
    double minimum = 1.0;
    double maximum = 1.0;
};

} // namespace plat
