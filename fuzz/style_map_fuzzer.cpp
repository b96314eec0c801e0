// A map file: read as the function map ("brvmastermap": labels and map
// functions) and as a style map ("mapaN": its title for the lists, and the
// chord-scale pairs it gives the functions of a fresh function map), then
// the styled map copied as the analysis copies it and its labels looked up.
#include "FuzzEnvironment.h"

#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/customMapNameParser.h"
#include "Chordwell/core/QRVData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    static const std::optional<QString> functionMap =
        QRVData::sharedQRVData().bundleURL(QStringLiteral("brvmastermap"), QStringLiteral("xml"), false);
    const QString path = fuzzenv::scratchFile(QStringLiteral("map.xml"), fuzzenv::bytes(data, size));

    // As the function map.
    const std::shared_ptr<QRVMapaDataMaster> asMap = QRVMapaDataMaster::makeFromFile(path);
    for (const auto& function : asMap->simpleFunctionsArray) {
        if (!function)
            continue;
        function->currentChordSymbol();
        function->functionalSymbol(true, true, 0, true, false);
    }
    QRVAnalysisStyleMap::fromMap(*asMap);

    // As a style map: its title, and its pairs over the program's map.
    customMapNameParser titles({});
    titles.readFile(path);
    if (!functionMap)
        return 0;
    QRVCustomMapPairMaster pairs;
    pairs.mapData = QRVMapaDataMaster::makeFromFile(*functionMap);
    pairs.loadMapFile(path);
    const std::shared_ptr<const QRVAnalysisStyleMap> styled = QRVAnalysisStyleMap::fromMap(*pairs.mapData);
    for (const auto& function : styled->functions) {
        styled->label(function.originalID);
        styled->chordRoot(function.originalID, 7);
    }
    return 0;
}
