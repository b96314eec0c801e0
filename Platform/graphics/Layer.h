#pragma once
#include "Platform/graphics/Animation.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;

namespace plat {

// A node of the retained drawing tree. A layer has its own coordinate system
// (its bounds) and sits in its superlayer at `position`, the point of the
// superlayer where the layer's anchor point lies; the frame is derived from
// bounds, position and anchor point. Sublayers draw above their superlayer's
// own content, in list order, ordered first by zPosition. Layers are always
// held by std::shared_ptr; the superlayer is a weak back pointer. Layers
// belong to the main thread.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Geometry.
    QRectF bounds() const { return layerBounds; }
    void setBounds(const QRectF& bounds);
    QPointF position() const { return layerPosition; }
    void setPosition(const QPointF& position);
    // Unit point of the bounds that `position` refers to: (0,0) top left,
    // (0.5,0.5) the centre (default). Changing it keeps the position and
    // moves the frame.
    QPointF anchorPoint() const { return layerAnchor; }
    void setAnchorPoint(const QPointF& anchor);
    // The layer's rectangle in its superlayer's coordinates. Setting it sets
    // the bounds size (bounds origin kept) and the position.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    double zPosition() const { return layerZ; }
    void setZPosition(double z);

    // Appearance.
    bool isHidden() const { return hidden; }
    void setHidden(bool hidden);
    double opacity() const { return layerOpacity; }
    void setOpacity(double opacity);
    bool masksToBounds() const { return masks; }
    void setMasksToBounds(bool masks);
    double cornerRadius() const { return radius; }
    void setCornerRadius(double radius);
    // An invalid or fully transparent colour draws nothing.
    QColor backgroundColor() const { return background; }
    void setBackgroundColor(const QColor& color);
    QColor borderColor() const { return border; }
    void setBorderColor(const QColor& color);
    double borderWidth() const { return borderLineWidth; }
    void setBorderWidth(double width);
    // Pixels per unit asked for sharp raster content; the vector renderer
    // draws at any scale, so the value is only kept.
    double contentsScale() const { return scale; }
    void setContentsScale(double scale) { this->scale = scale; }

    // Tree.
    std::shared_ptr<Layer> superlayer() const { return parent.lock(); }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return children; }
    // Adds on top (last). A layer that sits in another superlayer leaves it
    // first. Adding a layer to itself or to one of its own sublayers is
    // refused (returns false).
    bool addSublayer(const std::shared_ptr<Layer>& layer);
    // Inserts at the index, clamped to 0..count.
    bool insertSublayer(const std::shared_ptr<Layer>& layer, int index);
    // Inserts just below / above a sibling; a null sibling means the bottom /
    // the top. A sibling that is not a sublayer of this layer is refused.
    bool insertSublayerBelow(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling);
    bool insertSublayerAbove(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling);
    void removeFromSuperlayer();
    void removeAllSublayers();
    // Sublayers in drawing order: by zPosition, list order among equals.
    std::vector<std::shared_ptr<Layer>> sublayersInDrawingOrder() const;

    // Values attached by key (absent keys give an invalid QVariant).
    void setValue(const QString& key, const QVariant& value);
    QVariant value(const QString& key) const;

    // Deepest visible layer under a point given in the superlayer's
    // coordinates: sublayers are searched top first, also outside this
    // layer's bounds unless it masks to them; hidden layers and their
    // sublayers are never hit.
    std::shared_ptr<Layer> hitTest(const QPointF& point);
    // Whether a point in this layer's own coordinates lies in its bounds.
    bool containsPoint(const QPointF& point) const { return layerBounds.contains(point); }

    // Point and rectangle conversion between layers of one tree; a null layer
    // stands for the root of this layer's tree.
    QPointF convertPointFrom(const QPointF& point, const Layer* layer) const;
    QPointF convertPointTo(const QPointF& point, const Layer* layer) const;
    QRectF convertRectFrom(const QRectF& rect, const Layer* layer) const;
    QRectF convertRectTo(const QRectF& rect, const Layer* layer) const;

    // Explicit animations. The animation drives the property's value on every
    // tick of the shared animation clock (AnimationClock) and leaves it at
    // `to`. A new animation under a key replaces
    // the old one (which stops where it is). Inside a transaction with
    // actions disabled the value jumps to `to` at once. Returns false for a
    // property the layer cannot animate or a value of the wrong type.
    bool addAnimation(const QString& key, const Animation& animation);
    void removeAnimation(const QString& key);
    void removeAllAnimations();
    std::vector<QString> animationKeys() const;

    // Called (on the nearest layer up the tree that has one) whenever the
    // layer or its subtree needs drawing again; views install it on their
    // root layer.
    void setDisplayHandler(std::function<void()> handler);
    void setNeedsDisplay();

    // Draws what this layer shows itself (beneath its sublayers), in its own
    // coordinates. The plain layer shows nothing besides its background.
    virtual void drawContent(QPainter& painter) const;

protected:
    // Sets an animatable property from an animation step; subclasses add
    // their own properties and call the base for the rest.
    virtual bool applyAnimatedValue(const QString& property, const QVariant& value);
    // Current value of an animatable property (invalid when unknown).
    virtual QVariant animatableValue(const QString& property) const;
    // Interpolates between two values of a property at progress t in 0..1.
    virtual QVariant interpolate(const QString& property, const QVariant& from, const QVariant& to, double t) const;
    // A direct write to a property wins over a running animation of it.
    void stopAnimationsOf(const QString& property);

private:
    bool isAncestorOf(const Layer* layer) const;
    bool insertSublayerNextTo(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling, int offset);
    QPointF offsetToRoot() const;
    void detachFromParent();
    // One tick of the animation `serial` under `key`: the value at that time,
    // or the end once its duration has passed.
    void stepAnimation(const QString& key, quint64 serial, qint64 nowMicroseconds);
    void finishAnimation(const QString& key, quint64 serial, bool finished);

    QRectF layerBounds;
    QPointF layerPosition;
    QPointF layerAnchor{0.5, 0.5};
    double layerZ = 0;
    bool hidden = false;
    double layerOpacity = 1.0;
    bool masks = false;
    double radius = 0;
    QColor background;
    QColor border{Qt::black};
    double borderLineWidth = 0;
    double scale = 1.0;

    std::weak_ptr<Layer> parent;
    std::vector<std::shared_ptr<Layer>> children;
    QHash<QString, QVariant> values;
    std::function<void()> displayHandler;

    struct Running {
        quint64 serial = 0;   // tells a replaced animation's late tick apart
        quint64 listener = 0; // on the animation clock
        qint64 start = 0;     // clock time, microseconds
        qint64 length = 1;    // microseconds
        Animation animation;  // `from` filled in
    };
    std::map<QString, Running> running;
};

} // namespace plat
