#pragma once
#include <QString>

// The short profile of one voicing player: its file, the texts the players
// menu shows, the parallel-fifths flag, piano or guitar, and the note range
// the player prefers.
struct QRVVoicingPlayerProfile {
    QString filename;
    QString name;
    QString descripcion;
    bool isParallelFifthsEnabled = false;
    bool isGuitar = false;
    qint64 maxMidi = 84;
    qint64 minMidi = 46;
};
