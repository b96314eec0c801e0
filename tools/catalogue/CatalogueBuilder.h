#pragma once
#include "ChordScaleList.h"
#include "StructureVocabulary.h"

#include <QString>

class QRVStructures;

namespace catalogue {

// Builds the framework's resources with the framework's own code: the
// vocabulary's families go into a structure catalogue exactly as reading the
// structures file would put them, the catalogue finishes its loading on them
// and writes the structures file; then every chord-scale pair of the list is
// made by the catalogue into an empty notes catalogue, which writes the pair
// catalogue.
class CatalogueBuilder {
public:
    // Loads the vocabulary into `structures` (which must hold no family).
    static void load(QRVStructures& structures, const StructureVocabulary& vocabulary);
    // "mcircleall.xml": the catalogue's own writing of its families.
    static QString structuresFile(QRVStructures& structures);
    // "cucamonga.xml": the degree notes and pairs, ids equal to positions.
    // Replaces the content of the shared notes catalogue and pair database.
    static QString pairCatalogueFile(QRVStructures& structures, const std::vector<ChordScaleList::Pair>& pairs);
};

} // namespace catalogue
