#pragma once
#include "StructureVocabulary.h"
#include "VocabularyTables.h"

#include <QStringList>

#include <vector>

namespace catalogue {

// The chord-scale pairs of chord-scale theory that the pair catalogue holds:
// chord-scales.tsv resolved to global indexes, one pair per scale and chord,
// in table order. A chord must lie in its scale on the scale's root.
class ChordScaleList {
public:
    struct Pair {
        int scale = 0; // global index of the scale structure
        int chord = 0; // global index of the chord structure
    };

    static std::vector<Pair> build(const VocabularyTables& tables, const StructureVocabulary& vocabulary,
                                   QStringList& errors);
};

// Every disagreement between the register of fixed ids and the vocabulary: a
// registered id whose structure has other notes, or whose default name is not
// the registered name.
QStringList registerProblems(const VocabularyTables& tables, const StructureVocabulary& vocabulary);

} // namespace catalogue
