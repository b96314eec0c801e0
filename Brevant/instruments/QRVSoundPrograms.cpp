/*
 * Fixed tables for the piano, bass and drums sound choices: for each instrument a list gives the
 * program at each choice index, and a map gives the index of a program. indexOf and programAt
 * answer -1 for a program or index that is not in the table.
 */
#include "Brevant/instruments/QRVSoundPrograms.h"

const std::vector<qint64>& QRVSoundPrograms::pianoSoundPrograms()
{
    static const std::vector<qint64> programs{1, 2, 3, 4};
    return programs;
}

const std::vector<qint64>& QRVSoundPrograms::bassSoundPrograms()
{
    static const std::vector<qint64> programs{0, 2};
    return programs;
}

const std::vector<qint64>& QRVSoundPrograms::drumsSoundPrograms()
{
    static const std::vector<qint64> programs{2, 1};
    return programs;
}

const std::map<qint64, qint64>& QRVSoundPrograms::pianoSoundIndexByProgram()
{
    // The inverse of pianoSoundPrograms: program 3 sits at index 2.
    static const std::map<qint64, qint64> indexes{{1, 0}, {2, 1}, {3, 2}, {4, 3}};
    return indexes;
}

const std::map<qint64, qint64>& QRVSoundPrograms::bassSoundIndexByProgram()
{
    static const std::map<qint64, qint64> indexes{{0, 0}, {2, 1}};
    return indexes;
}

// Not a strict inverse of the drums list: programs 2 and 4 both map to index 0, but index 0 maps
// back to program 2 only.
const std::map<qint64, qint64>& QRVSoundPrograms::drumsSoundIndexByProgram()
{
    // The brush kit (4) counts as the kit choice.
    static const std::map<qint64, qint64> indexes{{1, 1}, {2, 0}, {4, 0}};
    return indexes;
}

qint64 QRVSoundPrograms::indexOf(const std::map<qint64, qint64>& byProgram, qint64 program)
{
    const auto found = byProgram.find(program);
    return found == byProgram.end() ? -1 : found->second;
}

qint64 QRVSoundPrograms::programAt(const std::vector<qint64>& programs, qint64 index)
{
    // Any index outside the list, negative ones included, gives -1, e.g. index 2 of the bass list
    // {0, 2}.
    return index >= 0 && index < qint64(programs.size()) ? programs[size_t(index)] : -1;
}
