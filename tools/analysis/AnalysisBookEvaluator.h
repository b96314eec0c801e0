#pragma once
#include "AnalysisCorpus.h"

#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/input/QRVChartReadingSource.h"

#include <QStringList>

#include <map>
#include <memory>

// Analyses songs of known harmony from their chords alone (root, structure
// and bass of every chord on the song's style map) and compares the result
// with the stored key and function of every chord. The same chords go to the
// naive key finder (AnalysisBookNaiveKeys), one key for a whole chart, whose
// keys are measured beside the analysis's.
class AnalysisBookEvaluator {
public:
    struct Figures {
        qint64 songs = 0;
        qint64 chords = 0;
        qint64 keys = 0;       // chords in the stored key
        qint64 functions = 0;  // chords with the stored key and function
        qint64 unanalysed = 0; // songs without a result
        qint64 minorChords = 0; // chords of the songs in a minor key
        qint64 minorKeys = 0;   // of those, chords in the stored key
        qint64 naiveKeys = 0;   // chords in the stored key by the naive finder
        qint64 naiveMinorKeys = 0;
        double milliseconds = 0;
        static double percent(qint64 part, qint64 whole) { return whole ? 100.0 * double(part) / double(whole) : 0; }
        double keyPercent() const { return percent(keys, chords); }
        double functionPercent() const { return percent(functions, chords); }
        double minorKeyPercent() const { return percent(minorKeys, minorChords); }
        double naiveKeyPercent() const { return percent(naiveKeys, chords); }
        double naiveMinorKeyPercent() const { return percent(naiveMinorKeys, minorChords); }
    };

    // Allow-im7 for every song; without it a song is analysed with the switch
    // on only when its chart ends on a minor-seventh chord.
    bool allowim7 = false;
    bool logs = false;
    QString statisticsFolder; // empty: the bundle's statistics
    // With songLines on, evaluate writes one line per song into songReport:
    // its figures, the naive finder's key for it (-1 none) and every chord
    // whose key or function differs from the stored one ("index
    // stored-key:function got key:function").
    bool songLines = false;
    QStringList songReport;

    // The request that analyses a song from its chords; null map when the
    // song's style map is missing.
    QRVAnalysisRunner::Request requestFor(const AnalysisCorpus::Song& song);
    // The song's chords as a chart spells them on its style map: every
    // function's pair (the stored one, else the default) on the chord's key.
    std::vector<QRVChartReadingSource::Chord> chordsFor(const AnalysisCorpus::Song& song);
    // Whether an analysed pair agrees with the stored chord (either reading
    // of a pivot chord counts).
    static bool sameKey(const fNodeCandidatePivotPair& pair, const AnalysisCorpus::Chord& chord);
    static bool sameFunction(const fNodeCandidatePivotPair& pair, const AnalysisCorpus::Chord& chord);
    // Whether a key (0-23) is the stored key of the chord (either key of a
    // pivot chord counts).
    static bool inKey(qint64 key, const AnalysisCorpus::Chord& chord);

    Figures evaluate(const std::vector<AnalysisCorpus::Song>& songs);

private:
    std::shared_ptr<const QRVAnalysisStyleMap> mapFor(qint64 mapNumber);

    std::map<qint64, std::shared_ptr<const QRVAnalysisStyleMap>> maps;
    QRVAnalysisRunner runner;
};
