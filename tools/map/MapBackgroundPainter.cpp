/*
 * Renders the function map's background pictures. `draw` fills a picture with the theme's
 * background colour and paints the three region tints, split at kMinorStart into an upper (major)
 * and a lower (minor) half. It then draws one rounded box per function at the place MapLabelBoxes
 * measured. `palette` picks the colours by theme index, and `highestLevelOfBand` decides which
 * functions a band draws as real boxes rather than faint slots. `writeAll` measures the boxes
 * once, then draws and saves every theme, mode and band with that same MapLabelBoxes, under the
 * names backgroundImageNames returns.
 */
#include "MapBackgroundPainter.h"

#include "Brevant/map/QRVBRVColorFunctions.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "MapLabelBoxes.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

// Only indexes 1 and 2 have tables of their own; every other value, negative ones included, falls
// to the default. The eight colours fill MapBackgroundPalette in declaration order: background,
// area, minorArea, paths, subdominant, tonic, dominant, regionName.
MapBackgroundPalette MapBackgroundPainter::palette(qint64 themeIndex)
{
    switch (themeIndex) {
    case 1:
        return {QColor::fromRgbF(0.11f, 0.12f, 0.15f), QColor::fromRgbF(0.22f, 0.30f, 0.45f),
                QColor::fromRgbF(0.32f, 0.22f, 0.40f), QColor::fromRgbF(0.36f, 0.41f, 0.52f),
                QColor::fromRgbF(0.12f, 0.19f, 0.17f), QColor::fromRgbF(0.13f, 0.16f, 0.23f),
                QColor::fromRgbF(0.21f, 0.15f, 0.15f), QColor::fromRgbF(0.42f, 0.46f, 0.55f)};
    case 2:
        return {QColor::fromRgbF(0.97f, 0.97f, 0.95f), QColor::fromRgbF(0.80f, 0.86f, 0.93f),
                QColor::fromRgbF(0.88f, 0.82f, 0.90f), QColor::fromRgbF(0.66f, 0.71f, 0.77f),
                QColor::fromRgbF(0.90f, 0.95f, 0.91f), QColor::fromRgbF(0.91f, 0.93f, 0.98f),
                QColor::fromRgbF(0.98f, 0.91f, 0.89f), QColor::fromRgbF(0.55f, 0.58f, 0.64f)};
    default:
        return {QColor::fromRgbF(0.93f, 0.89f, 0.80f), QColor::fromRgbF(0.20f, 0.33f, 0.38f),
                QColor::fromRgbF(0.30f, 0.22f, 0.30f), QColor::fromRgbF(0.55f, 0.45f, 0.30f),
                QColor::fromRgbF(0.87f, 0.88f, 0.76f), QColor::fromRgbF(0.90f, 0.85f, 0.72f),
                QColor::fromRgbF(0.93f, 0.82f, 0.74f), QColor::fromRgbF(0.50f, 0.42f, 0.30f)};
    }
}

qint64 MapBackgroundPainter::highestLevelOfBand(qint64 band)
{
    // Band 2, for example, shows functions up to minLevel 5; a band outside 0..3 acts like band 0.
    static const qint64 highest[] = {1, 3, 5, 8};
    return band >= 0 && band < 4 ? highest[band] : 1;
}

namespace {
// A colour a little darker (on light themes) or lighter (on the dark theme),
// for the half of the map that is not the key's mode.
QColor shaded(const QColor& colour, double amount)
{
    // Each channel is multiplied by 1 - amount, so 0.18 turns a channel of 0.50 into 0.41; alpha
    // is not carried over.
    return QColor::fromRgbF(float(colour.redF() * (1 - amount)), float(colour.greenF() * (1 - amount)),
                            float(colour.blueF() * (1 - amount)));
}

void drawRegions(QPainter& painter, const MapBackgroundPalette& colours, bool minor, const QSize& size)
{
    const double w = size.width(), h = size.height();
    // For a picture 1300 pixels wide, 5/13 and 8/13 give the edges 0, 500, 800 and 1300, so the
    // regions are 500, 300 and 500 pixels wide.
    const double edges[] = {0, MapBackgroundPainter::kTonicStart * w, MapBackgroundPainter::kDominantStart * w, w};
    const QColor tints[] = {colours.subdominant, colours.tonic, colours.dominant};
    const double middle = MapBackgroundPainter::kMinorStart * h;
    painter.setPen(Qt::NoPen);
    for (int r = 0; r < 3; ++r) {
        // The half of the key's mode in the region's tint, the other half a
        // little darker.
        painter.setBrush(minor ? shaded(tints[r], 0.18) : tints[r]);
        painter.drawRect(QRectF(edges[r], 0, edges[r + 1] - edges[r], middle));
        painter.setBrush(minor ? tints[r] : shaded(tints[r], 0.18));
        painter.drawRect(QRectF(edges[r], middle, edges[r + 1] - edges[r], h - middle));
    }
    // The regions' names, in the strip below the last row of labels.
    static const char* names[] = {"SUBDOMINANT", "TONIC", "DOMINANT"};
    QFont font(QStringLiteral("Liberation Sans"));
    // At a height of 700 pixels this gives 23 (700 × 0.034 = 23.8, truncated); the floor of 8
    // covers very small pictures.
    font.setPixelSize(std::max(8, int(h * 0.034)));
    font.setBold(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 130);
    painter.setFont(font);
    painter.setPen(colours.regionName);
    // Each name is centred in a strip from 96.2% of the height down to the bottom edge.
    for (int r = 0; r < 3; ++r)
        painter.drawText(QRectF(edges[r], h * 0.962, edges[r + 1] - edges[r], h * 0.038), Qt::AlignCenter,
                         QString::fromLatin1(names[r]));
}
} // namespace

QImage MapBackgroundPainter::draw(const QRVMapaDataMaster& map, const MapLabelBoxes& boxes, qint64 themeIndex,
                                  bool minor, qint64 band)
{
    const QSize size = boxes.pictureSize();
    const MapBackgroundPalette colours = palette(themeIndex);
    // RGB32 has no alpha channel, so the translucent slot outlines only blend with what is already
    // painted here.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colours.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawRegions(painter, colours, minor, size);

    const qint64 highest = highestLevelOfBand(band);
    // The corner radius scales with the height and the outline width with the width, with a
    // 1-pixel floor; 1680 pixels wide gives a 2-pixel line.
    const double radius = size.height() * 0.014;
    const double line = std::max(1.0, size.width() / 840.0);
    // Iteration stops at the shorter of the two lists, so index i names the same function in both
    // the map and the boxes.
    for (size_t i = 0; i < map.mapaFunctionDataArray.size() && i < boxes.count(); ++i) {
        const QRVChordMapData& label = map.mapaFunctionDataArray[i].chordFunctionData;
        const QRectF area = boxes.box(i);
        // The level test comes first, so a function above the band's level is a dashed slot even
        // if its label uses inverse colours.
        if (label.minLevel > highest) {
            // A function of a higher level: a faint empty slot.
            QColor slot = colours.paths;
            slot.setAlphaF(0.45f);
            QPen pen(slot, line, Qt::DashLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
        } else if (label.isInverseColor) {
            painter.setPen(Qt::NoPen);
            // Inverse-colour labels get a solid fill with no outline, using the minor area colour
            // on minor pictures.
            painter.setBrush(minor ? colours.minorArea : colours.area);
        } else {
            painter.setPen(QPen(colours.paths, line));
            // Other labels are outlined and filled with the background colour, which covers the
            // region tint beneath them.
            painter.setBrush(colours.background);
        }
        painter.drawRoundedRect(area, radius, radius);
    }
    return image;
}

bool MapBackgroundPainter::writeAll(const std::shared_ptr<QRVMapaDataMaster>& map, const QString& folder,
                                    const QSize& size)
{
    QDir().mkpath(folder);
    // The constructor loads every style map into the map's functions, so it runs once here rather
    // than once per picture.
    const MapLabelBoxes boxes(map, size);
    bool written = true;
    for (qint64 theme = 0; theme < 3; ++theme) {
        // Both name lists are indexed by band through at(), so each must hold at least four names.
        const auto [major, minor] = backgroundImageNames(theme);
        for (qint64 band = 0; band < 4; ++band) {
            // `&=` keeps going after a failed save, so the remaining pictures are still written
            // and the result is false if any single save failed.
            written &= draw(*map, boxes, theme, false, band).save(QDir(folder).filePath(major.at(int(band)) + ".png"));
            written &= draw(*map, boxes, theme, true, band).save(QDir(folder).filePath(minor.at(int(band)) + ".png"));
        }
    }
    return written;
}
