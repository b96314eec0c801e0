/*
 * Implements the offset-based scroll area by reading and writing the two scroll bars' values. An
 * animated scroll runs one lazily created QVariantAnimation from the current offset to a clamped
 * target, which targetContentOffset reports while the animation runs.
 */
#include "Platform/ui/ScrollView.h"

#include <QScrollBar>
#include <QVariantAnimation>
#include <algorithm>

namespace plat {

ScrollView::ScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QPointF ScrollView::contentOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPointF ScrollView::targetContentOffset() const
{
    return animation && animation->state() == QAbstractAnimation::Running ? target : contentOffset();
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    // Clamps to the scroll bar's range, from 0 to its maximum: with a vertical maximum of 300, (0,
    // 450) becomes (0, 300) and (-20, 10) becomes (0, 10).
    const QPointF clamped(std::clamp(offset.x(), 0.0, double(horizontalScrollBar()->maximum())),
                          std::clamp(offset.y(), 0.0, double(verticalScrollBar()->maximum())));
    // Stopping a running scroll first keeps its next frame from overwriting the new offset.
    if (animation)
        animation->stop();
    target = clamped;
    const auto apply = [this](const QPointF& p) {
        horizontalScrollBar()->setValue(qRound(p.x()));
        verticalScrollBar()->setValue(qRound(p.y()));
    };
    // Without an animation running, targetContentOffset falls back to the current offset, so the
    // stored target matters only while animating.
    if (!animated || !isVisible()) {
        apply(clamped);
        return;
    }
    // Created on first use and reused for every later animated scroll.
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setDuration(250);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [apply](const QVariant& value) { apply(value.toPointF()); });
    }
    animation->setStartValue(contentOffset());
    animation->setEndValue(clamped);
    animation->start();
}

QRectF ScrollView::visibleRect() const
{
    // While hidden, the rectangle's size comes from maximumViewportSize() rather than the
    // viewport.
    return QRectF(contentOffset(), QSizeF(isVisible() ? viewport()->size() : maximumViewportSize()));
}

QSizeF ScrollView::contentSize() const
{
    return widget() ? QSizeF(widget()->size()) : QSizeF();
}

} // namespace plat
