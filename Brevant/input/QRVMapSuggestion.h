#pragma once
#include "Brevant/input/QRVChartStyle.h"
#include "Brevant/input/QRVTextNote.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class QRVAnalysisStyleMap;
class QRVTextHarmonyMaster;

// The style map a chart is proposed to be analysed on: the chart is analysed
// on the maps whose chords it suits (every chord of the chart written by the
// map as typed; the catch-all last map only when no style map writes them
// all, and every map when none does) and the one a musician would choose is
// proposed: a map of the chart's style (QRVChartStyle: jazz, hymn, pop) when
// one of them reads it; among those, the fewest chords read through a
// nearest type, then the lowest cost of the analysis per chord, the chart's
// own style map when it ties with the cheapest. A 64-bar chart takes a few tens of milliseconds, so the
// chart input asks on the main thread; the maps are read there once.
class QRVMapSuggestion {
public:
    // How one map reads the chart.
    struct Trial {
        qint64 mapNumber = 0;
        bool answered = false;  // the analysis gave one reading per chord
        qint64 substituted = 0; // chords read through a nearest type
        float cost = 0;         // per chord: statistic cost of each reading and of its step from the chord before
    };

    // Copies of the chart's chord tokens; the chart itself is not touched.
    QRVMapSuggestion(const std::vector<std::shared_ptr<QRVTextNote>>& chords, qint64 styleMapNumber, bool allowim7,
                     const QRVTextHarmonyMaster& dictionary);

    // The maps (numbers from 1) the analysis is tried on.
    std::vector<qint64> mapsToTry() const;
    // Analyses the chart on every map to try, filling trials.
    void run();
    // The proposed map after run(); the style map when no map answered.
    qint64 suggestedMap() const;
    // Why the proposed map was chosen, in words that follow "proposed
    // because"; empty before run().
    QString reason() const;
    // The one line the analysis screen shows for a proposed map.
    static QString reasonLine(const QString& mapTitle, const QString& reason);

    // The chords whose analysis is compared: a long chart's opening (64
    // bars of four chords), which tells its style as well as the whole.
    static constexpr size_t comparedChords = 256;

    std::vector<Trial> trials;
    // The maps to choose from (bundleMaps(), or a tool's own); entry n - 1
    // is map n, null for a map that is missing.
    std::vector<std::shared_ptr<const QRVAnalysisStyleMap>> maps;

    // The map proposed for a chart text (bars of beatsPerMeasure slots), the
    // style map when the text has faults or no chord; the maps are read once
    // per process and kept, unchanged, for every later chart.
    static qint64 suggestForChart(const QString& text, qint64 beatsPerMeasure, qint64 styleMapNumber, bool allowim7,
                                  const QRVTextHarmonyMaster& dictionary, QString* why = nullptr);
    // The map proposed for a chart's chord tokens.
    static qint64 suggestForChords(const std::vector<std::shared_ptr<QRVTextNote>>& chords, qint64 styleMapNumber,
                                   bool allowim7, const QRVTextHarmonyMaster& dictionary, QString* why = nullptr);
    // The style maps 1 to 10 as the bundle holds them, read on first use.
    static const std::vector<std::shared_ptr<const QRVAnalysisStyleMap>>& bundleMaps();

    // Whether a map writes every chord of the chart as typed.
    bool mapSuits(const QRVAnalysisStyleMap& map) const;
    // Whether trial a reads the chart better than b: it answers, with fewer
    // nearest types, at a lower cost (the lower map number on equal costs).
    static bool better(const Trial& a, const Trial& b);

    QRVChartStyle style;

private:
    // The best answered trial among those whose map passes the filter.
    template <class Filter>
    const Trial* bestTrial(Filter filter) const;

    std::vector<std::shared_ptr<QRVTextNote>> chords;
    std::vector<qint64> typedChordIDs; // the dictionary's chord of each chord, -1 unknown
    qint64 styleMapNumber;
    bool allowim7;
    const QRVTextHarmonyMaster& dictionary;
};
