// Writes the groove lists, their MIDI files and the song styles:
//   grooves_generator <tables folder> <output folder>
#include "GrooveWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: grooves_generator <tables folder> <output folder>\n");
        return 2;
    }
    QString error;
    const auto files = grooves::GrooveWriter::allFiles(QString::fromLocal8Bit(argv[1]), &error);
    // An empty map with no error text still fails, so the tool never reports success after writing
    // nothing.
    if (!error.isEmpty() || files.empty()) {
        std::fprintf(stderr, "grooves_generator: %s\n", qPrintable(error));
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    // Files are written in the map's name order; the first failure stops the run and leaves the
    // files already written in place.
    for (const auto& [name, bytes] : files) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves an existing file as it was.
        QSaveFile file(out.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            std::fprintf(stderr, "grooves_generator: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    std::printf("wrote %d files\n", int(files.size()));
    return 0;
}
