#pragma once
#include <QColor>
#include <QString>
#include <vector>

namespace plat {

// One stretch of attributed text: the characters, the font they are drawn in
// (a name the font registry knows, or empty for the drawing layer's font), its
// size (0 or less: the layer's size), the foreground colour (invalid: the
// layer's colour), whether it is set in italics, and how far its baseline
// stands above the line's (layer units; a raised chord extension).
struct AttributedRun {
    QString text;
    QString fontName;
    double fontSize = 0;
    QColor color;
    bool italic = false;
    double baselineRise = 0;
};

using AttributedText = std::vector<AttributedRun>;

} // namespace plat
