/*
 * A QAbstractButton that paints itself from optional images and a title and adds two touch-style
 * signals. Setters store state and schedule a repaint. paintEvent draws the background, then the
 * displayed image, then the title, so each covers the one before. Each mouse handler lets
 * QAbstractButton do its own handling as well, so clicked() keeps working, and follows a left
 * press that began inside rect().
 */
#include "Chordwell/ui/UIButton.h"

#include "Chordwell/core/PlatformExtensions.h"
#include "Platform/foundation/Bundle.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

UIButton::UIButton(QWidget* parent)
    : QAbstractButton(parent)
{
}

UIButton::UIButton(const QRectF& frame, QWidget* parent)
    : QAbstractButton(parent)
{
    setGeometry(frame.toRect());
}

std::optional<QImage> UIButton::imageNamed(const QString& name)
{
    // Tries "png", then "svg", then no type (a name carrying its extension). The first file that
    // loads wins, and a file that fails to load moves on to the next type.
    for (const QString& type : {QStringLiteral("png"), QStringLiteral("svg"), QString()}) {
        if (const auto path = plat::Bundle::main().pathForResource(name, type)) {
            QImage image;
            if (image.load(*path))
                return image;
        }
    }
    return std::nullopt;
}

void UIButton::setImage(const std::optional<QImage>& image, bool isTemplate)
{
    normalImage = image;
    normalImageIsTemplate = isTemplate;
    // The size hint depends on the image, so layouts are told. Tint and title colour changes only
    // repaint.
    updateGeometry();
    update();
}

void UIButton::setTintColor(const QColor& color)
{
    tint = color;
    update();
}

void UIButton::setBackgroundImage(const std::optional<QImage>& image)
{
    background = image;
    update();
}

void UIButton::setTitleColor(const QColor& color)
{
    titleTextColor = color;
    update();
}

std::optional<QImage> UIButton::displayedImage() const
{
    if (!normalImage)
        return std::nullopt;
    if (!normalImageIsTemplate)
        return normalImage;
    // A template image is masked with the current tint on every call. Nothing is cached, so a new
    // tint shows on the next paint.
    return maskWithColor(*normalImage, tint);
}

QSize UIButton::sizeHint() const
{
    QSizeF size;
    if (normalImage)
        size = normalImage->deviceIndependentSize();
    if (!text().isEmpty()) {
        const QSizeF textSize = fontMetrics().size(Qt::TextSingleLine, text());
        // Image and title sit side by side: widths add and the taller height wins. For example, a
        // 24×24 image and 40×16 text give 64×24.
        size = QSizeF(size.width() + textSize.width(), std::max(size.height(), textSize.height()));
    }
    // A button with neither image nor title still hints 1×1 rather than an empty size.
    return size.toSize().expandedTo(QSize(1, 1));
}

void UIButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    if (background && !background->isNull())
        painter.drawImage(area, *background);
    if (const auto shown = displayedImage(); shown && !shown->isNull()) {
        // Centred at its own size, shrunk (keeping its shape) when larger.
        QSizeF size = shown->deviceIndependentSize();
        if (size.width() > area.width() || size.height() > area.height())
            size.scale(area.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(0, 0), size);
        target.moveCenter(area.center());
        painter.drawImage(target, *shown);
    }
    if (!text().isEmpty()) {
        painter.setPen(titleTextColor);
        painter.drawText(area, Qt::AlignCenter, text());
    }
}

void UIButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    // Only a left press that starts inside the button begins tracking.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tracking = true;
        trackingInside = true;
    }
}

void UIButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    if (!tracking)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    const bool leaving = trackingInside && !inside;
    trackingInside = inside;
    // The signal is emitted only on the step from inside to outside. Dragging back in and out
    // again emits it again.
    if (leaving)
        emit touchDragExit();
}

void UIButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Tracking ends for a left release before the base handler emits clicked(). A release of any
    // other button leaves tracking on.
    const bool wasTracking = tracking && event->button() == Qt::LeftButton;
    if (wasTracking)
        tracking = false;
    QAbstractButton::mouseReleaseEvent(event);
    // Judged by where the release happens, wherever the press was dragged in between.
    if (wasTracking && !rect().contains(event->position().toPoint()))
        emit touchUpOutside();
}
