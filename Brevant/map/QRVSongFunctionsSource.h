#pragma once
#include <QtGlobal>

#include <optional>
#include <vector>

// What the cadence arrows read of the song on screen: the map functions its
// chords play once through (no repeats, so the end does not lead back into the
// start), in played order, as the functions' original ids. The song manager,
// above the map, answers it and hands itself to the cadences.
class QRVSongFunctionsSource {
public:
    virtual ~QRVSongFunctionsSource() = default;
    // Absent without a current song; empty when the song has no chords to walk
    // or its form cannot be played.
    virtual std::optional<std::vector<qint64>> playedFunctionIDs() = 0;
};
