// The stored-notes catalogue ("nCatalogue": the "dns" list of degree notes,
// each an encoded "sdn" record, and the "pairs" section of chord-scale pairs
// that name them), read by the catalogue as it reads its resource, then
// written back as catalogue text.
#include "FuzzEnvironment.h"

#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    // One catalogue for the run (creating one reads the resource); every
    // input starts from an empty one, so that no input depends on another.
    static const std::shared_ptr<QRVNotesCatalogueMaster> catalogue = QRVNotesCatalogueMaster::sharedCatalogMaster();
    catalogue->allDegreeNotes.clear();
    catalogue->mmPairs->pairs.clear();
    plat::XMLParser parser(fuzzenv::bytes(data, size));
    parser.setDelegate(catalogue.get());
    parser.parse();
    catalogue->compressedXMLString();
    return 0;
}
