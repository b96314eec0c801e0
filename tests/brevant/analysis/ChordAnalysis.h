// Analyses of charts given as chords by root and dictionary chord id: the
// request on a style map (each map loaded once) and the keys of a result.
#pragma once
#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"

#include <map>
#include <memory>
#include <vector>

namespace chordanalysis {

using Chord = QRVChartReadingSource::Chord;

// The style map of that number, loaded on first use.
inline std::shared_ptr<const QRVAnalysisStyleMap> styleMap(qint64 map)
{
    static std::map<qint64, std::shared_ptr<const QRVAnalysisStyleMap>> maps;
    if (!maps.count(map))
        maps[map] = QRVAnalysisStyleMap::loadStyleMap(map);
    return maps[map];
}

inline QRVAnalysisRunner::Request request(qint64 map, const std::vector<Chord>& chords, bool logs = false,
                                          bool allowim7 = false)
{
    QRVAnalysisRunner::Request r;
    r.mapNumber = map;
    r.styleMap = styleMap(map);
    r.allowim7 = allowim7;
    r.readings = QRVChartReadingSource::fromChords(chords, r.styleMap, map, allowim7,
                                                   QRVTextHarmonyMaster::sharedTextHarmonyMaster());
    r.logs = logs;
    return r;
}

inline std::vector<qint64> keysOf(const std::vector<fNodeCandidatePivotPair>& result)
{
    std::vector<qint64> keys;
    for (const auto& p : result)
        keys.push_back(p.fn->keyMm);
    return keys;
}

} // namespace chordanalysis
