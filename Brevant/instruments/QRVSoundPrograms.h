#pragma once
#include <QtGlobal>
#include <map>
#include <vector>

// The sound choices of the piano, the bass and the drums (the segments of a
// sound control) and the sound-font programs of their sound sets, both ways.
// A program missing from an inverse table has no choice.
struct QRVSoundPrograms {
    static const std::vector<qint64>& pianoSoundPrograms();
    static const std::vector<qint64>& bassSoundPrograms();
    static const std::vector<qint64>& drumsSoundPrograms();
    static const std::map<qint64, qint64>& pianoSoundIndexByProgram();
    static const std::map<qint64, qint64>& bassSoundIndexByProgram();
    static const std::map<qint64, qint64>& drumsSoundIndexByProgram();

    // The choice of a program, -1 when it has none.
    static qint64 indexOf(const std::map<qint64, qint64>& byProgram, qint64 program);
    // The program of a choice, -1 outside the list.
    static qint64 programAt(const std::vector<qint64>& programs, qint64 index);
};
