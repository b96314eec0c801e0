#pragma once
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace catalogue {

// A set of pitch classes measured in semitones above a root: bit k stands for
// the note k semitones above it. Every structure of the catalogue holds its
// root, so bit 0 is always set.
using PitchClassSet = std::uint16_t;

// The circle of fifths: node k lies 7 * k semitones (mod 12) above the root,
// and since 7 * 7 = 49 = 1 (mod 12) the same formula maps semitones to nodes.
inline int semitoneOfNode(int node)
{
    return (7 * node) % 12;
}
inline int nodeOfSemitone(int semitone)
{
    return (7 * semitone) % 12;
}

int noteCount(PitchClassSet set);
bool contains(PitchClassSet set, int semitone);
// The set seen from another of its members (that member becomes the root).
PitchClassSet rerooted(PitchClassSet set, int semitone);
// The members' nodes, ascending (node 0, the root, first).
std::vector<int> nodes(PitchClassSet set);
// The interval vector: for each member going up the circle of fifths from the
// root, the number of nodes to the next member; the last step returns to the
// root, so the steps add up to 12.
std::vector<int> intervalVector(PitchClassSet set);
// "1,1,1,1,1,6,1"
QString vectorText(const std::vector<int>& vector);

// "1 2 b3 4 5 6 b7" <-> set. Degree names: 1 b2 2 #2 b3 3 b4 4 #4 b5 5 #5 b6 6
// bb7 b7 7. Unknown names give no set.
std::optional<PitchClassSet> setFromDegrees(const QString& degrees);
// The same degrees written plainly: 1 b2 2 b3 3 4 b5 5 b6 6 b7 7.
QString plainDegrees(PitchClassSet set);

} // namespace catalogue
