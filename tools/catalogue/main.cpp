// Writes the framework's structure resources from the readable tables beside
// this program:
//     catalogue_generator <tables folder> <output folder>
// writes "mcircleall.xml" (the structures file) and "cucamonga.xml" (the
// degree notes and chord-scale pairs) into the output folder, and prints every
// problem found in the tables (exit status 1 when there is one).
#include "CatalogueBuilder.h"
#include "ChordScaleList.h"
#include "StructureVocabulary.h"
#include "VocabularyTables.h"

#include "Chordwell/structures/QRVStructures.h"
#include "Platform/foundation/Console.h"
#include "tools/GeneratorStart.h"

#include <QDir>

int main(int argc, char** argv)
{
    generator::GeneratorStart start(argc, argv, "catalogue_generator");
    if (!start.hasFolders())
        return 2;
    QTextStream& err = start.err;
    const catalogue::VocabularyTables tables = catalogue::VocabularyTables::read(start.tablesFolder);
    QStringList problems = tables.errors;
    const catalogue::StructureVocabulary vocabulary = catalogue::StructureVocabulary::build(tables, problems);
    const auto pairs = catalogue::ChordScaleList::build(tables, vocabulary, problems);
    problems << catalogue::registerProblems(tables, vocabulary);
    for (const QString& problem : problems)
        err << problem << "\n";
    if (!problems.isEmpty())
        return 1;

    // The framework's console notes (every pair's triads as they are encoded)
    // are not the generator's output.
    plat::Console::setSink([](const QString&) {});
    QRVStructures structures;
    catalogue::CatalogueBuilder::load(structures, vocabulary);
    const QString structuresText = catalogue::CatalogueBuilder::structuresFile(structures);
    const QString pairsText = catalogue::CatalogueBuilder::pairCatalogueFile(structures, pairs);

    QDir().mkpath(start.outputFolder);
    for (const auto& [name, text] : {std::pair{QStringLiteral("mcircleall.xml"), structuresText},
                                     std::pair{QStringLiteral("cucamonga.xml"), pairsText}}) {
        const QString path = QDir(start.outputFolder).filePath(name);
        if (!generator::writeText(path, text)) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
