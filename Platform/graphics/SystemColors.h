#pragma once
#include <QColor>

namespace plat {

// The platform's named colours.
struct SystemColors {
    static QColor lightGray() { return QColor::fromRgbF(2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 1.0f); }
    static QColor darkGray() { return QColor::fromRgbF(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f); }
    // A grey of the given white level and alpha.
    static QColor white(double level, double alpha = 1.0)
    {
        return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
    }
    static QColor clear() { return QColor(0, 0, 0, 0); }
};

} // namespace plat
