#include "Platform/ui/Switch.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace plat {

Switch::Switch(QWidget* parent)
    : QCheckBox(parent)
{
}

Switch::Switch(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
}

void Switch::setScale(double value)
{
    if (value <= 0.0 || value == drawScale)
        return;
    drawScale = value;
    update();
}

QRectF Switch::drawnRect() const
{
    const QRectF frame(rect());
    QRectF drawn(0, 0, frame.width() * drawScale, frame.height() * drawScale);
    drawn.moveCenter(frame.center());
    return drawn;
}

void Switch::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    // The switch is drawn at its own size into its frame, through a scale
    // about the frame's centre.
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(drawScale, drawScale);
    painter.translate(-centre);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_CheckBox, option);
}

bool Switch::hitButton(const QPoint& pos) const
{
    // Back through the scale: the point in the unscaled drawing.
    const QPointF centre = QRectF(rect()).center();
    const QPointF unscaled = centre + (QPointF(pos) - centre) / drawScale;
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, this).contains(unscaled.toPoint());
}

} // namespace plat
