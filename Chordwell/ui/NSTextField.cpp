/*
 * A label widget whose root layer is one text layer. The constructor styles that layer, the text
 * accessors read and write it, and sizeHint reports the layer's preferred size, so layouts and
 * adjustSize() fit the field to its text.
 */
#include "Chordwell/ui/NSTextField.h"

#include "Platform/graphics/TextLayer.h"

#include <cmath>

NSTextField::NSTextField(QWidget* parent)
    : plat::LayerHostView(parent)
    , textLayer(std::make_shared<plat::TextLayer>())
{
    // A label's look: dark text in the system font at its usual size, on a
    // transparent ground.
    textLayer->setForegroundColor(QColor::fromRgbF(0, 0, 0, 1));
    textLayer->setFontSize(13);
    setRootLayer(textLayer);
}

NSTextField::NSTextField(const QRectF& frame, QWidget* parent)
    : NSTextField(parent)
{
    setGeometry(frame.toRect());
}

plat::AttributedText NSTextField::attributedStringValue() const
{
    return textLayer->attributedString();
}

void NSTextField::setAttributedStringValue(const plat::AttributedText& text)
{
    textLayer->setAttributedString(text);
    // New text changes the size hint, so layouts are told to ask again. The field's own size
    // changes only through a layout or adjustSize().
    updateGeometry();
}

void NSTextField::setFrameOrigin(const QPointF& origin)
{
    move(origin.toPoint());
}

QSize NSTextField::sizeHint() const
{
    const QSizeF size = textLayer->preferredSize();
    // Rounding up means a text of width 40.2 gets 41 pixels rather than being cut to 40.
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}
