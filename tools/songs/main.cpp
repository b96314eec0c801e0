// Writes the song resources of the program from the readable tables in this
// folder: songs_generator <tables folder> <output folder>; or one song book
// from a chord table: songs_generator --book <table> <book file>.
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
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
    if (argc != 3 && !book) {
        QTextStream(stderr) << "usage: songs_generator <tables folder> <output folder>\n"
                               "       songs_generator --book <table> <book file>\n";
        return 2;
    }
    // The map, the style maps and the pair catalogue come from the bundles;
    // dates are written in one locale so that the book is the same everywhere.
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    QLocale::setDefault(QLocale::c());
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QString error;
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
