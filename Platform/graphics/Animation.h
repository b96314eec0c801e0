#pragma once
#include <QString>
#include <QVariant>
#include <functional>

namespace plat {

// An explicit animation of one layer property, added to a layer under a key
// (Layer::addAnimation). Animatable properties: "position" (QPointF),
// "opacity" (double) on every layer, "path" (QPainterPath) on shape layers.
// An invalid `from` starts at the property's current value. The change is
// linear over `duration` seconds and ends at `to`.
struct Animation {
    QString property;
    QVariant from;
    QVariant to;
    double duration = 0.25;
    // Called once when the animation stops: finished is true when it ran to
    // its end (or jumped there), false when it was removed or replaced.
    std::function<void(bool finished)> onStop;
};

} // namespace plat
