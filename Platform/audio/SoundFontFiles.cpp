#include "Platform/audio/SoundFontFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <mutex>

namespace plat {

namespace {

struct Seen {
    qint64 size = -1;
    QDateTime modified;
    QByteArray digest;
};

struct Registry {
    std::mutex mutex;
    std::map<QString, Seen> files;          // by absolute path
    std::map<QByteArray, QString> firstOf; // size and digest -> first path
};

Registry& registry()
{
    static Registry r;
    return r;
}

QByteArray digestOf(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QByteArray::number(size) + ':' + hash.result();
}

} // namespace

QString SoundFontFiles::sharedCopy(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return path;
    const QString absolute = info.absoluteFilePath();
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Seen& seen = r.files[absolute];
    if (seen.size != info.size() || seen.modified != info.lastModified() || seen.digest.isEmpty()) {
        seen.size = info.size();
        seen.modified = info.lastModified();
        seen.digest = digestOf(absolute, seen.size);
        if (seen.digest.isEmpty())
            return path;
    }
    auto [it, added] = r.firstOf.emplace(seen.digest, absolute);
    if (!added) {
        // The first copy may have changed or gone since: then this one leads.
        const auto first = r.files.find(it->second);
        const QFileInfo firstInfo(it->second);
        if (first == r.files.end() || !firstInfo.isFile() || first->second.digest != seen.digest ||
            firstInfo.size() != first->second.size || firstInfo.lastModified() != first->second.modified)
            it->second = absolute;
    }
    return it->second;
}

} // namespace plat
