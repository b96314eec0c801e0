#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"

namespace QRVAnalysisFunctionRoles {

const std::vector<Role>& all()
{
    static const std::vector<Role> roles{
        {QStringLiteral("major-tonic"), majorTonic},
        {QStringLiteral("minor-tonic"), minorTonic},
        {QStringLiteral("minor-tonic"), minorTonicMelodic},
        {QStringLiteral("major-dominant"), majorDominant},
        {QStringLiteral("minor-dominant"), minorDominant},
        {QStringLiteral("submediant"), submediant},
        {QStringLiteral("mediant"), mediant},
        {QStringLiteral("subdominant"), subdominant},
        {QStringLiteral("dominant-of-IV"), dominantOfIV},
        {QStringLiteral("dominant-of-V"), dominantOfV},
        {QStringLiteral("two-of-V"), twoOfV},
        {QStringLiteral("two-of-ii"), twoOfII},
    };
    return roles;
}

} // namespace QRVAnalysisFunctionRoles
