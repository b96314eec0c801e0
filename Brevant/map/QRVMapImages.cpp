#include "Brevant/map/QRVMapImages.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Console.h"

#include <QHash>

QImage QRVMapImages::backgroundImage(const QString& name, const QSize& fallbackSize)
{
    // Pictures are read once and shared (QImage copies share their pixels).
    static QHash<QString, QImage> cache;
    const auto cached = cache.constFind(name);
    if (cached != cache.constEnd())
        return *cached;
    const std::optional<QString> path = plat::Bundle::main().pathForResource(name, QStringLiteral("png"));
    QImage image;
    if (path)
        image.load(*path);
    if (image.isNull()) {
        plat::Console::warning(QStringLiteral("Map picture not found: %1.png").arg(name));
        QImage plain(fallbackSize.isValid() ? fallbackSize : defaultMapSize(), QImage::Format_ARGB32_Premultiplied);
        plain.fill(QColor(128, 128, 128));
        return plain;
    }
    cache.insert(name, image);
    return image;
}
