#pragma once
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <gtest/gtest.h>

namespace playbacktest {

// A chord of that many ticks (3840 = a 4/4 bar): map function `function` on
// the pair (scale, chordIndex), in the key whose degree above C is keyDegree,
// with its derived values for the key of C.
inline std::shared_ptr<QRVStoredFunction> makeChord(const QRVMapaDataMaster& map, const QString& keyDegree,
                                                    qint64 inversion = 0, qint64 ticks = 3840, qint64 function = 0,
                                                    qint64 scale = 0, qint64 chordIndex = 65)
{
    const qint64 interval = KStoredMaster::degreesIndexDict().value(keyDegree);
    auto f = std::make_shared<QRVStoredFunction>(map.simpleFunction(function), scale, chordIndex, interval, inversion,
                                                 0, false, false, ticks, 0);
    f->refreshDerivedValues(0, 0, false, false, false, false, false);
    return f;
}

// The catalogue, the function map and the jazz style's pairs.
inline std::shared_ptr<QRVMapaDataMaster> loadJazzMap()
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    auto map = QRVMapaDataMaster::sharedMapaDataMaster();
    QRVCustomMapPairMaster::shared().loadMap("mapa1");
    return map;
}

// Chords of the shipped map with the jazz style's pairs: I (map function 0)
// on the Ionian major-seventh pair in a key given by its degree above C.
class SongChords : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::RandomSource::seed(11);
        map = loadJazzMap();
    }

    std::shared_ptr<QRVStoredFunction> chord(const QString& keyDegree = "1", qint64 inversion = 0, qint64 ticks = 3840)
    {
        return makeChord(*map, keyDegree, inversion, ticks);
    }

    std::shared_ptr<QRVMapaDataMaster> map;
};

} // namespace playbacktest
