/*
 * Proposes a style map for a chart by analysing its chords on several maps and comparing the
 * results. The constructor copies the tokens and records the chord the dictionary gives each one
 * as typed. mapsToTry() picks which maps to analyse on, run() analyses the chart's opening on each
 * of them into trials, and bestTrial() with suggestedMap() choose among the answered trials. The
 * maps must be filled in before run(), and run() must come before suggestedMap() or reason(). The
 * static entry points do this in order on the maps loaded by bundleMaps().
 */
#include "Brevant/input/QRVMapSuggestion.h"

#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextStaff.h"

#include <algorithm>
#include <mutex>

namespace {

// Costs closer than this per chord are the same cost: the choice falls to
// the chart's own style.
constexpr float tie = 0.005f;

} // namespace

QRVMapSuggestion::QRVMapSuggestion(const std::vector<std::shared_ptr<QRVTextNote>>& tokens, qint64 styleMapNumber,
                                   bool allowim7, const QRVTextHarmonyMaster& dictionary)
    : style(tokens)
    , styleMapNumber(styleMapNumber)
    , allowim7(allowim7)
    , dictionary(dictionary)
{
    for (const auto& token : tokens) {
        if (!token)
            continue;
        auto copy = std::make_shared<QRVTextNote>(*token);
        auto scored = dictionary.scoredSymbols(*copy);
        // A chord with no scored symbol still takes its ID from the clashing symbols, and gets -1
        // only when both lists are empty. Null tokens are skipped in both vectors, so
        // typedChordIDs stays index-aligned with chords.
        if (scored.empty())
            scored = dictionary.clashingSymbols(*copy);
        typedChordIDs.push_back(scored.empty() ? -1 : scored.front().chordID);
        chords.push_back(std::move(copy));
    }
}

bool QRVMapSuggestion::mapSuits(const QRVAnalysisStyleMap& map) const
{
    for (const auto& chord : chords)
        if (!QRVTextHarmonyMaster::mapWritesChord(dictionary.scoredSymbols(*chord), map, false))
            return false; // a chord of clashing tensions suits no map
    return true;
}

std::vector<qint64> QRVMapSuggestion::mapsToTry() const
{
    // The last map writes every chord ("Any"): no style a musician names, it
    // is proposed only for a chart that no style map writes.
    const size_t styles = maps.size() > 1 ? maps.size() - 1 : maps.size();
    std::vector<qint64> suited, all;
    for (size_t i = 0; i < maps.size(); ++i) {
        if (!maps[i])
            continue;
        all.push_back(qint64(i) + 1);
        if (i < styles && mapSuits(*maps[i]))
            suited.push_back(qint64(i) + 1);
    }
    // The catch-all map is proposed only when no style map suits, and only if it writes every
    // chord itself.
    if (suited.empty() && styles < maps.size() && maps.back() && mapSuits(*maps.back()))
        suited.push_back(qint64(maps.size()));
    // When nothing suits, every map that is present is tried, so a chart with clashing chords
    // still gets a proposal.
    return suited.empty() ? all : suited;
}

void QRVMapSuggestion::run()
{
    trials.clear();
    if (chords.empty())
        return;
    const std::vector<qint64> numbers = mapsToTry();
    // Which maps suit is decided on every chord; the costs are compared on
    // the opening of a long chart, so that the proposal stays quick on the
    // main thread whatever the chart's length.
    const std::vector<std::shared_ptr<QRVTextNote>> opening(
        chords.begin(), chords.begin() + std::ptrdiff_t(std::min(chords.size(), comparedChords)));
    QRVAnalysisRunner runner;
    for (qint64 number : numbers) {
        const auto& map = maps[size_t(number - 1)];
        QRVAnalysisRunner::Request request;
        request.mapNumber = number;
        request.allowim7 = allowim7;
        request.logs = false;
        request.styleMap = map;
        request.readings = std::make_shared<QRVChartReadingSource>(opening, map, number, allowim7, dictionary);
        const auto result = runner.analyse(request);
        Trial trial;
        trial.mapNumber = number;
        // Substitutions and cost are measured only when the analysis gives one reading per chord
        // of the opening.
        trial.answered = result.size() == opening.size();
        if (trial.answered) {
            double sum = 0;
            for (size_t i = 0; i < result.size(); ++i) {
                const fNodeCandidate& fn = *result[i].fn;
                sum += double(fn.nRegularCost) + double(fn.nPreviousPairCost);
                // Index i matches typedChordIDs because the opening is a prefix of chords.
                if (fn.chordID != typedChordIDs[i])
                    ++trial.substituted;
            }
            // This is the mean per chord: two chords costing 1.0 + 0.2 and 1.5 + 0.3 give 3.0 / 2
            // = 1.5.
            trial.cost = float(sum / double(result.size()));
        }
        trials.push_back(trial);
    }
}

bool QRVMapSuggestion::better(const Trial& a, const Trial& b)
{
    if (a.answered != b.answered)
        return a.answered;
    if (a.substituted != b.substituted)
        return a.substituted < b.substituted;
    // The map number settles any remaining tie, so a single best trial is always chosen.
    if (a.cost != b.cost)
        return a.cost < b.cost;
    return a.mapNumber < b.mapNumber;
}

template <class Filter>
const QRVMapSuggestion::Trial* QRVMapSuggestion::bestTrial(Filter filter) const
{
    const Trial* best = nullptr;
    for (const Trial& trial : trials)
        if (trial.answered && filter(trial.mapNumber) && (!best || better(trial, *best)))
            best = &trial;
    if (!best)
        return nullptr;
    // The chart's own style keeps its map when that map reads the chart as
    // well as the cheapest one.
    for (const Trial& trial : trials)
        if (trial.mapNumber == styleMapNumber && filter(trial.mapNumber) && trial.answered &&
            trial.substituted == best->substituted && trial.cost - best->cost < tie)
            return &trial;
    return best;
}

qint64 QRVMapSuggestion::suggestedMap() const
{
    const Trial* best = bestTrial([](qint64) { return true; });
    if (!best)
        return styleMapNumber;
    if (best->mapNumber == styleMapNumber)
        return styleMapNumber;
    // Else a map of the chart's style: the analysis's costs alone gave
    // Baroque to pop songs and Romanticism to jazz charts.
    if (const Trial* ofStyle = bestTrial([this](qint64 map) { return style.holds(map); }))
        return ofStyle->mapNumber;
    return best->mapNumber;
}

QString QRVMapSuggestion::reason() const
{
    // No trials means run() was not called or the chart had no chords. In that case no reason is
    // given.
    if (trials.empty())
        return QString();
    const qint64 map = suggestedMap();
    // These checks follow the same order as the choice made in suggestedMap().
    if (style.holds(map))
        return style.reason();
    if (map == styleMapNumber)
        return QStringLiteral("it is the chart's own style and reads the chart as simply as any map");
    return QStringLiteral("it is the map that writes every chord as typed with the simplest analysis");
}

QString QRVMapSuggestion::reasonLine(const QString& mapTitle, const QString& reason)
{
    if (reason.isEmpty())
        return QString();
    return QStringLiteral("%1 proposed because %2.").arg(mapTitle, reason);
}

const std::vector<std::shared_ptr<const QRVAnalysisStyleMap>>& QRVMapSuggestion::bundleMaps()
{
    static std::once_flag once;
    static std::vector<std::shared_ptr<const QRVAnalysisStyleMap>> maps;
    // call_once makes sure maps 1 to 10 are loaded by only one caller, even when calls come from
    // several threads. Every later call returns the same vector.
    std::call_once(once, [] {
        for (qint64 n = 1; n <= 10; ++n)
            maps.push_back(QRVAnalysisStyleMap::loadStyleMap(n));
    });
    return maps;
}

qint64 QRVMapSuggestion::suggestForChart(const QString& text, qint64 beatsPerMeasure, qint64 styleMapNumber,
                                         bool allowim7, const QRVTextHarmonyMaster& dictionary, QString* why)
{
    const QRVTextStaff staff(text, beatsPerMeasure);
    // A chart that fails to parse keeps its style map, and why is cleared so it carries no stale
    // reason.
    if (staff.hasErrors()) {
        if (why)
            why->clear();
        return styleMapNumber;
    }
    return suggestForChords(staff.chordNotes(), styleMapNumber, allowim7, dictionary, why);
}

qint64 QRVMapSuggestion::suggestForChords(const std::vector<std::shared_ptr<QRVTextNote>>& chords,
                                          qint64 styleMapNumber, bool allowim7, const QRVTextHarmonyMaster& dictionary,
                                          QString* why)
{
    QRVMapSuggestion suggestion(chords, styleMapNumber, allowim7, dictionary);
    // The maps are set before run() because mapsToTry() reads them.
    suggestion.maps = bundleMaps();
    suggestion.run();
    if (why)
        *why = suggestion.reason();
    return suggestion.suggestedMap();
}
