// Writes the song resources of the program from the readable tables in this
// folder: songs_generator <tables folder> <output folder>.
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "SongsGenerator.h"

#include <QLocale>

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: songs_generator <tables folder> <output folder>\n";
        return 2;
    }
    // The map, the style maps and the pair catalogue come from the bundles;
    // dates are written in one locale so that the book is the same everywhere.
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    QLocale::setDefault(QLocale::c());
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QString error;
    if (!SongsGenerator::writeAll(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &error)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    return 0;
}
