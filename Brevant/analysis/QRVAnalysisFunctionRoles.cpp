#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"

#include "Brevant/analysis/QRVReharmTables.h"

namespace QRVAnalysisFunctionRoles {

const std::vector<Role>& all()
{
    // The register is written into the program with the reharmonisation's
    // tables (tools/map/generate_reharm_tables.py), so both read one list.
    static const std::vector<Role> roles = [] {
        std::vector<Role> list;
        for (const auto& [role, id] : QRVReharmTables::roles())
            list.push_back({QString::fromUtf8(role), id});
        return list;
    }();
    return roles;
}

} // namespace QRVAnalysisFunctionRoles
