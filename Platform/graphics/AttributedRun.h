#pragma once
#include <QColor>
#include <QString>
#include <vector>

namespace plat {

// One stretch of attributed text: the characters, the font they are drawn in
// (a name the font registry knows, or empty for the drawing layer's font), its
// size (0 or less: the layer's size) and the foreground colour (invalid: the
// layer's colour).
struct AttributedRun {
    QString text;
    QString fontName;
    double fontSize = 0;
    QColor color;
};

using AttributedText = std::vector<AttributedRun>;

} // namespace plat
