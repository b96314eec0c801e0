#pragma once
#include "AnalysisCorpus.h"

#include "Brevant/analysis/QRVAnalysisRunner.h"

#include <QStringList>

#include <map>
#include <memory>

// Analyses songs of known harmony from their chords alone (root, structure
// and bass of every chord on the song's style map) and compares the result
// with the stored key and function of every chord.
class AnalysisBookEvaluator {
public:
    struct Figures {
        qint64 songs = 0;
        qint64 chords = 0;
        qint64 keys = 0;       // chords in the stored key
        qint64 functions = 0;  // chords with the stored key and function
        qint64 unanalysed = 0; // songs without a result
        double milliseconds = 0;
        double keyPercent() const { return chords ? 100.0 * double(keys) / double(chords) : 0; }
        double functionPercent() const { return chords ? 100.0 * double(functions) / double(chords) : 0; }
    };

    // Allow-im7 for every song; without it a song is analysed with the switch
    // on only when its chart ends on a minor-seventh chord.
    bool allowim7 = false;
    bool logs = false;
    QString statisticsFolder; // empty: the bundle's statistics
    // With songLines on, evaluate writes one line per song into songReport:
    // its figures and every chord whose key or function differs from the
    // stored one ("index stored-key:function got key:function").
    bool songLines = false;
    QStringList songReport;

    // The request that analyses a song from its chords; null map when the
    // song's style map is missing.
    QRVAnalysisRunner::Request requestFor(const AnalysisCorpus::Song& song);
    // Whether an analysed pair agrees with the stored chord (either reading
    // of a pivot chord counts).
    static bool sameKey(const fNodeCandidatePivotPair& pair, const AnalysisCorpus::Chord& chord);
    static bool sameFunction(const fNodeCandidatePivotPair& pair, const AnalysisCorpus::Chord& chord);

    Figures evaluate(const std::vector<AnalysisCorpus::Song>& songs);

private:
    std::map<qint64, std::shared_ptr<const QRVAnalysisStyleMap>> maps;
    QRVAnalysisRunner runner;
};
