/*
 * A push button that paints itself: a rounded background, an optional image (template images
 * tinted), a title shortened to fit, and a border inside its edge. The selected flag picks which
 * image shows. sizeHint(), shownText() and paintEvent() share one layout of image, 4-unit gap and
 * title within the content insets. The mouse handlers report drags over the button in global
 * positions and a left release away from a press made on it.
 */
#include "Platform/ui/Button.h"

#include <cmath>

#include "Platform/graphics/SystemSymbols.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// A title as drawn in a room of that width: whole when it fits (or falls short
// by less than a pixel of rounding), else shortened with an ellipsis.
QString fittedTitle(const QString& title, const QFontMetricsF& metrics, double room)
{
    // The pixel of slack keeps a title that overshoots the room only by rounding from being
    // elided: in a room of 50 an advance of 50.6 is drawn whole.
    if (metrics.horizontalAdvance(title) <= room + 1.0)
        return title;
    return metrics.elidedText(title, Qt::ElideRight, room);
}

} // namespace

namespace plat {

Button::Button(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Button::setSelected(bool value)
{
    selected = value;
    update();
}

void Button::setNormalImage(const std::optional<QImage>& image, bool isTemplate)
{
    imageNormal = image;
    normalIsTemplate = isTemplate;
    // The image's size enters sizeHint(), so layouts are told to ask for it again.
    updateGeometry();
    update();
}

void Button::setSelectedImage(const std::optional<QImage>& image, bool isTemplate)
{
    imageSelected = image;
    selectedIsTemplate = isTemplate;
    updateGeometry();
    update();
}

std::optional<QImage> Button::currentImage() const
{
    if (selected && imageSelected)
        return imageSelected;
    return imageNormal;
}

std::optional<QImage> Button::displayedImage() const
{
    const auto image = currentImage();
    if (!image)
        return std::nullopt;
    // The template flag comes from the same image currentImage() picked, so a selected image is
    // tinted or not by its own flag.
    const bool isTemplate = (selected && imageSelected) ? selectedIsTemplate : normalIsTemplate;
    return isTemplate ? SystemSymbols::tinted(*image, tint) : *image;
}

void Button::setTintColor(const QColor& color)
{
    tint = color;
    update();
}

void Button::setTitleColor(const QColor& color)
{
    titleNormal = color;
    update();
}

void Button::setBackgroundColor(const QColor& color)
{
    background = color;
    update();
}

void Button::setBorderWidth(double width)
{
    lineWidth = width;
    update();
}

void Button::setBorderColor(const QColor& color)
{
    lineColor = color;
    update();
}

void Button::setCornerRadius(double value)
{
    radius = value;
    update();
}

void Button::setClipsToBounds(bool value)
{
    clips = value;
    update();
}

void Button::setContentInsets(const QMarginsF& value)
{
    insets = value;
    updateGeometry();
    update();
}

void Button::setHorizontalAlignment(Alignment value)
{
    alignment = value;
    update();
}

QSize Button::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Example: insets of 4 on each side, a title 50.3 wide and 17 high and a 32-pixel image at
    // ratio 2 (16 units) give w = 8 + 50.3 + 16 + 4 = 78.3, rounded up to 79, and h = 8 + 17 = 25;
    // neither falls under the minimum of 10.
    double w = insets.left() + insets.right();
    double h = insets.top() + insets.bottom();
    double contentH = text().isEmpty() ? 0.0 : metrics.height();
    if (!text().isEmpty())
        w += metrics.horizontalAdvance(text());
    if (const auto image = currentImage()) {
        const QSizeF s = QSizeF(image->size()) / image->devicePixelRatio();
        w += s.width() + (text().isEmpty() ? 0.0 : 4.0);
        contentH = std::max(contentH, s.height());
    }
    // Rounded up: a title never loses a fraction of a pixel to rounding.
    return QSize(int(std::ceil(std::max(w, 10.0))), int(std::ceil(std::max(h + contentH, 10.0))));
}

QString Button::shownText() const
{
    if (text().isEmpty())
        return QString();
    // The room is computed as paintEvent() computes it; centring moves the content only when it
    // fits, and then the title is whole either way, so the result is the title as drawn.
    const QRectF content = QRectF(rect()).marginsRemoved(insets);
    double imageWidth = 0.0;
    if (const auto image = displayedImage()) {
        QSizeF imageSize = QSizeF(image->size()) / image->devicePixelRatio();
        if (scaleImageToFit && (imageSize.width() > content.width() || imageSize.height() > content.height()))
            imageSize.scale(content.size(), Qt::KeepAspectRatio);
        imageWidth = imageSize.width() + 4.0;
    }
    return fittedTitle(text(), QFontMetricsF(font()), std::max(0.0, content.width() - imageWidth));
}



void Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    // A transparent background skips the fill; the same rounded shape becomes the clip when the
    // button clips or has rounded corners, keeping image and title inside them.
    if (background.alpha() > 0)
        painter.fillPath(shape, background);
    if (clips || radius > 0.0)
        painter.setClipPath(shape);

    const QRectF content = bounds.marginsRemoved(insets);
    double x = content.left();
    const auto image = displayedImage();
    QSizeF imageSize;
    if (image) {
        imageSize = QSizeF(image->size()) / image->devicePixelRatio();
        // An image too large for the content shrinks keeping its aspect: 32 x 16 in a 20 x 20
        // content becomes 20 x 10.
        if (scaleImageToFit && (imageSize.width() > content.width() || imageSize.height() > content.height()))
            imageSize.scale(content.size(), Qt::KeepAspectRatio);
    }
    const QFontMetricsF metrics(font());
    const double textWidth = text().isEmpty() ? 0.0 : metrics.horizontalAdvance(text());
    const double total = imageSize.width() + (image && !text().isEmpty() ? 4.0 : 0.0) + textWidth;
    // Centring never pushes content left of the insets: content wider than the room starts at the
    // left edge.
    if (alignment == Alignment::center)
        x = content.left() + std::max(0.0, (content.width() - total) / 2.0);
    if (image) {
        const QRectF target(x, content.center().y() - imageSize.height() / 2.0, imageSize.width(), imageSize.height());
        painter.drawImage(target, *image);
        x += imageSize.width() + (text().isEmpty() ? 0.0 : 4.0);
    }
    if (!text().isEmpty()) {
        painter.setPen(titleNormal);
        painter.setFont(font());
        const double room = std::max(0.0, content.right() - x);
        // The title is already shortened to the room, so drawText is told not to clip it.
        painter.drawText(QRectF(x, content.top(), room, content.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         fittedTitle(text(), metrics, room));
    }
    // Clipping is turned off first so the border's stroke is not cut by the rounded shape.
    painter.setClipping(false);
    if (lineWidth > 0.0 && lineColor.alpha() > 0) {
        // The border lies inside the bounds, as a layer border does.
        const double half = lineWidth / 2.0;
        QPainterPath border;
        // Inset by half the width with the radius reduced likewise: width 2 and radius 8 give a
        // path 1 inside the edge with radius 7.
        border.addRoundedRect(bounds.adjusted(half, half, -half, -half), std::max(0.0, radius - half),
                              std::max(0.0, radius - half));
        painter.setPen(QPen(lineColor, lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(border);
    }
}

void Button::mousePressEvent(QMouseEvent* event)
{
    // Recorded before the base class handles the press, so the first drag step starts at the press
    // point.
    lastDragPosition = event->globalPosition();
    QAbstractButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isDown())
        pressedHere = true;
}

void Button::mouseMoveEvent(QMouseEvent* event)
{
    // Only steps made while the press is down over the button are reported; steps outside neither
    // emit nor move lastDragPosition, so after coming back the next step starts from the last
    // point inside.
    if ((event->buttons() & Qt::LeftButton) && isDown()) {
        const QPointF current = event->globalPosition();
        const QPointF previous = lastDragPosition;
        lastDragPosition = current;
        emit touchDragInside(previous, current);
    }
    QAbstractButton::mouseMoveEvent(event);
}

void Button::mouseReleaseEvent(QMouseEvent* event)
{
    // isDown() turns false as soon as a press is dragged out, so the press is
    // remembered on its own to tell a release outside from a stray release.
    const bool wasPressed = pressedHere && event->button() == Qt::LeftButton;
    if (wasPressed)
        pressedHere = false;
    const bool inside = rect().contains(event->position().toPoint());
    QAbstractButton::mouseReleaseEvent(event);
    if (wasPressed && !inside)
        emit touchUpOutside();
}

} // namespace plat
