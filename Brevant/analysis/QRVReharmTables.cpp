// Written by tools/map/generate_reharm_tables.py from tools/map/reharm-tables.tsv and
// tools/map/function-roles.tsv; do not edit (the test reharm_tables_are_current compares).
// clang-format off
#include "Brevant/analysis/QRVReharmTables.h"

namespace QRVReharmTables {

const char* const subvArray = "23,47:29,47:19,44:25,18:3,15:8,15:21,46:27,48";
const char* const interpolationIIArray = "23,24:19,20:25,26:3,1:8,6:21,22:27,28:31,55:30,54:47,76:18,75:15,45:32,53";
const char* const interpolationSus4Array = "3,67";
const char* const interpolationMinorSus4Array = "8,67";
const char* const secondaryVNormalArray = "2,23:7,29:1,19:10,32:3,25:12,21:13,27:11,31:9,30";
const char* const secondaryVIIDimNormalArray = "2,61:7,61:1,57:3,56:8,56:12,60:13,58";
const char* const modalInterchangeArray = "23,29:7,10:3,8";

const std::vector<qint64>& leadingFunctions()
{
    static const std::vector<qint64> ids{59, 57, 60, 61, 56, 58};
    return ids;
}

const std::map<qint64, qint64>& resolutions()
{
    static const std::map<qint64, qint64> following{
        {0, 59},
        {5, 59},
        {71, 59},
        {1, 57},
        {6, 57},
        {12, 60},
        {2, 61},
        {7, 61},
        {3, 56},
        {8, 56},
        {13, 58},
    };
    return following;
}

const std::vector<std::pair<const char*, qint64>>& roles()
{
    static const std::vector<std::pair<const char*, qint64>> register_{
        {"major-tonic", 0},
        {"blues-tonic", 33},
        {"minor-tonic", 5},
        {"minor-tonic", 71},
        {"major-dominant", 3},
        {"minor-dominant", 8},
        {"submediant", 13},
        {"mediant", 12},
        {"subdominant", 2},
        {"dominant-of-IV", 23},
        {"dominant-of-V", 25},
        {"two-of-V", 26},
        {"two-of-ii", 20},
        {"supertonic", 1},
        {"dominant-sus4", 67},
        {"tritone-substitute", 15},
        {"minor-key-supertonic", 6},
        {"minor-key-subdominant", 7},
        {"minor-key-mediant", 11},
        {"minor-key-submediant", 9},
        {"minor-key-subtonic", 10},
        {"leading-diminished", 59},
        {"V7/iv", 29},
        {"V7/ii", 19},
        {"V7/bVII", 32},
        {"V7/iii", 21},
        {"V7/vi", 27},
        {"V7/bIII", 31},
        {"V7/bVI", 30},
        {"vii°7/IV", 61},
        {"vii°7/ii", 57},
        {"vii°7/V", 56},
        {"vii°7/iii", 60},
        {"vii°7/vi", 58},
        {"ii/IV", 24},
        {"iiø/V-minor", 72},
        {"ii/iii", 22},
        {"ii/vi", 28},
        {"ii/bIII", 55},
        {"ii/bVI", 54},
        {"ii/bVII", 53},
        {"ii/subV7", 45},
        {"ii/subV7/V", 75},
        {"ii/subV7/IV", 76},
        {"subV7/IV", 47},
        {"subV7/ii", 44},
        {"subV7/V", 18},
        {"subV7/iii", 46},
        {"subV7/vi", 48},
    };
    return register_;
}

} // namespace QRVReharmTables
