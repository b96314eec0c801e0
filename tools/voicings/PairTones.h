#pragma once
#include "Chordwell/structures/QRVStoredStructureChordPair.h"

#include <optional>
#include <set>
#include <vector>

namespace voicings {

// The pitch classes of one chord-scale pair above its root (0 to 11) that the
// voicing styles build on: chord tones by function, the available tensions
// by kind, the guide tones and the upper-structure triads.
struct PairTones {
    qint64 catMID = 0;
    int third = -1; // or the suspended fourth
    int fifth = -1;
    int seventh = -1; // or the sixth
    bool isDominant = false;
    bool fifthIsPerfect = false;
    std::vector<int> chordTones;   // root, third, fifth, seventh order
    std::optional<int> ninth;      // available b9, 9 or #9 (9 first)
    std::optional<int> eleventh;   // available 11 or #11
    std::optional<int> thirteenth; // available b13 or 13 (13 first)
    std::vector<int> tensions;     // every available tension
    std::vector<int> guideTones;
    std::vector<std::vector<int>> triads; // upper-structure triads, each three pitch classes
    std::vector<int> scale;               // the scale's pitch classes
    int inversionBass[4] = {0, 0, 0, 0};  // the bass of each inversion

    static PairTones of(const QRVStoredStructureChordPair& pair);

    bool hasSeventh() const { return seventh >= 0; }
    // Chord tones and available tensions: the notes a voicing may hold.
    std::set<int> allowed() const;
    // The note a bass of the inversion sounds (0 root, 1 third, 2 fifth,
    // 3 seventh, or the scale's seventh or sixth).
    int bassOf(int inversion) const;
};

} // namespace voicings
