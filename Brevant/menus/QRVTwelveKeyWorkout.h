#pragma once
#include <QString>
#include <QtGlobal>

#include <array>

class QRVProgression;

// Turns a song into a twelve-key practice song: its first n + 1 bars (the
// block) played in twelve keys one after another, in the order of a
// modulation pattern (0 perfect fourths up, 1 half steps up, 2 half steps
// down, 3 major thirds, 4 minor thirds). Works on the song model; the lead
// sheet shows the result after its reload.
class QRVTwelveKeyWorkout {
public:
    // The degree indexes of the keys of blocks 0 to 11 for a pattern (any
    // other value: perfect fourths).
    static const std::array<int, 12>& degreesIndexes(qint64 pattern);

    // Rebuilds the song: bars 0 to lastPatternBar kept, the rest removed, the
    // block's chords copied into eleven more blocks in the pattern's keys
    // (the copy on the block's first chord position marked as a
    // modulation), every form mark cleared, a section end after each block
    // when drumHits, a final barline on the last bar, a system break after
    // every block of three or more bars (else every fourth bar). A chord that
    // runs past the block is cut at its end. False, and the song unchanged,
    // when the song has fewer bars than the block.
    static bool buildTwelveKeyWorkout(QRVProgression& song, qint64 lastPatternBar, qint64 pattern, bool drumHits);

    // The message shown when the song is too short for the block.
    static QString tooShortMessage(qint64 barsNeeded, qint64 barsInSong);
};
