// Writes the voicing-player files of the application from the players table
// beside this program and the framework's pair catalogue:
//     voicings_generator <tables folder> <output folder>
// writes one "<player>.xml" per line of "players.tsv" into the output folder
// and prints every problem found in the table (exit status 1 when there is one).
#include "PairTones.h"
#include "PlayerFileWriter.h"
#include "PlayerTable.h"

#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/Console.h"
#include "tools/GeneratorStart.h"

#include <QDir>

int main(int argc, char** argv)
{
    generator::GeneratorStart start(argc, argv, "voicings_generator");
    if (!start.hasFolders())
        return 2;
    QTextStream& err = start.err;
    QStringList problems;
    const auto players =
        voicings::readPlayers(QDir(start.tablesFolder).filePath(QStringLiteral("players.tsv")), problems);
    for (const QString& problem : problems)
        err << problem << "\n";
    if (!problems.isEmpty() || players.empty())
        return 1;

    plat::Console::setSink([](const QString&) {});
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    std::vector<voicings::PairTones> pairs;
    for (const auto& pair : QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs)
        pairs.push_back(voicings::PairTones::of(pair));
    if (pairs.empty()) {
        err << "the pair catalogue is empty\n";
        return 1;
    }

    QDir().mkpath(start.outputFolder);
    for (const auto& player : players) {
        const QString path = QDir(start.outputFolder).filePath(player.filename + QStringLiteral(".xml"));
        if (!generator::writeText(path, voicings::playerFile(player, pairs))) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
