// Writes the guitar chord catalogue from its readable table:
//   guitar_generator <tables folder> <output folder>
#include "GuitarShapeTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: guitar_generator <tables folder> <output folder>\n");
        return 2;
    }
    // The table is always guitarshapes.tsv inside the folder given as the first argument.
    QFile table(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("guitarshapes.tsv")));
    if (!table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "guitar_generator: cannot read %s\n", qPrintable(table.fileName()));
        return 1;
    }
    QString error;
    // readTable returns an empty list on any problem and sets the error with the faulty line, so
    // the emptiness test alone catches every failure.
    const auto shapes = guitarshapes::readTable(QString::fromUtf8(table.readAll()), &error);
    if (shapes.empty()) {
        std::fprintf(stderr, "guitar_generator: guitarshapes.tsv %s\n", qPrintable(error));
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    // mkpath(".") creates the output folder and its parents when missing, and succeeds when the
    // folder already exists.
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    // The catalogue is replaced only when the whole write commits, so a failure keeps the previous
    // file.
    QSaveFile file(out.filePath(QStringLiteral("guitarChords.xml")));
    const QByteArray bytes = guitarshapes::resourceXML(shapes);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "guitar_generator: cannot write guitarChords.xml\n");
        return 1;
    }
    std::printf("wrote %d shapes\n", int(shapes.size()));
    return 0;
}
