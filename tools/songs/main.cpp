// Writes the song resources of the program from the readable tables in this
// folder: songs_generator <tables folder> <output folder>; or one song book
// from a chord table: songs_generator --book <table> <book file>; or the
// LilyPond file of one song of a chord table:
// songs_generator --lilypond <table> <song id> <file>.
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "LilyPondWriter.h"
#include "SongBookWriter.h"
#include "SongsGenerator.h"
#include "TableText.h"

#include <QLocale>

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const bool book = argc == 4 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--book");
    const bool lilypond = argc == 5 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--lilypond");
    if (argc != 3 && !book && !lilypond) {
        QTextStream(stderr) << "usage: songs_generator <tables folder> <output folder>\n"
                               "       songs_generator --book <table> <book file>\n"
                               "       songs_generator --lilypond <table> <song id> <file>\n";
        return 2;
    }
    // The map, the style maps and the pair catalogue come from the bundles;
    // dates are written in one locale so that the book is the same everywhere.
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    QLocale::setDefault(QLocale::c());
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QString error;
    if (lilypond) {
        bool ok = false;
        const QString table = TableText::readFile(QString::fromLocal8Bit(argv[2]), &ok);
        const QString text = ok ? LilyPondWriter::write(table, QString::fromLocal8Bit(argv[3]), &error) : QString();
        QSaveFile file(QString::fromLocal8Bit(argv[4]));
        if (text.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
            QTextStream(stderr) << (ok ? error : QStringLiteral("cannot read the table")) << "\n";
            return 1;
        }
        return 0;
    }
    if (book) {
        bool ok = false;
        const QString table = TableText::readFile(QString::fromLocal8Bit(argv[2]), &ok);
        const QString text = ok ? SongBookWriter::write(table, &error) : QString();
        QSaveFile file(QString::fromLocal8Bit(argv[3]));
        if (text.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
            QTextStream(stderr) << (ok ? error : QStringLiteral("cannot read the table")) << "\n";
            return 1;
        }
        return 0;
    }
    if (!SongsGenerator::writeAll(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &error)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    return 0;
}
