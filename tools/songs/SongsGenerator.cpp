/*
 * Turns the tables folder into the two song resources in a fixed order: formlayouts.tsv becomes
 * formlayouts.xml, then preloaded.txt becomes preloaded.xml. The run stops at the first failure
 * and leaves the reason in error, so a bad layout table means the book is never written. Each file
 * goes through QSaveFile, so a failed write leaves any earlier file at that path as it was.
 */
#include "SongsGenerator.h"

#include "FormLayoutsWriter.h"
#include "SongBookWriter.h"
#include "TableText.h"

#include <QDir>
#include <QSaveFile>

namespace SongsGenerator {

namespace {
bool writeFile(const QString& path, const QString& text, QString* error)
{
    QSaveFile file(path);
    // The open, the write and the commit must all succeed, and the target file is replaced only at
    // the commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}
} // namespace

bool writeAll(const QString& tablesFolder, const QString& outputFolder, QString* error)
{
    QDir().mkpath(outputFolder);
    bool ok = false;
    const QString layouts = TableText::readFile(QDir(tablesFolder).filePath(QStringLiteral("formlayouts.tsv")), &ok);
    if (!ok) {
        *error = QStringLiteral("cannot read formlayouts.tsv");
        return false;
    }
    // An empty text is taken as failure, and error keeps whatever reason the writer set.
    const QString layoutsXML = FormLayoutsWriter::write(layouts, error);
    if (layoutsXML.isEmpty() ||
        !writeFile(QDir(outputFolder).filePath(QStringLiteral("formlayouts.xml")), layoutsXML, error))
        return false;
    const QString songs = TableText::readFile(QDir(tablesFolder).filePath(QStringLiteral("preloaded.txt")), &ok);
    if (!ok) {
        *error = QStringLiteral("cannot read preloaded.txt");
        return false;
    }
    const QString bookXML = SongBookWriter::write(songs, error);
    return !bookXML.isEmpty() &&
        writeFile(QDir(outputFolder).filePath(QStringLiteral("preloaded.xml")), bookXML, error);
}

} // namespace SongsGenerator
