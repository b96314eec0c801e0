#include "Platform/ui/LayerHostView.h"

#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"

#include <QPainter>
#include <QPointer>

namespace plat {

LayerHostView::LayerHostView(QWidget* parent)
    : QWidget(parent)
    , root(std::make_shared<Layer>())
    , gestureHelper(new GestureHelper(this))
{
    attachRoot();
}

LayerHostView::~LayerHostView()
{
    // The tree may outlive the view: it must not call back into it.
    root->setDisplayHandler(nullptr);
}

void LayerHostView::setRootLayer(const std::shared_ptr<Layer>& layer)
{
    root->setDisplayHandler(nullptr);
    root = layer ? layer : std::make_shared<Layer>();
    attachRoot();
    update();
}

void LayerHostView::attachRoot()
{
    root->setAnchorPoint(QPointF(0, 0));
    root->setBounds(QRectF(QPointF(0, 0), QSizeF(size())));
    root->setPosition(QPointF(0, 0));
    QPointer<LayerHostView> self(this);
    // A tree being built changes thousands of times before the next paint;
    // one request for the whole view stands for them all until it is
    // painted (a hidden view asks every time: its request is dropped).
    root->setDisplayHandler([self]() {
        if (!self || self->repaintAsked)
            return;
        self->repaintAsked = self->isVisible();
        self->update();
    });
}

std::shared_ptr<Layer> LayerHostView::layerAt(const QPointF& point) const
{
    return root->hitTest(point);
}

void LayerHostView::paintEvent(QPaintEvent*)
{
    repaintAsked = false;
    ++paints;
    QPainter painter(this);
    LayerRenderer::render(painter, *root);
}

void LayerHostView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    root->setBounds(QRectF(root->bounds().topLeft(), QSizeF(size())));
}

} // namespace plat
