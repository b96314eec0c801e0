#pragma once
#include "Brevant/playback/QRVVoicingPlayerProfile.h"

#include <vector>

// The profiles of one map style's players, in the order of its player list.
struct QRVMapPlayersProfiles {
    std::vector<QRVVoicingPlayerProfile> playerProfiles;
};
