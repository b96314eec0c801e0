#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <optional>

namespace plat {

// The platform's named symbol images ("chevron.down.circle", "lock.fill"...):
// monochrome SVG drawings kept in the folder "symbols" of the application's
// bundle, one file "<name>.svg" per symbol. A symbol is a template image: only
// its alpha counts, and it is drawn in a tint colour.
class SystemSymbols {
public:
    enum class Weight { regular, semibold, bold };

    // True when the symbol's drawing exists.
    static bool exists(const QString& name);
    // Absolute path of the symbol's drawing; absent for unknown or unsafe names.
    static std::optional<QString> path(const QString& name);

    // The symbol drawn in a square of pointSize x pointSize units at `scale`
    // pixels per unit, black on transparent (a template); heavier weights
    // thicken the strokes. Absent when unknown.
    static std::optional<QImage> image(const QString& name, double pointSize = 16.0, Weight weight = Weight::regular,
                                       double scale = 2.0);

    // A template image filled with a colour (alpha kept).
    static QImage tinted(const QImage& templateImage, const QColor& color);
};

} // namespace plat
