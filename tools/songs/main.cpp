// Writes the song resources of the program from the readable tables in this
// folder: songs_generator <tables folder> <output folder>.
#include "SongsGenerator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: songs_generator <tables folder> <output folder>\n";
        return 2;
    }
    QString error;
    if (!SongsGenerator::writeAll(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &error)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    return 0;
}
