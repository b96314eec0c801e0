#pragma once
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <gtest/gtest.h>

namespace playbacktest {

// Chords of the shipped map with the jazz style's pairs: I (map function 0)
// on the Ionian major-seventh pair in a key given by its degree above C.
class SongChords : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::RandomSource::seed(11);
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::sharedMapaDataMaster();
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
    }

    // A chord of that many ticks (3840 = a 4/4 bar) with its derived values
    // for the key of C.
    std::shared_ptr<QRVStoredFunction> chord(const QString& keyDegree = "1", qint64 inversion = 0,
                                             qint64 ticks = 3840, qint64 function = 0, qint64 scale = 0,
                                             qint64 chordIndex = 65)
    {
        const qint64 interval = KStoredMaster::degreesIndexDict().value(keyDegree);
        auto f = std::make_shared<QRVStoredFunction>(map->simpleFunction(function), scale, chordIndex, interval,
                                                     inversion, 0, false, false, ticks, 0);
        f->refreshDerivedValues(0, 0, false, false, false, false, false);
        return f;
    }

    std::shared_ptr<QRVMapaDataMaster> map;
};

} // namespace playbacktest
