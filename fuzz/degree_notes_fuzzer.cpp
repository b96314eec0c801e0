// Degree notes: the stored-notes catalogue ("nCatalogue": the "dns" list of
// degree notes, each an encoded "sdn" record, and the "pairs" section of
// chord-scale pairs that name them), read by the catalogue as it reads its
// resource, then written back as catalogue text. An input that is no XML is
// taken as "sdn" records, one a line. Every degree note read must survive
// its record being written and read again: what the second reading gives is
// what the first gave.
#include "FuzzEnvironment.h"

#include "Chordwell/pitch/QRVStoredDegreeNoteSaver.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/XMLParser.h"

#include <cstdio>
#include <cstdlib>

namespace {

void checkRecordRoundTrip(const QRVStoredDegreeNoteSaver& saver, const QRVStoredDegreeNote& note)
{
    const QString written = saver.encodeData(note);
    const QString again = saver.encodeData(saver.loadEncodedData(written));
    if (again != written) {
        std::fprintf(stderr, "degree note changed on a round trip: %s became %s\n", qPrintable(written),
                     qPrintable(again));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    // One catalogue for the run (creating one reads the resource); every
    // input starts from an empty one, so that no input depends on another.
    static const std::shared_ptr<QRVNotesCatalogueMaster> catalogue = QRVNotesCatalogueMaster::sharedCatalogMaster();
    const QByteArray input = fuzzenv::bytes(data, size);
    const QRVStoredDegreeNoteSaver& saver = catalogue->degreeNoteSaver;
    if (!input.trimmed().startsWith('<')) {
        for (const QString& line : QString::fromUtf8(input).split(QLatin1Char('\n')))
            checkRecordRoundTrip(saver, saver.loadEncodedData(line));
        return 0;
    }
    catalogue->allDegreeNotes.clear();
    catalogue->mmPairs->pairs.clear();
    plat::XMLParser parser(input);
    parser.setDelegate(catalogue.get());
    parser.parse();
    for (const QRVStoredDegreeNote& note : catalogue->allDegreeNotes)
        checkRecordRoundTrip(saver, note);
    catalogue->compressedXMLString();
    return 0;
}
