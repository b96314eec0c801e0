#pragma once
#include <QColor>

// The platform's constant graphics colours.
struct CGColor {
    static QColor white() { return QColor::fromRgbF(1, 1, 1, 1); }
    static QColor black() { return QColor::fromRgbF(0, 0, 0, 1); }
    static QColor clear() { return QColor::fromRgbF(0, 0, 0, 0); }
    // The platform's gray (0.5) at half opacity.
    static QColor gray50() { return QColor::fromRgbF(0.5, 0.5, 0.5, 0.5); }
};
