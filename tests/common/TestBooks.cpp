/*
 * Writes and reads song-book files. writeSongBook writes a header, then one <p> record per song
 * with an id from songBookID, then a footer. songFromBook finds a song by scanning the raw bytes
 * for its header.
 */
#include "common/TestBooks.h"

#include <QFile>

namespace testenv {

QString songBookID(const QString& idPrefix, qint64 index)
{
    // The number is zero-padded to fill 20 characters: prefix "Bk" and index 7 give "Bk" followed
    // by seventeen zeros and 7.
    return idPrefix + QStringLiteral("%1").arg(index, int(20 - idPrefix.size()), 10, QLatin1Char('0'));
}

QByteArray songFromBook(const QString& bookPath, const QString& id)
{
    QFile file(bookPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray book = file.readAll();
    // The trailing comma keeps an id such as "Bk1" from matching "Bk10".
    const qsizetype at = book.indexOf("<h>" + id.toUtf8() + ",");
    if (at < 0)
        return {};
    // The record runs from the nearest <p> before the header through the first </p> after it, and
    // the +4 keeps that tag.
    const qsizetype start = book.lastIndexOf("<p>", at);
    const qsizetype end = book.indexOf("</p>", at);
    if (start < 0 || end < 0)
        return {};
    return book.mid(start, end + 4 - start) + "\n";
}

bool writeSongBook(const QString& path, qint64 songs, const QString& idPrefix)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("<ps>\n<ver>1</ver>\n");
    QByteArray chunk;
    for (qint64 i = 0; i < songs; ++i) {
        // Short fields: 186,816 songs stay under the 32 MiB reader limit.
        chunk += "<p><h>" + songBookID(idPrefix, i).toUtf8() + ",4,mapa2,C,S" + QByteArray::number(i) +
            ",3,0,120,0,0,0,0,0,,blues,0,0,,,0,0,</h><f><b>0,0,0,0,0,0,0,0,0,0,0,0,0</b></f>"
            "<c><w>0,1,77,-1,,,2,0,0,3840,0,0,0</w></c></p>\n";
        // Flushing about every MiB keeps memory bounded for large books.
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    file.write("</ps>\n");
    return file.error() == QFile::NoError;
}

} // namespace testenv
