#pragma once
// The chord-scale pairs the ten style maps offer, as the program reads them,
// and the pairs table built over the committed guitar catalogue.
#include "Brevant/instruments/QRVGuitarChordsMaster.h"
#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <set>

namespace guitarpairs {

// Catalogue ids of every pair some style map includes.
inline const std::set<qint64>& styleMapPairs()
{
    static const std::set<qint64> ids = [] {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        const auto& db = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
        std::set<qint64> found;
        for (int n = 1; n <= 10; ++n) {
            auto map =
                QRVMapaDataMaster::makeFromFile(*QRVData::sharedQRVData().bundleURL("brvmastermap", "xml", false));
            QRVCustomMapPairMaster reader;
            reader.mapData = map;
            reader.loadMap(QStringLiteral("mapa%1").arg(n));
            for (const auto& function : map->simpleFunctionsArray)
                for (const auto& pair : function->storedFunction->pairs)
                    if (pair.include)
                        found.insert(db.getPair(pair.pair().stGlobalIndex, pair.pair().chGlobalIndex).catMID);
        }
        return found;
    }();
    return ids;
}

// The shared table, built over the real pair database.
inline QRVPairsGuitarChordsMaster& builtTable()
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    auto& table = QRVPairsGuitarChordsMaster::sharedPairsGuitarChordsMaster();
    if (table.pairsGuitarChords.empty())
        table.buildPairsGuitarChords();
    return table;
}

} // namespace guitarpairs
