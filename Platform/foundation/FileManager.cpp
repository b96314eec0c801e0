#include "Platform/foundation/FileManager.h"

#include <algorithm>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace plat {

namespace {
bool fail(QString* error, const QString& description)
{
    if (error)
        *error = description;
    return false;
}

// True when something (also a dangling symbolic link) occupies the path.
bool occupied(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}
} // namespace

bool FileManager::isSafeFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1Char('/')) &&
        !name.contains(QLatin1Char('\\')) && !name.contains(QChar(u'\0')) && !name.contains(QLatin1String(".."));
}

bool FileManager::fileExists(const QString& path, bool* isDirectory)
{
    const QFileInfo info(path);
    const bool exists = !path.isEmpty() && info.exists();
    if (isDirectory)
        *isDirectory = exists && info.isDir();
    return exists;
}

bool FileManager::createDirectory(const QString& path, bool withIntermediates, QString* error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("The folder path is empty."));
    const QFileInfo info(path);
    if (occupied(info)) {
        if (info.isDir() && withIntermediates)
            return true;
        return fail(error,
                    info.isDir() ? QStringLiteral("The folder “%1” already exists.").arg(path)
                                 : QStringLiteral("A file already exists at “%1”.").arg(path));
    }
    const bool made = withIntermediates ? QDir().mkpath(path) : QDir().mkdir(path);
    if (!made)
        return fail(error, QStringLiteral("The folder “%1” could not be created.").arg(path));
    return true;
}

QStringList FileManager::contentsOfDirectory(const QString& path, bool* ok)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) {
        if (ok)
            *ok = false;
        return {};
    }
    QDir dir(path);
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (ok)
        *ok = dir.isReadable();
    return names;
}

bool FileManager::removeItem(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !occupied(info))
        return fail(error, QStringLiteral("There is no file or folder at “%1”.").arg(path));
    if (info.isDir() && !info.isSymLink()) {
        if (!QDir(path).removeRecursively())
            return fail(error, QStringLiteral("The folder “%1” could not be removed completely.").arg(path));
        return true;
    }
    QFile file(path);
    if (!file.remove())
        return fail(error, QStringLiteral("“%1” could not be removed: %2").arg(path, file.errorString()));
    return true;
}

bool FileManager::copyItem(const QString& source, const QString& destination, QString* error)
{
    const QFileInfo from(source);
    if (source.isEmpty() || !from.exists())
        return fail(error, QStringLiteral("There is no file at “%1”.").arg(source));
    if (from.isDir())
        return fail(error, QStringLiteral("“%1” is a folder; only files are copied.").arg(source));
    if (destination.isEmpty() || occupied(QFileInfo(destination)))
        return fail(error, QStringLiteral("An item already exists at “%1”.").arg(destination));
    // QFile::copy writes a temporary file beside the destination and renames it,
    // so a failed copy leaves no partial file behind.
    QFile file(source);
    if (!file.copy(destination))
        return fail(error, QStringLiteral("“%1” could not be copied: %2").arg(source, file.errorString()));
    return true;
}

namespace {

char32_t codePointAt(const QString& text, qsizetype at)
{
    if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

// Whether a cut here leaves the characters on both sides whole: never inside
// a surrogate pair, beside a joiner, before a variation selector, skin tone,
// tag or combining mark, nor inside a flag's pair of regional indicators.
bool cutsBetweenCharacters(const QString& text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return true;
    if (text[at].isLowSurrogate())
        return false;
    const qsizetype beforeAt = text[at - 1].isLowSurrogate() && at >= 2 ? at - 2 : at - 1;
    const char32_t before = codePointAt(text, beforeAt);
    const char32_t after = codePointAt(text, at);
    constexpr char32_t joiner = 0x200D;
    if (before == joiner || after == joiner)
        return false;
    // Regional indicators pair up into flags, counted from the first.
    const auto regional = [](char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; };
    if (regional(before) && regional(after)) {
        int run = 0;
        for (qsizetype i = at - 2; i >= 0 && regional(codePointAt(text, i)); i -= 2)
            ++run;
        if (run % 2 == 1)
            return false;
    }
    const bool variation = after >= 0xFE00 && after <= 0xFE0F;
    const bool skinTone = after >= 0x1F3FB && after <= 0x1F3FF;
    const bool tag = after >= 0xE0020 && after <= 0xE007F;
    const QChar::Category category = QChar::category(after);
    const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
        category == QChar::Mark_Enclosing;
    return !variation && !skinTone && !tag && !mark;
}

} // namespace

QString FileManager::cutToBytes(const QString& text, qsizetype maxBytes)
{
    if (text.toUtf8().size() <= maxBytes)
        return text;
    // Qt's grapheme finder decides between characters of the basic plane
    // (Hangul syllables, Indic vowel signs...); beside a character outside
    // it (emoji, flags, musical symbols) the rules above decide, as Qt 6.4
    // splits some of those.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    qsizetype counted = 0;
    for (qsizetype at = 1; at <= text.size(); ++at) {
        if (at < text.size() && text[at].isLowSurrogate())
            continue;
        // Bytes of the whole code points up to here.
        bytes += QStringView(text).mid(counted, at - counted).toUtf8().size();
        counted = at;
        const bool outsideBasicPlane = text[at - 1].isLowSurrogate() || (at < text.size() && text[at].isHighSurrogate());
        graphemes.setPosition(at);
        if (!cutsBetweenCharacters(text, at) || (!outsideBasicPlane && !graphemes.isAtBoundary()))
            continue;
        if (bytes > maxBytes)
            break;
        kept = at;
    }
    return text.left(kept);
}

bool FileManager::readBytes(const QString& path, QByteArray* bytes, qint64 maxBytes, QString* error)
{
    QFile file(path);
    if (path.isEmpty() || QFileInfo(path).isDir())
        return fail(error, QStringLiteral("There is no file at “%1”.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("“%1” could not be opened: %2").arg(path, file.errorString()));
    if (maxBytes >= 0 && file.size() > maxBytes)
        return fail(error, QStringLiteral("“%1” is larger than %2 bytes.").arg(path).arg(maxBytes));
    // Read at most one byte past the limit: room for what the file says it
    // holds (and the byte that shows it grew), so a generous limit costs a
    // small file nothing; the chunks go through a buffer of their own, so
    // the bytes read never hold more room than the file needs. A file that
    // grew since (or a special file without a size) is still caught.
    QByteArray content;
    if (maxBytes < 0) {
        content = file.readAll();
    } else {
        content.reserve(qsizetype(std::min(file.size(), maxBytes) + 1));
        std::vector<char> buffer(size_t(std::min<qint64>(64 * 1024, maxBytes + 1)));
        while (content.size() <= maxBytes) {
            const qint64 want = std::min<qint64>(qint64(buffer.size()), maxBytes + 1 - content.size());
            const qint64 got = file.read(buffer.data(), want);
            if (got <= 0)
                break;
            content.append(buffer.data(), qsizetype(got));
        }
    }
    if (file.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("“%1” could not be read: %2").arg(path, file.errorString()));
    if (maxBytes >= 0 && content.size() > maxBytes)
        return fail(error, QStringLiteral("“%1” is larger than %2 bytes.").arg(path).arg(maxBytes));
    if (bytes)
        *bytes = std::move(content);
    return true;
}

bool FileManager::readText(const QString& path, QString* text, QString* error)
{
    QByteArray bytes;
    if (!readBytes(path, &bytes, -1, error))
        return false;
    // Stateless: a sequence cut off at the end counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return fail(error, QStringLiteral("“%1” is not valid UTF-8 text.").arg(path));
    if (text)
        *text = std::move(decoded);
    return true;
}

bool FileManager::writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("The file path is empty."));
    // QSaveFile writes into a temporary file in the target's folder and renames
    // it over the target only after every byte is written: the old file stays
    // intact on any failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("“%1” could not be written: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString cause = file.errorString();
        file.cancelWriting();
        return fail(error, QStringLiteral("“%1” could not be written: %2").arg(path, cause));
    }
    if (!file.commit())
        return fail(error, QStringLiteral("“%1” could not be written: %2").arg(path, file.errorString()));
    return true;
}

bool FileManager::writeText(const QString& path, const QString& text, QString* error)
{
    return writeBytes(path, text.toUtf8(), error);
}

} // namespace plat
