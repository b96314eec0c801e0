#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

#include <optional>

namespace plat {

// What the file system says of a file without reading it: its size, when its
// bytes and its entry last changed (to the nanosecond, in no time zone) and
// where it lies. Caches keyed on a file take an unchanged stamp for unchanged
// bytes; the change time cannot be set back by a copy that keeps the
// modification time, so a file replaced in place shows too. Header-only so
// that every platform part can use it without linking another.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool regularFile = false;

    // Nothing when the path names nothing the process can see.
    static std::optional<FileStamp> of(const QString& path)
    {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return std::nullopt;
        FileStamp s;
        s.size = qint64(status.st_size);
        s.modifiedSeconds = qint64(status.st_mtim.tv_sec);
        s.modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
        s.changedSeconds = qint64(status.st_ctim.tv_sec);
        s.changedNanoseconds = qint64(status.st_ctim.tv_nsec);
        s.device = quint64(status.st_dev);
        s.inode = quint64(status.st_ino);
        s.regularFile = S_ISREG(status.st_mode);
        return s;
    }

    // The same file on disk (a link or the path itself), whatever its bytes.
    bool sameFile(const FileStamp& other) const { return inode != 0 && device == other.device && inode == other.inode; }
    bool operator==(const FileStamp& other) const = default;
};

} // namespace plat
