// The start of a resource generator called as
//     <program> <tables folder> <output folder>
// Its output must not depend on anyone's stored settings: while it runs the
// framework reads its settings from a storage root of its own, empty.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace generator {

// An empty storage root, the program's for as long as this lives.
class OwnStorage {
public:
    OwnStorage() { qputenv("BREVANT_HOME", folder.path().toUtf8()); }

private:
    QTemporaryDir folder;
};

class GeneratorStart : private OwnStorage {
public:
    // `program` names the generator in the usage line printed when the two
    // folders are not given.
    GeneratorStart(int& argc, char** argv, const char* program)
        : application(argc, argv)
    {
        const QStringList args = QCoreApplication::arguments();
        folders = args.size() == 3;
        if (folders) {
            tablesFolder = args[1];
            outputFolder = args[2];
        } else {
            err << "usage: " << program << " <tables folder> <output folder>\n";
        }
    }
    // False when the folders were not given (exit status 2).
    bool hasFolders() const { return folders; }

    QString tablesFolder;
    QString outputFolder;
    QTextStream err{stderr};

private:
    QCoreApplication application;
    bool folders = false;
};

// Writes `text` as UTF-8 into the file at `path`, replacing it.
inline bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

} // namespace generator
