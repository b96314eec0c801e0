#pragma once
#include "Platform/ui/GestureHelper.h"

#include <QWidget>
#include <memory>

namespace plat {

class Layer;

// A widget that shows a layer tree. Its root layer always covers the widget
// (frame (0, 0, width, height)) and every change inside the tree asks for a
// repaint. Presses become taps, long presses and pans through its gesture
// helper; set the helper's callbacks to react.
class LayerHostView : public QWidget {
public:
    explicit LayerHostView(QWidget* parent = nullptr);
    ~LayerHostView() override;

    // The root layer (a plain layer made with the view unless replaced).
    std::shared_ptr<Layer> rootLayer() const { return root; }
    // Replaces the root; a null layer gets a fresh plain one.
    void setRootLayer(const std::shared_ptr<Layer>& layer);

    GestureHelper& gestures() { return *gestureHelper; }

    // The deepest visible layer under a point of the widget, or null.
    std::shared_ptr<Layer> layerAt(const QPointF& point) const;

    // Number of paint events handled (tests read it).
    int paintCount() const { return paints; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void attachRoot();

    std::shared_ptr<Layer> root;
    GestureHelper* gestureHelper;
    int paints = 0;
    bool repaintAsked = false; // a repaint of the whole view is on its way
};

} // namespace plat
