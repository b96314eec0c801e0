// A cadence file (the arrows of the function map between pairs of
// functions), read over the program's function map as the map reads its
// resource, then the arrows refreshed for the map, looked up between
// functions and written back as the cadence editor prints them.
#include "FuzzEnvironment.h"

#include "Brevant/map/QRVCadenceShape.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const QString path = fuzzenv::scratchFile(QStringLiteral("cadences.xml"), fuzzenv::bytes(data, size));
    const std::shared_ptr<QRVCadencesMaster> cadences =
        QRVCadencesMaster::makeFromFile(path, QRVMapaDataMaster::sharedMapaDataMaster());
    cadences->refreshCadences();
    for (qint64 from = -1; from < 60; from += 3)
        for (qint64 to = -1; to < 60; to += 5)
            cadences->cadence(from, to);
    cadences->cadencesXMLText();
    return 0;
}
