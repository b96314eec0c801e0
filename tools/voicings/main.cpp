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

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    // The output must not depend on anyone's stored settings.
    QTemporaryDir storage;
    qputenv("BREVANT_HOME", storage.path().toUtf8());
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: voicings_generator <tables folder> <output folder>\n";
        return 2;
    }
    QStringList problems;
    const auto players = voicings::readPlayers(QDir(args[1]).filePath(QStringLiteral("players.tsv")), problems);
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

    QDir().mkpath(args[2]);
    for (const auto& player : players) {
        QFile file(QDir(args[2]).filePath(player.filename + QStringLiteral(".xml")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(voicings::playerFile(player, pairs).toUtf8()) < 0) {
            err << "cannot write " << file.fileName() << "\n";
            return 1;
        }
    }
    return 0;
}
