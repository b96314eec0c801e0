// Writes the framework's structure resources from the readable tables beside
// this program:
//     catalogue_generator <tables folder> <output folder>
// writes "mcircleall.xml" (the structures file) into the output folder and
// prints every problem found in the tables (exit status 1 when there is one).
#include "ChordScaleList.h"
#include "StructureVocabulary.h"
#include "VocabularyTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: catalogue_generator <tables folder> <output folder>\n";
        return 2;
    }
    const catalogue::VocabularyTables tables = catalogue::VocabularyTables::read(args[1]);
    QStringList problems = tables.errors;
    const catalogue::StructureVocabulary vocabulary = catalogue::StructureVocabulary::build(tables, problems);
    catalogue::ChordScaleList::build(tables, vocabulary, problems);
    problems << catalogue::registerProblems(tables, vocabulary);
    for (const QString& problem : problems)
        err << problem << "\n";
    if (!problems.isEmpty())
        return 1;

    QDir().mkpath(args[2]);
    const QString path = QDir(args[2]).filePath(QStringLiteral("mcircleall.xml"));
    if (!writeFile(path, vocabulary.structuresXML())) {
        err << "cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
