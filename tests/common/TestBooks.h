#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace testenv {

// Writes a song book of `songs` small songs (one bar, one chord each) whose
// ids are `idPrefix` followed by the song's number, padded to 20 characters;
// false when the file cannot be written.
bool writeSongBook(const QString& path, qint64 songs, const QString& idPrefix = QStringLiteral("Bk"));

// The text of the song with that id in the song book at `bookPath`, as a
// song file of its own ("<p>" to "</p>" and a line end); empty when the book
// cannot be read or holds no such song.
QByteArray songFromBook(const QString& bookPath, const QString& id);

// The id writeSongBook gives the song at `index` (from 0).
QString songBookID(const QString& idPrefix, qint64 index);

} // namespace testenv
