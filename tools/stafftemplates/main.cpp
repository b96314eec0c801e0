// Writes the built-in staff layout templates from their readable table:
//   stafftemplates_generator <tables folder> <output folder>
#include "StaffTemplateTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exit code 2 means a usage error; exit code 1 means any read, check or write failure.
    if (argc != 3) {
        std::fprintf(stderr, "usage: stafftemplates_generator <tables folder> <output folder>\n");
        return 2;
    }
    QFile table(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("stafftemplates.tsv")));
    if (!table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "stafftemplates_generator: cannot read %s\n", qPrintable(table.fileName()));
        return 1;
    }
    QString error;
    // The table is decoded as UTF-8. An empty result means readTable failed, and error then holds
    // the line and the reason.
    const auto rows = stafftemplates::readTable(QString::fromUtf8(table.readAll()), &error);
    if (rows.empty()) {
        std::fprintf(stderr, "stafftemplates_generator: stafftemplates.tsv %s\n", qPrintable(error));
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    // mkpath(".") creates the output folder together with any missing parents; if that fails, the
    // program exits with 1 and prints no message.
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    QSaveFile file(out.filePath(QStringLiteral("stafftemplates.xml")));
    const QByteArray bytes = stafftemplates::resourceXML(rows);
    // A short write counts as failure, and any earlier stafftemplates.xml is replaced only when
    // commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "stafftemplates_generator: cannot write stafftemplates.xml\n");
        return 1;
    }
    std::printf("wrote %d templates\n", int(rows.size()));
    return 0;
}
