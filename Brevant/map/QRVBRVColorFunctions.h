#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <tuple>
#include <utility>

// The colour of a colour text "red,green,blue" (numbers 0 to 1 in the C
// locale, no blanks; further parts ignored; alpha always 1). A part that is
// no number reads as 0.
QColor uiColorFromComponents(const QString& text);
QColor cgColorFromComponents(const QString& text);

// The background image names of a theme: (major names, minor names), one per
// level band. A theme index other than 1 or 2 gives the Quillon names.
std::pair<QStringList, QStringList> backgroundImageNames(qint64 themeIndex);

// Hue, saturation and brightness of a colour, each 0 to 1 (alpha dropped).
std::tuple<double, double, double> hueSaturationBrightness(const QColor& color);

// The level band of a map level: 1 -> 0, 2-3 -> 1, 4-5 -> 2, 6-8 -> 3, any
// other level 0.
qint64 backgroundBandOfLevel(qint64 level);
