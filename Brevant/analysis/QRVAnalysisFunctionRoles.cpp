/*
 * Names which map-function ids are diatonic in a major or a minor key, and reads the (role, id)
 * register out of the reharmonisation tables. Every list is a function-local static built on first
 * use and handed out by reference, so all callers read one copy, and isDiatonic only scans one of
 * the two ten-entry lists.
 */
#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"

#include "Brevant/analysis/QRVReharmTables.h"

#include <algorithm>

namespace QRVAnalysisFunctionRoles {

const std::vector<DiatonicFunction>& diatonicInMajor()
{
    static const std::vector<DiatonicFunction> list{{0, "I"},    {1, "ii"},  {2, "IV"}, {3, "V"},  {4, "vii"},
                                                    {12, "iii"}, {13, "vi"}, {40, "I"}, {42, "V"}, {43, "IV"}};
    return list;
}

const std::vector<DiatonicFunction>& diatonicInMinor()
{
    static const std::vector<DiatonicFunction> list{{5, "i"},     {6, "ii"},    {7, "iv"}, {8, "V"},  {9, "bVI"},
                                                    {10, "bVII"}, {11, "bIII"}, {14, "v"}, {42, "V"}, {71, "i"}};
    return list;
}

bool isDiatonic(qint64 id, bool minor)
{
    const auto& list = minor ? diatonicInMinor() : diatonicInMajor();
    return std::any_of(list.begin(), list.end(), [id](const DiatonicFunction& f) { return f.id == id; });
}

const std::vector<Role>& all()
{
    // The register is written into the program with the reharmonisation's
    // tables (tools/map/generate_reharm_tables.py), so both read one list.
    static const std::vector<Role> roles = [] {
        std::vector<Role> list;
        // Keeps the tables' order and converts each role name from UTF-8.
        for (const auto& [role, id] : QRVReharmTables::roles())
            list.push_back({QString::fromUtf8(role), id});
        return list;
    }();
    return roles;
}

} // namespace QRVAnalysisFunctionRoles
