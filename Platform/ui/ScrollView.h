#pragma once
#include <QPointF>
#include <QRectF>
#include <QScrollArea>

class QVariantAnimation;

namespace plat {

// A plain scroll area that speaks in content offsets: where the visible area
// starts inside the content, set at once or with a short animation. The
// content keeps the size its owner gives it (the area does not resize it).
class ScrollView : public QScrollArea {
public:
    explicit ScrollView(QWidget* parent = nullptr);

    QPointF contentOffset() const;
    // Clamped to the scrollable range; animated scrolling runs for a quarter
    // of a second and ends at the clamped offset.
    void setContentOffset(const QPointF& offset, bool animated);
    // The visible part of the content, in the content's coordinates.
    QRectF visibleRect() const;
    // The size of the content widget (empty without one).
    QSizeF contentSize() const;
    // The offset the last animated scroll is heading for (the current offset
    // when none runs).
    QPointF targetContentOffset() const;

private:
    QVariantAnimation* animation = nullptr;
    QPointF target;
};

} // namespace plat
