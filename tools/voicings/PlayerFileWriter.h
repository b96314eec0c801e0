#pragma once
#include "PairTones.h"
#include "PlayerTable.h"

#include <QString>
#include <vector>

namespace voicings {

// The text of one player file: the profile, then for every pair of the
// catalogue, in catalogue order, its four voicing lists (one pair a line).
QString playerFile(const PlayerEntry& player, const std::vector<PairTones>& pairs);

} // namespace voicings
