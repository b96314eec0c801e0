#pragma once
// Chords on the shipped function map with the jazz style's pairs, and the
// meter the reharmonisation reads, for the reharmonisation and target-note
// tests.
#include "Brevant/analysis/QRVReharmMaster.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace reharmtest {

using Chord = std::shared_ptr<QRVStoredFunction>;

inline void setMeter(qint64 numerator, qint64 denominator = 4)
{
    auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    r.setTimeSignatureDenominator(denominator);
    r.setTimeSignatureNominator(numerator);
}

inline qint64 fid(const QRVStoredFunction& c)
{
    return QRVReharmMaster::functionID(c);
}

class ReharmFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::RandomSource::seed(5);
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::sharedMapaDataMaster();
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
        setMeter(4);
    }

    // A chord of map function `function` on its default pair (or the given
    // pair), in C (key interval 2 = unison), root position.
    Chord chord(qint64 function, qint64 ticks, qint64 start, qint64 scale = -1, qint64 chordID = -1)
    {
        std::optional<std::pair<qint64, qint64>> pair;
        if (scale >= 0)
            pair = std::pair<qint64, qint64>{scale, chordID};
        QRVStoredFunction key(map->simpleFunction(0), 0, 65, 2, 0, 0, false, false, 0, 0);
        return QRVReharmMaster::makeChord(function, key, ticks, start, pair);
    }

    // Chords one after another from beat 0: (function, ticks) each.
    QRVFunctionsList song(const std::vector<std::pair<qint64, qint64>>& chords)
    {
        QRVFunctionsList fl;
        qint64 beat = 0;
        for (const auto& [f, ticks] : chords) {
            fl.list.push_back(chord(f, ticks, beat));
            beat += ticks / 960;
        }
        return fl;
    }

    static std::vector<qint64> functions(const QRVFunctionsList& fl)
    {
        std::vector<qint64> ids;
        for (const auto& c : fl.list)
            ids.push_back(fid(*c));
        return ids;
    }

    // The chord as a musician writes it, in C major.
    static QString name(QRVStoredFunction& c)
    {
        c.refreshDerivedValues(0, 0, true, false, true, false, false);
        return c.displayChordSymbol();
    }

    std::shared_ptr<QRVMapaDataMaster> map;
    QRVReharmMaster engine;
};

} // namespace reharmtest
