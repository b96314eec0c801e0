#include "Platform/ui/PageControl.h"

#include <QPainter>

namespace plat {

namespace {
constexpr double kDot = 8.0;
constexpr double kGap = 9.0;
} // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageControl::setNumberOfPages(int count)
{
    pages = std::max(0, count);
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
