#include "Brevant/map/QRVMapImages.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/FileStamp.h"
#include "Platform/foundation/StoragePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <cstring>
#include <optional>

namespace {

// The picture as decoded the last time, beside the program's storage: a
// header naming the picture file it came from (size and modification time)
// and the pixels as they lie in memory. Reading it costs a copy; decoding the
// picture costs tens of milliseconds at every start.
struct CacheHeader {
    char magic[8] = {'B', 'R', 'V', 'M', 'A', 'P', '1', '\0'};
    qint64 sourceSize = 0;
    qint64 sourceSeconds = 0;
    qint64 sourceNanoseconds = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = 0;
    qint32 bytesPerLine = 0;
};

// Keeps the pictures of a few map levels and themes, not all of them.
constexpr int kMostCachedPictures = 8;

std::optional<CacheHeader> sourceHeader(const QString& png)
{
    const std::optional<plat::FileStamp> stamp = plat::FileStamp::of(png);
    if (!stamp)
        return std::nullopt;
    CacheHeader header;
    header.sourceSize = stamp->size;
    header.sourceSeconds = stamp->modifiedSeconds;
    header.sourceNanoseconds = stamp->modifiedNanoseconds;
    return header;
}

QString cacheFolder()
{
    const QString base = plat::StoragePaths::applicationSupportDir();
    return base.isEmpty() ? QString() : base + QStringLiteral("/Caches/map-pictures");
}

QImage readCached(const QString& path, const CacheHeader& source)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    CacheHeader header;
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header) ||
        std::memcmp(header.magic, source.magic, sizeof header.magic) != 0 || header.sourceSize != source.sourceSize ||
        header.sourceSeconds != source.sourceSeconds || header.sourceNanoseconds != source.sourceNanoseconds ||
        header.width <= 0 || header.height <= 0 || header.width > 16384 || header.height > 16384 ||
        header.format <= QImage::Format_Invalid || header.format >= QImage::NImageFormats)
        return {};
    QImage image(header.width, header.height, QImage::Format(header.format));
    if (image.isNull() || image.bytesPerLine() != header.bytesPerLine ||
        file.size() != qint64(sizeof header) + image.sizeInBytes())
        return {};
    if (file.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) != image.sizeInBytes())
        return {};
    return image;
}

void writeCached(const QString& folder, const QString& path, CacheHeader header, const QImage& image)
{
    if (!QDir().mkpath(folder))
        return;
    // The oldest pictures go first when the folder holds too many.
    const QFileInfoList kept = QDir(folder).entryInfoList({QStringLiteral("*.pixels")}, QDir::Files, QDir::Time);
    for (qsizetype i = kMostCachedPictures - 1; i < kept.size(); ++i)
        QFile::remove(kept[i].absoluteFilePath());
    header.width = image.width();
    header.height = image.height();
    header.format = qint32(image.format());
    header.bytesPerLine = qint32(image.bytesPerLine());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(reinterpret_cast<const char*>(&header), sizeof header) == qint64(sizeof header) &&
        file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) == image.sizeInBytes())
        file.commit();
}

// The picture file decoded, or read from the cache when the file is the one
// it was decoded from.
QImage decoded(const QString& name, const QString& png)
{
    const std::optional<CacheHeader> source = sourceHeader(png);
    const QString folder = cacheFolder();
    const QString cached = folder.isEmpty() || !source ? QString() : folder + QLatin1Char('/') + name + ".pixels";
    if (!cached.isEmpty())
        if (QImage image = readCached(cached, *source); !image.isNull())
            return image;
    QImage image;
    image.load(png);
    if (!image.isNull() && !cached.isEmpty())
        writeCached(folder, cached, *source, image);
    return image;
}

} // namespace

QImage QRVMapImages::pictureFromFile(const QString& name)
{
    const std::optional<QString> path = plat::Bundle::main().pathForResource(name, QStringLiteral("png"));
    if (!path)
        return {};
    // Only plain names reach the storage (they come from the colour themes).
    const bool plainName = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
        !name.startsWith(QLatin1Char('.'));
    return plainName ? decoded(name, *path) : QImage(*path);
}

QImage QRVMapImages::backgroundImage(const QString& name, const QSize& fallbackSize)
{
    // Pictures are read once and shared (QImage copies share their pixels).
    static QHash<QString, QImage> cache;
    const auto cached = cache.constFind(name);
    if (cached != cache.constEnd())
        return *cached;
    const QImage image = pictureFromFile(name);
    if (image.isNull()) {
        plat::Console::warning(QStringLiteral("Map picture not found: %1.png").arg(name));
        QImage plain(fallbackSize.isValid() ? fallbackSize : defaultMapSize(), QImage::Format_ARGB32_Premultiplied);
        plain.fill(QColor(128, 128, 128));
        return plain;
    }
    cache.insert(name, image);
    return image;
}
