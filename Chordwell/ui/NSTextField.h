#pragma once
#include "Platform/graphics/AttributedRun.h"
#include "Platform/ui/LayerHostView.h"

#include <QPointF>
#include <memory>

namespace plat {
class TextLayer;
}

// A text field that shows an attributed text (runs of font, size and colour,
// drawn through the font registry). Its size hint is the size of its text, so
// adjustSize() sizes it to fit.
class NSTextField : public plat::LayerHostView {
public:
    explicit NSTextField(QWidget* parent = nullptr);
    // A field placed at a frame in its parent's coordinates.
    explicit NSTextField(const QRectF& frame, QWidget* parent = nullptr);

    plat::AttributedText attributedStringValue() const;
    void setAttributedStringValue(const plat::AttributedText& text);

    // Moves the frame to the origin, keeping its size.
    void setFrameOrigin(const QPointF& origin);

    QSize sizeHint() const override;

private:
    std::shared_ptr<plat::TextLayer> textLayer;
};
