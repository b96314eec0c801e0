#pragma once
#include <QString>
#include <QStringList>

namespace plat {

// File-system operations on absolute paths. Every failing operation returns
// false (or an empty result) and, when `error` is given, a human-readable
// description of the cause.
class FileManager {
public:
    // A file name from outside is usable only when it is not empty, is not
    // "." (the folder itself) and holds none of "/", "\\", NUL or "..".
    static bool isSafeFileName(const QString& name);
    // The longest file name the file systems we write to take, in bytes of
    // UTF-8 (not characters: a CJK character takes three, an emoji four).
    static constexpr qsizetype kMaxFileNameBytes = 255;
    // The longest beginning of the text whose UTF-8 takes at most maxBytes,
    // cut between grapheme clusters: a letter keeps its accents, an emoji
    // sequence (flags, families, skin tones) stays whole or goes whole.
    static QString cutToBytes(const QString& text, qsizetype maxBytes);

    static bool fileExists(const QString& path, bool* isDirectory = nullptr);
    static bool createDirectory(const QString& path, bool withIntermediates, QString* error = nullptr);
    // Entry names (hidden ones included, not "." or ".."), not sorted, not recursive.
    static QStringList contentsOfDirectory(const QString& path, bool* ok = nullptr);
    // Removes a file, or a folder with everything in it.
    static bool removeItem(const QString& path, QString* error = nullptr);
    // Copies a file; fails when the destination exists. Never touches the
    // destination when the source is missing.
    static bool copyItem(const QString& source, const QString& destination, QString* error = nullptr);

    // Fails on text that is not valid UTF-8; a leading byte-order mark is dropped.
    static bool readText(const QString& path, QString* text, QString* error = nullptr);
    // Fails, reading nothing, when the file holds more than maxBytes (-1: no limit).
    static bool readBytes(const QString& path, QByteArray* bytes, qint64 maxBytes = -1, QString* error = nullptr);
    // Writes UTF-8 to a temporary file beside the target and renames it into
    // place: a failed write leaves the earlier file untouched. The folder must
    // exist; an existing file keeps its permissions.
    static bool writeText(const QString& path, const QString& text, QString* error = nullptr);
    static bool writeBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
};

} // namespace plat
