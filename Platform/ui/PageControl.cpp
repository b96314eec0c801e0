/*
 * Draws a centred row of page dots and maps clicks to the dot under them. pageAt and paintEvent
 * share one layout: dots kDot wide, kGap apart, with the row centred in the widget's width. The
 * setters keep current within 0 to pages - 1, or at 0 with no pages.
 */
#include "Platform/ui/PageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace plat {

namespace {
constexpr double kDot = 8.0;
constexpr double kGap = 9.0;
} // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

int PageControl::pageAt(const QPointF& point) const
{
    if (pages <= 0)
        return -1;
    // Example: 3 pages make a 42-wide row (3 * 8 + 2 * 9); in a 100-wide control it starts at 29,
    // and x = 50 gives floor((50 - 29 + 4.5) / 17) = 1, the middle dot.
    const double total = pages * kDot + std::max(0, pages - 1) * kGap;
    const double left = (width() - total) / 2.0;
    // Each dot owns the gap halves beside it; points beyond the row go to
    // the first or the last dot.
    const int index = int(std::floor((point.x() - left + kGap / 2.0) / (kDot + kGap)));
    return std::clamp(index, 0, pages - 1);
}

void PageControl::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the widget is dropped, and a click on the current dot emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        const int page = pageAt(event->position());
        if (page >= 0 && page != current)
            emit pageTapped(page);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PageControl::mousePressEvent(QMouseEvent* event)
{
    // Accepted so the press does not propagate to the parent widget.
    event->accept();
}

void PageControl::setNumberOfPages(int count)
{
    pages = std::max(0, count);
    // A smaller count pulls current back into range; the size hint depends on the count.
    current = std::clamp(current, 0, std::max(0, pages - 1));
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page)
{
    current = std::clamp(page, 0, std::max(0, pages - 1));
    update();
}

QSize PageControl::sizeHint() const
{
    // 8 px of padding on each side of the row.
    return QSize(int(pages * kDot + std::max(0, pages - 1) * kGap + 16), 26);
}

void PageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double total = pages * kDot + std::max(0, pages - 1) * kGap;
    double x = (width() - total) / 2.0;
    const double y = height() / 2.0;
    for (int i = 0; i < pages; ++i) {
        painter.setBrush(i == current ? currentPageIndicatorTintColor : pageIndicatorTintColor);
        painter.drawEllipse(QPointF(x + kDot / 2.0, y), kDot / 2.0, kDot / 2.0);
        x += kDot + kGap;
    }
}

} // namespace plat
