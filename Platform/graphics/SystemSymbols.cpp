/*
 * Finds a symbol's SVG drawing in the bundle's symbols folder, renders it into a square
 * black-on-transparent image and recolours template images. image() resolves the file through
 * path(), then checks a process-wide cache guarded by a mutex, and only on a miss parses and draws
 * the SVG and stores the result for later calls.
 */
#include "Platform/graphics/SystemSymbols.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

namespace plat {

std::optional<QString> SystemSymbols::path(const QString& name)
{
    // Empty names and names FileManager rejects are turned away before any path is built from
    // them.
    if (name.isEmpty() || !FileManager::isSafeFileName(name))
        return std::nullopt;
    // With no symbols folder in the bundle, no symbol exists.
    const auto folder = Bundle::main().pathForResource(QStringLiteral("symbols"), QString());
    if (!folder)
        return std::nullopt;
    const QString file = QDir(*folder).filePath(name + QStringLiteral(".svg"));
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    return file;
}

bool SystemSymbols::exists(const QString& name)
{
    return path(name).has_value();
}

std::optional<QImage> SystemSymbols::image(const QString& name, double pointSize, Weight weight, double scale)
{
    const auto file = path(name);
    if (!file)
        return std::nullopt;
    // Every menu cell asks for the same few symbols: each drawing is rendered
    // once per file, size, weight and scale.
    static QMutex cacheMutex;
    static QHash<QString, QImage> cache;
    // The key joins file, size, weight and scale, so the same drawing asked for at two sizes is
    // cached twice.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(*file).arg(pointSize).arg(int(weight)).arg(scale);
    {
        const QMutexLocker lock(&cacheMutex);
        const auto found = cache.constFind(key);
        if (found != cache.constEnd())
            return *found;
    }
    QSvgRenderer renderer(*file);
    if (!renderer.isValid())
        return std::nullopt;
    // The pixel side is point size times scale, rounded and at least 1: 16 points at scale 2 give
    // 32 pixels, and with the pixel ratio set to the scale the image still measures 16 units.
    const int side = std::max(1, int(std::lround(pointSize * scale)));
    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    result.setDevicePixelRatio(scale);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, pointSize, pointSize);
    renderer.render(&painter, box);
    // A heavier weight: the drawing again, shifted a fraction of a unit in
    // four directions, thickens every stroke without changing the shape.
    const double shift = weight == Weight::bold ? 0.5 : weight == Weight::semibold ? 0.3 : 0.0;
    if (shift > 0.0) {
        for (const QPointF d : {QPointF(shift, 0), QPointF(-shift, 0), QPointF(0, shift), QPointF(0, -shift)})
            renderer.render(&painter, box.translated(d));
    }
    painter.end();
    // Tinting black makes each drawn pixel black with its alpha kept, so the cached image is a
    // template whatever colours the SVG used.
    const QImage drawn = tinted(result, Qt::black);
    const QMutexLocker lock(&cacheMutex);
    cache.insert(key, drawn);
    return drawn;
}

QImage SystemSymbols::tinted(const QImage& templateImage, const QColor& color)
{
    QImage result = templateImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(result.size()) / result.devicePixelRatio()), color);
    return result;
}

} // namespace plat
