/*
 * Turns each stored song into chart chords on its style map, builds an analysis request from them
 * and scores the runner's per-chord readings against the stored keys and functions. mapFor caches
 * style maps by number, and both chordsFor and requestFor draw on that cache. evaluate runs every
 * song through requestFor, the naive key finder and the runner in turn, adding to one Figures. The
 * per-song report lines accumulate in songReport across calls, since evaluate never clears it.
 */
#include "AnalysisBookEvaluator.h"

#include "AnalysisBookNaiveKeys.h"

#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"

#include <QElapsedTimer>

namespace {

constexpr qint64 minorSeventh = 69; // the catalogue's structure of the m7 chord

} // namespace

std::shared_ptr<const QRVAnalysisStyleMap> AnalysisBookEvaluator::mapFor(qint64 mapNumber)
{
    // The loaded map is cached whatever it is, so a map number whose load gives null is not loaded
    // again for later songs.
    auto found = maps.find(mapNumber);
    if (found == maps.end())
        found = maps.emplace(mapNumber, QRVAnalysisStyleMap::loadStyleMap(mapNumber)).first;
    return found->second;
}

std::vector<QRVChartReadingSource::Chord> AnalysisBookEvaluator::chordsFor(const AnalysisCorpus::Song& song)
{
    std::vector<QRVChartReadingSource::Chord> chords;
    const auto map = mapFor(song.mapNumber);
    if (!map)
        return chords;
    // A chord whose function is not on the map, or has no pairs, is dropped, so the result can be
    // shorter than song.chords; evaluate then counts the song as unanalysed.
    for (const AnalysisCorpus::Chord& c : song.chords) {
        const QRVAnalysisStyleMap::Function* f = map->function(c.id);
        if (!f || f->pairs.empty())
            continue;
        // The pair is the last one marked default (index 0 when none is), replaced by the stored
        // pair when that index is in range.
        size_t pair = 0;
        for (size_t i = 0; i < f->pairs.size(); ++i)
            if (f->pairs[i].isDefault)
                pair = i;
        if (c.pair >= 0 && size_t(c.pair) < f->pairs.size())
            pair = size_t(c.pair);
        // Keys 12-23 are minor, so modulo 12 gives the tonic in both modes; for key 14 and a root
        // 7 above the tonic, the root is (7 + 2) % 12 = 9.
        const int tonic = int(c.key % 12);
        QRVChartReadingSource::Chord chord;
        chord.root = (f->rootAboveTonic + tonic) % 12;
        // A stored chord id takes precedence over the chosen pair's chord.
        chord.structure = c.chordID >= 0 ? c.chordID : f->pairs[pair].chordID;
        // A negative fixedBassAboveTonic means no fixed bass, written as -1.
        chord.bass = f->fixedBassAboveTonic >= 0 ? (f->fixedBassAboveTonic + tonic) % 12 : -1;
        chords.push_back(chord);
    }
    return chords;
}

QRVAnalysisRunner::Request AnalysisBookEvaluator::requestFor(const AnalysisCorpus::Song& song)
{
    QRVAnalysisRunner::Request request;
    request.mapNumber = song.mapNumber;
    request.allowim7 = allowim7;
    request.logs = logs;
    request.statisticsFolder = statisticsFolder;
    request.styleMap = mapFor(song.mapNumber);
    // Without a style map the request goes back before its readings are set, and evaluate counts
    // such a song as unanalysed.
    if (!request.styleMap)
        return request;
    // The chords come from the same cached map, so this second lookup does not load it again.
    const std::vector<QRVChartReadingSource::Chord> chords = chordsFor(song);
    // The allow-im7 switch as a user sets it for a song: on when the chart
    // ends on a minor-seventh chord, a minor song closing on its im7.
    request.allowim7 = allowim7 || (!chords.empty() && chords.back().structure == minorSeventh);
    // The chords are typed as a chart spells them and read through the
    // chord-symbol dictionary, as the chart input does.
    request.readings = QRVChartReadingSource::fromChords(chords, request.styleMap, song.mapNumber, request.allowim7,
                                                         QRVTextHarmonyMaster::sharedTextHarmonyMaster());
    return request;
}

namespace {

bool readingIs(const std::shared_ptr<fNodeCandidate>& n, qint64 key, qint64 id)
{
    // A negative key never matches, so the -1 pivotKey of a non-pivot chord cannot match; a
    // negative id accepts any function.
    return n && key >= 0 && n->keyMm == key && (id < 0 || n->originalID == id);
}

} // namespace

bool AnalysisBookEvaluator::sameKey(const fNodeCandidatePivotPair& p, const AnalysisCorpus::Chord& c)
{
    // Key agreement is tried four ways: either candidate of the pair against either stored key.
    return readingIs(p.fn, c.key, -1) || readingIs(p.fn, c.pivotKey, -1) || readingIs(p.fnPivot, c.key, -1) ||
        readingIs(p.fnPivot, c.pivotKey, -1);
}

bool AnalysisBookEvaluator::inKey(qint64 key, const AnalysisCorpus::Chord& c)
{
    return key >= 0 && (key == c.key || key == c.pivotKey);
}

bool AnalysisBookEvaluator::sameFunction(const fNodeCandidatePivotPair& p, const AnalysisCorpus::Chord& c)
{
    // The chord's first function is checked in its own key, and its pivot function in the pivot
    // key only when the chord is a pivot.
    return readingIs(p.fn, c.key, c.id) || readingIs(p.fnPivot, c.key, c.id) ||
        (c.pivotID >= 0 && (readingIs(p.fn, c.pivotKey, c.pivotID) || readingIs(p.fnPivot, c.pivotKey, c.pivotID)));
}

AnalysisBookEvaluator::Figures AnalysisBookEvaluator::evaluate(const std::vector<AnalysisCorpus::Song>& songs)
{
    Figures figures;
    QElapsedTimer clock;
    clock.start();
    for (const AnalysisCorpus::Song& song : songs) {
        const QRVAnalysisRunner::Request request = requestFor(song);
        ++figures.songs;
        figures.chords += qint64(song.chords.size());
        if (song.minor)
            figures.minorChords += qint64(song.chords.size());
        // The naive finder runs on every song, also those the runner skips below, so its counts
        // cover every chord.
        const qint64 naiveKey = AnalysisBookNaiveKeys::keyOf(
            AnalysisBookNaiveKeys::chordsOf(chordsFor(song), QRVTextHarmonyMaster::sharedTextHarmonyMaster()));
        for (const AnalysisCorpus::Chord& c : song.chords)
            if (inKey(naiveKey, c)) {
                ++figures.naiveKeys;
                figures.naiveMinorKeys += song.minor ? 1 : 0;
            }
        // The analysis needs exactly one reading per stored chord; a song that fails this adds
        // nothing to keys or functions, yet its chords stay in the totals the percentages divide
        // by.
        if (!request.readings || request.readings->chordCount() != song.chords.size()) {
            ++figures.unanalysed;
            continue;
        }
        const auto result = runner.analyse(request);
        if (result.size() != song.chords.size()) {
            ++figures.unanalysed;
            continue;
        }
        qint64 keys = 0, functions = 0;
        QString misses;
        // Results are compared with the stored chords index by index.
        for (size_t i = 0; i < result.size(); ++i) {
            const bool key = sameKey(result[i], song.chords[i]);
            const bool function = sameFunction(result[i], song.chords[i]);
            keys += key ? 1 : 0;
            functions += function ? 1 : 0;
            // A miss is listed whenever the function disagrees, even when the key agrees.
            if (songLines && !function)
                misses += QStringLiteral(" %1 %2:%3 got %4:%5")
                              .arg(i)
                              .arg(song.chords[i].key)
                              .arg(song.chords[i].id)
                              .arg(result[i].fn->keyMm)
                              .arg(result[i].fn->originalID);
        }
        figures.keys += keys;
        figures.functions += functions;
        if (song.minor)
            figures.minorKeys += keys;
        if (songLines)
            songReport << QStringLiteral("%1 map %2 chords %3 keys %4 functions %5 naive %6%7")
                              .arg(song.title)
                              .arg(song.mapNumber)
                              .arg(song.chords.size())
                              .arg(keys)
                              .arg(functions)
                              .arg(naiveKey)
                              .arg(misses);
    }
    // The time covers the whole loop: request building, the naive finder and the analysis of every
    // song.
    figures.milliseconds = double(clock.nsecsElapsed()) / 1e6;
    return figures;
}
