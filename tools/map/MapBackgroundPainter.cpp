#include "MapBackgroundPainter.h"

#include "Brevant/map/QRVBRVColorFunctions.h"
#include "Brevant/map/QRVMapaDataMaster.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <map>

MapBackgroundPalette MapBackgroundPainter::palette(qint64 themeIndex)
{
    switch (themeIndex) {
    case 1:
        return {QColor::fromRgbF(0.11f, 0.12f, 0.15f), QColor::fromRgbF(0.22f, 0.30f, 0.45f),
                QColor::fromRgbF(0.32f, 0.22f, 0.40f), QColor::fromRgbF(0.30f, 0.35f, 0.45f)};
    case 2:
        return {QColor::fromRgbF(0.97f, 0.97f, 0.95f), QColor::fromRgbF(0.80f, 0.86f, 0.93f),
                QColor::fromRgbF(0.88f, 0.82f, 0.90f), QColor::fromRgbF(0.70f, 0.75f, 0.80f)};
    default:
        return {QColor::fromRgbF(0.93f, 0.89f, 0.80f), QColor::fromRgbF(0.20f, 0.33f, 0.38f),
                QColor::fromRgbF(0.30f, 0.22f, 0.30f), QColor::fromRgbF(0.55f, 0.45f, 0.30f)};
    }
}

qint64 MapBackgroundPainter::highestLevelOfBand(qint64 band)
{
    static const qint64 highest[] = {1, 3, 5, 8};
    return band >= 0 && band < 4 ? highest[band] : 1;
}

QRectF MapBackgroundPainter::labelArea(double relX, double relY, const QSize& size)
{
    const double w = 0.088 * size.width();
    const double h = 0.052 * size.height();
    // A label's text stands in the upper part of its layer (whose middle is
    // the label's place): the area is raised by a quarter of the text height.
    const double raise = 0.25 * 0.021 * 1.2 * size.width();
    return QRectF(relX * size.width() - w / 2, relY * size.height() - h / 2 - raise, w, h);
}

QImage MapBackgroundPainter::draw(const QRVMapaDataMaster& map, qint64 themeIndex, bool minor, qint64 band,
                                  const QSize& size)
{
    const MapBackgroundPalette colours = palette(themeIndex);
    QImage image(size, QImage::Format_RGB32);
    image.fill(colours.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qint64 highest = highestLevelOfBand(band);

    // The functions the band shows, row by row (a row is one height on the map).
    std::map<int, std::vector<const QRVChordMapData*>> rows;
    for (const QRVMapaFunctionChordData& entry : map.mapaFunctionDataArray)
        if (entry.chordFunctionData.minLevel <= highest)
            rows[qRound(entry.chordFunctionData.relY * 10000)].push_back(&entry.chordFunctionData);

    QPen path(colours.paths, std::max(1.0, size.width() / 512.0));
    path.setCapStyle(Qt::RoundCap);
    painter.setPen(path);
    for (auto& [row, labels] : rows) {
        std::sort(labels.begin(), labels.end(), [](const auto* a, const auto* b) { return a->relX < b->relX; });
        for (size_t i = 1; i < labels.size(); ++i) {
            const QRectF from = labelArea(labels[i - 1]->relX, labels[i - 1]->relY, size);
            const QRectF to = labelArea(labels[i]->relX, labels[i]->relY, size);
            painter.drawLine(QPointF(from.right(), from.center().y()), QPointF(to.left(), to.center().y()));
        }
    }
    const double radius = size.height() * 0.012;
    for (const auto& [row, labels] : rows) {
        for (const QRVChordMapData* label : labels) {
            const QRectF area = labelArea(label->relX, label->relY, size);
            if (label->isInverseColor) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(minor ? colours.minorArea : colours.area);
            } else {
                painter.setPen(path);
                painter.setBrush(colours.background);
            }
            painter.drawRoundedRect(area, radius, radius);
        }
    }
    return image;
}

bool MapBackgroundPainter::writeAll(const QRVMapaDataMaster& map, const QString& folder, const QSize& size)
{
    QDir().mkpath(folder);
    bool written = true;
    for (qint64 theme = 0; theme < 3; ++theme) {
        const auto [major, minor] = backgroundImageNames(theme);
        for (qint64 band = 0; band < 4; ++band) {
            written &= draw(map, theme, false, band, size).save(QDir(folder).filePath(major.at(int(band)) + ".png"));
            written &= draw(map, theme, true, band, size).save(QDir(folder).filePath(minor.at(int(band)) + ".png"));
        }
    }
    return written;
}
