/*
 * Provides bit operations on twelve-bit pitch-class sets, their circle-of-fifths views (node lists
 * and interval vectors), and conversion between degree text and sets. The vocabulary builds its
 * families and systematic names from these.
 */
#include "PitchClassSet.h"

#include <QHash>
#include <QStringList>

#include <bit>

namespace catalogue {

int noteCount(PitchClassSet set)
{
    return std::popcount(static_cast<unsigned>(set));
}

bool contains(PitchClassSet set, int semitone)
{
    // Any integer is first reduced into 0..11, so -5 tests bit 7.
    return (set >> (((semitone % 12) + 12) % 12)) & 1;
}

PitchClassSet rerooted(PitchClassSet set, int semitone)
{
    PitchClassSet result = 0;
    for (int k = 0; k < 12; ++k)
        if (contains(set, k))
            result |= static_cast<PitchClassSet>(1u << (((k - semitone) % 12 + 12) % 12));
    return result;
}

std::vector<int> nodes(PitchClassSet set)
{
    std::vector<int> result;
    for (int node = 0; node < 12; ++node)
        if (contains(set, semitoneOfNode(node)))
            result.push_back(node);
    return result;
}

std::vector<int> intervalVector(PitchClassSet set)
{
    const std::vector<int> members = nodes(set);
    std::vector<int> steps;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The last member steps to 12, the root one turn later; the major triad has nodes 0, 1, 4
        // and so steps 1,3,8.
        const int next = i + 1 < members.size() ? members[i + 1] : 12;
        steps.push_back(next - members[i]);
    }
    return steps;
}

QString vectorText(const std::vector<int>& vector)
{
    QStringList items;
    for (int step : vector)
        items << QString::number(step);
    return items.join(QLatin1Char(','));
}

std::optional<PitchClassSet> setFromDegrees(const QString& degrees)
{
    // Enharmonic spellings share a bit (#2 and b3 are both 3), so repeated or aliased tokens just
    // set the same bit again.
    static const QHash<QString, int> semitones = {
        {"1", 0}, {"b2", 1}, {"2", 2},  {"#2", 3}, {"b3", 3},  {"3", 4},   {"b4", 4},  {"4", 5},  {"#4", 6}, {"b5", 6},
        {"5", 7}, {"#5", 8}, {"b6", 8}, {"6", 9},  {"bb7", 9}, {"#6", 10}, {"b7", 10}, {"7", 11}, {"bb3", 2}};
    PitchClassSet set = 0;
    const QStringList tokens = degrees.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& token : tokens) {
        const auto it = semitones.constFind(token);
        if (it == semitones.cend())
            return std::nullopt;
        set |= static_cast<PitchClassSet>(1u << it.value());
    }
    // A text without "1", including an empty one, gives no set, so every set read from degrees
    // holds its root.
    if (!contains(set, 0))
        return std::nullopt;
    return set;
}

QString plainDegrees(PitchClassSet set)
{
    // There is one fixed spelling per semitone, so "#4" read by setFromDegrees comes back as "b5".
    static const char* const names[12] = {"1", "b2", "2", "b3", "3", "4", "b5", "5", "b6", "6", "b7", "7"};
    QStringList result;
    for (int k = 0; k < 12; ++k)
        if (contains(set, k))
            result << QLatin1String(names[k]);
    return result.join(QLatin1Char(' '));
}

} // namespace catalogue
