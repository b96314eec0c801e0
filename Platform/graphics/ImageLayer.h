#pragma once
#include "Platform/graphics/Layer.h"

#include <QImage>

namespace plat {

// A layer that shows an image in its bounds. With a tint colour the image is
// a template: only its alpha counts, filled with the tint.
class ImageLayer : public Layer {
public:
    // How the image fits the bounds: stretched (default), scaled to fit with
    // its aspect ratio kept, scaled to fill with it kept (spilling over the
    // bounds unless the layer masks to them), or centred at its own size.
    enum class Gravity { resize, resizeAspect, resizeAspectFill, center };

    ImageLayer();

    QImage image() const { return contents; }
    void setImage(const QImage& image);
    QColor tintColor() const { return tint; }
    // An invalid colour draws the image's own colours.
    void setTintColor(const QColor& color);
    Gravity contentsGravity() const { return gravity; }
    void setContentsGravity(Gravity gravity);

    // The image as drawn: tinted when a tint colour is set.
    QImage drawnImage() const;
    // Where the image lands in the layer's coordinates.
    QRectF imageRect() const;

    void drawContent(QPainter& painter) const override;

private:
    QImage contents;
    QColor tint;
    Gravity gravity = Gravity::resize;
};

} // namespace plat
