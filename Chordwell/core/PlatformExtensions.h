#pragma once
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

// Small helpers on the platform's geometry, number lists, colours, images
// and texts. The helpers on buttons and alerts are in
// Chordwell/ui/PlatformWidgetExtensions.h.

// A square is portrait, not landscape.
bool isPortrait(const QSizeF& size);
bool isLandscape(const QSizeF& size);

// Sum of the elements, from 0.
qint64 total(const std::vector<int>& values);
qint64 total(const std::vector<qint64>& values);
double total(const std::vector<double>& values);
// Total divided by the number of elements; 0 for an empty list.
double average(const std::vector<int>& values);
double average(const std::vector<qint64>& values);
double average(const std::vector<double>& values);

// Red, green or blue (0-1) of the colour in the RGB model.
double redComponent(const QColor& color);
double greenComponent(const QColor& color);
double blueComponent(const QColor& color);
// 1 - red, 1 - green, 1 - blue; opaque.
QColor inverseColor(const QColor& color);

// The image's shape (its alpha) filled with the colour, at overrideSize or the
// image's own size in points, scale 1; absent for an empty image.
std::optional<QImage> maskWithColor(const QImage& image, const QColor& color,
                                    const std::optional<QSizeF>& overrideSize = std::nullopt);
// The image fitted into the size, centred, transparent margins, at the
// screen's scale.
QImage scaleImageToSize(const QImage& image, const QSizeF& size);

// The text measured in the named font: origin 0, 0; width x widerFactor,
// height x tallerFactor.
QRectF layerBounds(const QString& text, const QString& using_, double fSize, double tallerFactor, double widerFactor);
double layerWidth(const QString& text, const QString& using_, double fSize);
