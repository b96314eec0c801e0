#pragma once
#include <QtGlobal>

#include <map>
#include <utility>
#include <vector>

// The reharmonisation's substitution tables in the map's function ids, written
// from the role register (tools/map/function-roles.tsv, reharm-tables.tsv) by
// tools/map/generate_reharm_tables.py. Each table is a string of rows
// "original,substitute" separated by ":", originals sharing a substitute
// joined by "-".
namespace QRVReharmTables {

extern const char* const subvArray;
extern const char* const interpolationIIArray;
extern const char* const interpolationSus4Array;
extern const char* const interpolationMinorSus4Array;
extern const char* const secondaryVNormalArray;
extern const char* const secondaryVIIDimNormalArray;
extern const char* const modalInterchangeArray;

// The diminished sevenths that must resolve (the secondary ones and the
// leading-tone seventh of the tonic).
const std::vector<qint64>& leadingFunctions();
// Function of a following chord -> the leading function allowed before it.
const std::map<qint64, qint64>& resolutions();
// Every (role, map function) of the register, in register order.
const std::vector<std::pair<const char*, qint64>>& roles();

} // namespace QRVReharmTables
