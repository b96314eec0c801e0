#include "CatalogueBuilder.h"

#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Chordwell/structures/QRVStructures.h"

namespace catalogue {

void CatalogueBuilder::load(QRVStructures& structures, const StructureVocabulary& vocabulary)
{
    for (const auto& family : vocabulary.families) {
        structures.curStructures.clear();
        for (const auto& mode : family.modes) {
            QRVStructureInfo record;
            record.n = mode.n;
            for (int slot = 0; slot < 4; ++slot)
                record.namesArray[size_t(slot)] = mode.names.value(slot);
            record.defaultIndex = mode.defaultIndex;
            record.isFavorite = mode.favourite;
            record.isHexatonic = !mode.triadPairs.empty();
            for (const auto& pair : mode.triadPairs)
                record.hexatonicPairsInfoArray.push_back({pair.triadA, pair.shiftA, pair.triadB, pair.shiftB});
            structures.curStructures.push_back(record);
        }
        auto modes = std::make_shared<QRVStructureModes>(family.originalId, vectorText(family.vector), 1);
        structures.loadCurModeStructures(*modes);
        structures.structureModesArrays.push_back(modes);
    }
    // With families in memory, loading reads no file and runs its other steps.
    structures.parseXML();
}

QString CatalogueBuilder::structuresFile(QRVStructures& structures)
{
    structures.createStructuresXML(false, false);
    return structures.mCircleXML.xmlString;
}

QString CatalogueBuilder::pairCatalogueFile(QRVStructures& structures, const std::vector<ChordScaleList::Pair>& pairs)
{
    const auto notes = QRVNotesCatalogueMaster::sharedCatalogMaster();
    notes->allDegreeNotes.clear();
    notes->curStoredDegreeNoteIndex = -1;
    notes->curStoredStructureChordPair = -1;
    notes->mmPairs->pairs.clear();
    for (const auto& pair : pairs) {
        const auto scale = structures.structureByGlobalIndex(pair.scale);
        const auto chord = structures.structureByGlobalIndex(pair.chord);
        QRVStoredStructureChordPair made = structures.getStructureChordPair(scale, chord);
        // The pair reader gives an empty tension list back as one invalid
        // degree note; the file holds it in that form, so that reading and
        // writing it again gives the same text.
        if (made.nonAvoidTensions.empty())
            made.nonAvoidTensions.push_back(notes->invalidDegreeNote);
        notes->mmPairs->pairs.push_back(made);
    }
    return notes->compressedXMLString();
}

} // namespace catalogue
