// Writes the chord-symbol dictionary and the typed spellings:
//     chordsymbols_generator <tables folder> <output folder>
#include "ChordSymbolsWriter.h"

#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Platform/foundation/FileManager.h"
#include "tools/GeneratorStart.h"

#include <QDir>

int main(int argc, char** argv)
{
    // GeneratorStart supplies the tables and output folders; if either is missing the run ends
    // with exit code 2, while table or write problems below end it with 1.
    generator::GeneratorStart start(argc, argv, "chordsymbols_generator");
    if (!start.hasFolders())
        return 2;
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    const ChordSymbolsWriter::Tables tables = ChordSymbolsWriter::readTables(start.tablesFolder);
    // Reading errors come first and the dictionary's problems are appended, so all of them are
    // printed together before anything is written, and any one stops the run.
    QStringList problems = tables.errors;
    const QString dictionary = ChordSymbolsWriter::dictionaryText(tables, &problems);
    for (const QString& problem : problems)
        start.err << problem << "\n";
    if (!problems.isEmpty())
        return 1;
    QDir().mkpath(start.outputFolder);
    // Both texts are built before writing, and a failed write returns at once, so chordSymbols.xml
    // can be left written without chordSpellings.txt.
    for (const auto& [name, text] :
         {std::pair{QStringLiteral("chordSymbols.xml"), dictionary},
          std::pair{QStringLiteral("chordSpellings.txt"), ChordSymbolsWriter::spellingsText(tables)}}) {
        const QString path = QDir(start.outputFolder).filePath(name);
        if (!plat::FileManager::writeText(path, text)) {
            start.err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
