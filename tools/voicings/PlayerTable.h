#pragma once
#include "StyleRules.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace voicings {

// One line of the players table: the file name, the profile texts and the
// player's rules.
struct PlayerEntry {
    QString filename;
    QString name;
    QString description;
    bool parallelFifths = false;
    PlayerRules rules;
};

// Reads "players.tsv"; every problem found is added to `problems`.
std::vector<PlayerEntry> readPlayers(const QString& path, QStringList& problems);

} // namespace voicings
