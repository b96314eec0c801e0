/*
 * Keeps a tree of layers with geometry, appearance and attached values, and animates a layer's
 * position, opacity or subclass properties on the shared clock. Every setter stores its value and
 * calls setNeedsDisplay, which calls the nearest display handler found from this layer upward.
 * Setters for animatable properties first stop running animations of that property, so a direct
 * write wins. Each running animation holds a clock listener that captures only a weak pointer and
 * a serial, so ticks for a destroyed layer or a replaced animation do nothing. A finished or
 * removed animation is erased before its onStop callback runs.
 */
#include "Platform/graphics/Layer.h"

#include "Platform/graphics/AnimationClock.h"
#include "Platform/graphics/Transaction.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// Gives each started animation a fresh serial, starting at 1, so it never matches the default 0 of
// an empty Running record.
quint64 nextAnimationSerial()
{
    static quint64 serial = 0;
    return ++serial;
}
} // namespace

Layer::Layer() = default;

Layer::~Layer()
{
    // The sublayers outlive us only if someone else holds them: they lose
    // their superlayer.
    for (auto& child : children)
        child->parent.reset();
    // Stop running animations without touching this half-destroyed layer.
    auto stillRunning = std::move(running);
    running.clear();
    // Listeners are removed and callbacks told false (not finished); the end values are not
    // applied.
    for (auto& [key, run] : stillRunning) {
        AnimationClock::shared().removeListener(run.listener);
        if (run.animation.onStop)
            run.animation.onStop(false);
    }
}

// --- geometry ---------------------------------------------------------------

void Layer::setBounds(const QRectF& bounds)
{
    layerBounds = bounds;
    setNeedsDisplay();
}

void Layer::setPosition(const QPointF& position)
{
    stopAnimationsOf(QStringLiteral("position"));
    layerPosition = position;
    setNeedsDisplay();
}

void Layer::setAnchorPoint(const QPointF& anchor)
{
    layerAnchor = anchor;
    setNeedsDisplay();
}

// The anchor is a unit point of the bounds size. For example, position (100,50), anchor (0.5,0.5)
// and bounds 40x20 give the frame (80,40,40,20).
QRectF Layer::frame() const
{
    double w = layerBounds.width();
    double h = layerBounds.height();
    return QRectF(layerPosition.x() - layerAnchor.x() * w, layerPosition.y() - layerAnchor.y() * h, w, h);
}

void Layer::setFrame(const QRectF& frame)
{
    // Normalizing turns a negative width or height into a positive size with the origin moved.
    // setPosition then redraws and stops position animations.
    QRectF f = frame.normalized();
    layerBounds.setSize(f.size());
    setPosition(QPointF(f.x() + layerAnchor.x() * f.width(), f.y() + layerAnchor.y() * f.height()));
}

void Layer::setZPosition(double z)
{
    layerZ = z;
    setNeedsDisplay();
}

// --- appearance -------------------------------------------------------------

void Layer::setHidden(bool hide)
{
    hidden = hide;
    setNeedsDisplay();
}

void Layer::setOpacity(double opacity)
{
    stopAnimationsOf(QStringLiteral("opacity"));
    layerOpacity = std::clamp(opacity, 0.0, 1.0);
    setNeedsDisplay();
}

void Layer::setMasksToBounds(bool m)
{
    masks = m;
    setNeedsDisplay();
}

void Layer::setCornerRadius(double r)
{
    radius = std::max(0.0, r);
    setNeedsDisplay();
}

void Layer::setBackgroundColor(const QColor& color)
{
    background = color;
    setNeedsDisplay();
}

void Layer::setBorderColor(const QColor& color)
{
    border = color;
    setNeedsDisplay();
}

void Layer::setBorderWidth(double width)
{
    borderLineWidth = std::max(0.0, width);
    setNeedsDisplay();
}

// --- tree -------------------------------------------------------------------

bool Layer::isAncestorOf(const Layer* layer) const
{
    // Walks up from the given layer's superlayer, so a layer is not its own ancestor and null
    // gives false.
    for (auto p = layer ? layer->superlayer() : nullptr; p; p = p->superlayer())
        if (p.get() == this)
            return true;
    return false;
}

void Layer::detachFromParent()
{
    auto p = parent.lock();
    if (!p)
        return;
    auto& list = p->children;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    if (it != list.end())
        list.erase(it);
    parent.reset();
    // The old superlayer is asked to redraw, since it lost content.
    p->setNeedsDisplay();
}

bool Layer::addSublayer(const std::shared_ptr<Layer>& layer)
{
    // The index is one past the end; insertSublayer clamps it to the count, so the layer goes
    // last.
    return insertSublayer(layer, int(children.size()) + 1);
}

bool Layer::insertSublayer(const std::shared_ptr<Layer>& layer, int index)
{
    // Refusing a layer that is an ancestor of this keeps the tree free of cycles.
    if (!layer || layer.get() == this || layer->isAncestorOf(this))
        return false;
    // Detaching before clamping matters when the layer is already a child here: the list shrinks
    // by one first, so an index past the end still lands last.
    layer->detachFromParent();
    index = std::clamp(index, 0, int(children.size()));
    children.insert(children.begin() + index, layer);
    layer->parent = weak_from_this();
    setNeedsDisplay();
    return true;
}

bool Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling)
{
    if (!sibling)
        return insertSublayer(layer, 0);
    return insertSublayerNextTo(layer, sibling, 0);
}

bool Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling)
{
    if (!sibling)
        return addSublayer(layer);
    return insertSublayerNextTo(layer, sibling, 1);
}

// Inserts the layer at the sibling's index plus offset (0 below, 1 above);
// refuses a sibling of another layer and insertions that would make a cycle.
bool Layer::insertSublayerNextTo(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling, int offset)
{
    // The sibling must be a current child of this layer and differ from the layer being inserted.
    if (sibling->parent.lock().get() != this || sibling == layer)
        return false;
    if (!layer || layer.get() == this || layer->isAncestorOf(this))
        return false;
    // Detached before searching, so if the layer was an earlier child here, the sibling's index is
    // already shifted down when the offset is added.
    layer->detachFromParent();
    auto it = std::find(children.begin(), children.end(), sibling);
    return insertSublayer(layer, int(it - children.begin()) + offset);
}

void Layer::removeFromSuperlayer()
{
    // Keep ourselves alive while the superlayer lets go of us.
    auto self = weak_from_this().lock();
    detachFromParent();
}

void Layer::removeAllSublayers()
{
    // Children are moved out first, so each child's back pointer is cleared while the list is
    // already empty.
    auto old = std::move(children);
    children.clear();
    for (auto& child : old)
        child->parent.reset();
    setNeedsDisplay();
}

std::vector<std::shared_ptr<Layer>> Layer::sublayersInDrawingOrder() const
{
    // The stable sort works on a copy, so the stored list order is never changed. For example, z
    // values A=0, B=1, C=0 draw as A, C, B.
    auto ordered = children;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->layerZ < b->layerZ; });
    return ordered;
}

// --- values -----------------------------------------------------------------

void Layer::setValue(const QString& key, const QVariant& value)
{
    // Storing an invalid QVariant removes the key, so value() then reports it absent.
    if (value.isValid())
        values.insert(key, value);
    else
        values.remove(key);
}

QVariant Layer::value(const QString& key) const
{
    return values.value(key);
}

// --- hit testing and conversion ---------------------------------------------

std::shared_ptr<Layer> Layer::hitTest(const QPointF& point)
{
    if (hidden)
        return nullptr;
    QRectF f = frame();
    // Converts from superlayer to own coordinates. For example, frame origin (10,20), bounds
    // origin (0,0) and point (15,25) give local (5,5).
    QPointF local = point - f.topLeft() + layerBounds.topLeft();
    if (masks && !containsPoint(local))
        return nullptr;
    auto ordered = sublayersInDrawingOrder();
    // Reverse drawing order tries the topmost sublayer first. Each sublayer gets the local point,
    // which is its superlayer's coordinate system.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
        if (auto hit = (*it)->hitTest(local))
            return hit;
    if (containsPoint(local))
        return weak_from_this().lock();
    return nullptr;
}

// Offset that turns a point of this layer into one of its root.
QPointF Layer::offsetToRoot() const
{
    QPointF offset;
    const Layer* layer = this;
    std::shared_ptr<Layer> up = superlayer();
    while (up) {
        // Adds each layer's frame-to-bounds shift below the root. The root's own position never
        // counts, matching how the renderer draws it.
        offset += layer->frame().topLeft() - layer->layerBounds.topLeft();
        layer = up.get();
        up = up->superlayer();
    }
    return offset;
}

QPointF Layer::convertPointFrom(const QPointF& point, const Layer* layer) const
{
    // Goes through the root: the point is moved from the given layer into root coordinates, then
    // into this layer's.
    QPointF inRoot = layer ? point + layer->offsetToRoot() : point;
    return inRoot - offsetToRoot();
}

QPointF Layer::convertPointTo(const QPointF& point, const Layer* layer) const
{
    QPointF inRoot = point + offsetToRoot();
    return layer ? inRoot - layer->offsetToRoot() : inRoot;
}

QRectF Layer::convertRectFrom(const QRectF& rect, const Layer* layer) const
{
    // Only the origin is converted, since layers have no scaling and the size stays the same.
    return QRectF(convertPointFrom(rect.topLeft(), layer), rect.size());
}

QRectF Layer::convertRectTo(const QRectF& rect, const Layer* layer) const
{
    return QRectF(convertPointTo(rect.topLeft(), layer), rect.size());
}

// --- display ----------------------------------------------------------------

void Layer::setDisplayHandler(std::function<void()> handler)
{
    displayHandler = std::move(handler);
}

void Layer::setNeedsDisplay()
{
    // Only one handler is called: this layer's own if set, otherwise the nearest one up the tree.
    // With none anywhere the call does nothing.
    if (displayHandler) {
        displayHandler();
        return;
    }
    for (auto up = superlayer(); up; up = up->superlayer()) {
        if (up->displayHandler) {
            up->displayHandler();
            return;
        }
    }
}

void Layer::drawContent(QPainter&) const { }

// --- animations -------------------------------------------------------------

bool Layer::applyAnimatedValue(const QString& property, const QVariant& value)
{
    if (property == QLatin1String("position") && value.canConvert<QPointF>()) {
        layerPosition = value.toPointF();
    } else if (property == QLatin1String("opacity") && value.canConvert<double>()) {
        layerOpacity = std::clamp(value.toDouble(), 0.0, 1.0);
    } else {
        return false;
    }
    setNeedsDisplay();
    return true;
}

QVariant Layer::animatableValue(const QString& property) const
{
    if (property == QLatin1String("position"))
        return layerPosition;
    if (property == QLatin1String("opacity"))
        return layerOpacity;
    return {};
}

// Position and opacity interpolate linearly. Any other property holds `from` until t reaches 1.
QVariant Layer::interpolate(const QString& property, const QVariant& from, const QVariant& to, double t) const
{
    if (property == QLatin1String("position")) {
        QPointF a = from.toPointF(), b = to.toPointF();
        return a + (b - a) * t;
    }
    if (property == QLatin1String("opacity"))
        return from.toDouble() + (to.toDouble() - from.toDouble()) * t;
    return t < 1.0 ? from : to;
}

bool Layer::addAnimation(const QString& key, const Animation& animation)
{
    QVariant current = animatableValue(animation.property);
    if (!current.isValid() || !animation.to.isValid())
        return false;
    QVariant from = animation.from.isValid() ? animation.from : current;
    // Type check before anything changes: the layer must accept both ends.
    if (!applyAnimatedValue(animation.property, animation.to) || !applyAnimatedValue(animation.property, from)) {
        applyAnimatedValue(animation.property, current);
        return false;
    }
    removeAnimation(key);

    // A duration of zero, below zero or NaN fails the `> 0` test and jumps straight to the end
    // like disabled actions; onStop gets true.
    if (Transaction::disableActions() || !(animation.duration > 0)) {
        applyAnimatedValue(animation.property, animation.to);
        if (animation.onStop)
            animation.onStop(true);
        return true;
    }

    AnimationClock& clock = AnimationClock::shared();
    Running run;
    run.serial = nextAnimationSerial();
    run.start = clock.now();
    // Duration is taken in seconds, capped at 1e9 and turned into whole microseconds, at least 1.
    // For example, 0.25 becomes 250000.
    run.length = std::max<qint64>(1, std::llround(std::min(animation.duration, 1e9) * 1e6));
    run.animation = animation;
    run.animation.from = from;
    std::weak_ptr<Layer> weak = weak_from_this();
    const quint64 serial = run.serial;
    run.listener = clock.addListener([weak, key, serial](qint64 now) {
        if (auto layer = weak.lock())
            layer->stepAnimation(key, serial, now);
    });
    running[key] = std::move(run);
    return true;
}

void Layer::stepAnimation(const QString& key, quint64 serial, qint64 nowMicroseconds)
{
    auto it = running.find(key);
    // A tick from a replaced animation carries an old serial and is ignored.
    if (it == running.end() || it->second.serial != serial)
        return;
    const Running& run = it->second;
    const qint64 elapsed = nowMicroseconds - run.start;
    if (elapsed >= run.length) {
        finishAnimation(key, serial, true);
        return;
    }
    // Progress is clamped at 0 for a clock time before the start. For example, 125000 µs elapsed
    // of 250000 gives t = 0.5.
    const double t = std::max(0.0, double(elapsed) / double(run.length));
    const Animation& a = run.animation;
    applyAnimatedValue(a.property, interpolate(a.property, a.from, a.to, t));
}

void Layer::finishAnimation(const QString& key, quint64 serial, bool finished)
{
    auto it = running.find(key);
    if (it == running.end() || it->second.serial != serial)
        return;
    // The record is moved out and erased before onStop runs, so the callback may start a new
    // animation under the same key.
    Animation animation = std::move(it->second.animation);
    AnimationClock::shared().removeListener(it->second.listener);
    running.erase(it);
    if (finished)
        applyAnimatedValue(animation.property, animation.to);
    if (animation.onStop)
        animation.onStop(finished);
}

void Layer::removeAnimation(const QString& key)
{
    auto it = running.find(key);
    if (it != running.end())
        finishAnimation(key, it->second.serial, false);
}

void Layer::removeAllAnimations()
{
    // Restarts from begin() each time because removeAnimation erases the entry it finishes.
    while (!running.empty())
        removeAnimation(running.begin()->first);
}

std::vector<QString> Layer::animationKeys() const
{
    std::vector<QString> keys;
    for (const auto& [key, run] : running)
        keys.push_back(key);
    return keys;
}

void Layer::stopAnimationsOf(const QString& property)
{
    if (running.empty())
        return;
    // Keys are gathered first because removal erases entries from the map being scanned.
    std::vector<QString> keys;
    for (const auto& [key, run] : running)
        if (run.animation.property == property)
            keys.push_back(key);
    for (const auto& key : keys)
        removeAnimation(key);
}

} // namespace plat
