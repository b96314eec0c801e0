#pragma once
#include "PitchClassSet.h"
#include "VocabularyTables.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace catalogue {

// The structure vocabulary of the program: every pitch-class set of 3 to 12
// notes, grouped into mode families (the sets that are rotations of one
// another, 344 families, 2036 structures), in the order of the structures
// file, with names, favourite marks and hexatonic triad pairs.
//
// Order and numbering, as the structure catalogue derives them on loading:
// - a family's `originalId` is its number in the plain enumeration of all
//   families: by note count, then by interval vector (its greatest rotation),
//   ascending; so ids 0 to 18 are the trichords and 18 is the
//   sus2 / sus4 / quartal family, whose vector 1,1,10 has the largest step;
// - the file lists first the families of families.tsv, in that order, then
//   every other family by `originalId`;
// - a family's modes are its distinct rotations, starting from its source and
//   ordered by the node (circle-of-fifths position) on which each begins, which
//   is the order of the vector's positions n = 1, 2, ...;
// - global indexes count the modes of all families in file order from 0.
class StructureVocabulary {
public:
    struct TriadPair {
        int triadA = 0; // global index of the triad source
        int shiftA = 0; // node on which it stands within the structure
        int triadB = 0;
        int shiftB = 0;
    };
    struct Mode {
        int n = 1; // 1-based position in the family's vector where the mode begins
        PitchClassSet set = 0;
        int globalIndex = 0;
        QStringList names; // four slots
        int defaultIndex = 0;
        bool favourite = false;
        bool named = false;                // false: the names are the systematic ones
        std::vector<TriadPair> triadPairs; // only for six-note structures

        QString defaultName() const { return names.value(defaultIndex); }
    };
    struct Family {
        int originalId = 0;
        std::vector<int> vector; // read from the source, so the source has n = 1
        std::vector<Mode> modes;
    };

    // Builds the vocabulary; problems with the tables go to `errors`.
    static StructureVocabulary build(const VocabularyTables& tables, QStringList& errors);

    std::vector<Family> families; // in file order

    int structureCount() const { return static_cast<int>(byGlobalIndex.size()); }
    const Mode& mode(int globalIndex) const;
    std::optional<int> globalIndexOf(PitchClassSet set) const;
    // By any of the names a structure carries (names are unique).
    std::optional<int> globalIndexOfName(const QString& name) const;

private:
    std::vector<std::pair<int, int>> byGlobalIndex; // (family, mode) positions
    QHash<PitchClassSet, int> indexBySet;
    QHash<QString, int> indexByName;
};

} // namespace catalogue
