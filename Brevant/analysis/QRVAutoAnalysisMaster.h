#pragma once
#include "Brevant/analysis/QRVfNodesColAllProgressionInAKey.h"
#include "Brevant/analysis/fNodeCandidatePivotPair.h"
#include "Brevant/analysis/fOidChChScPoints.h"

#include <QStringList>

#include <memory>
#include <vector>

class QRVAnalysisStyleMap;
class QRVSimplifyStatistics;

// Finds, for every chord of a chart, the key in which it is heard and its
// function there: every reading of every chord is scored in each of the 24
// keys (0-11 major, 12-23 minor, tonic = key mod 12) from the statistics, a
// key is chosen per chord, keys that last one to three chords are smoothed
// away, the key the chart is at home in keeps its cadences and its ending,
// every key change gets a pivot chord and one reading per chord is
// returned. One analysis is reset, addCandidate for every reading, then
// findBestAnalysis. Not locked: each thread that analyses owns its master.
class QRVAutoAnalysisMaster {
public:
    struct KeyRun {
        qint64 key = 0;
        qint64 keyLength = 0;
    };
    struct KeyCost {
        qint64 K = 0;
        float Cost = 0;
    };
    struct Modulation {
        bool isMod = false;
        qint64 pivotKey = -1;
    };

    // Statistics and map are the ones the candidates are read with; the
    // statistics must be loaded for the analysis map before findBestAnalysis.
    QRVAutoAnalysisMaster(const QRVSimplifyStatistics& statistics,
                          std::shared_ptr<const QRVAnalysisStyleMap> map = nullptr);

    const QRVSimplifyStatistics* sStats;
    bool allowim7 = false;
    QStringList niceKeys;
    std::vector<QRVfNodesColAllProgressionInAKey> allfNodesInAllkeysArray;
    std::vector<KeyRun> bestKeysByChordIndex;
    std::vector<std::vector<KeyCost>> allChordsCostsInAllKeysByIndex;
    std::vector<bool> previosKeyIsDeadEndHereByIndex;
    std::vector<Modulation> modulationsByChordIndex;
    std::shared_ptr<const QRVAnalysisStyleMap> styleMap;
    qint64 homeKey = -1;

    static QStringList keyNames();
    // Console lines of the analysis and its key columns on or off.
    void setLogs(bool on);
    bool logs() const { return logsOn; }

    void reset(qint64 chordCount);
    // False (nothing added) for a key or chord index outside the chart.
    bool addCandidate(const fOidChChScPoints& record, qint64 key, qint64 chordIndex);
    std::vector<fNodeCandidatePivotPair> findBestAnalysis(bool isBlues);

    // The steps of findBestAnalysis.
    void computeStatisticCosts();
    void computePairCosts();
    void computeBestKeys();
    void smoothSingleChordKeys();
    void smoothTwoChordKeys();
    void absorbShortKeyRuns();
    void absorbRunsWithoutCadence();
    bool resolvesToTonicAt(qint64 key, qint64 c);
    // The key the chart is at home in, -1 for none: the key it opens in when
    // it opens and closes on the same chord, a tonic there; otherwise the key
    // of its last chord when that chord is a tonic reached from its dominant.
    void findHomeKey();
    // Whether chords from..to, in the home key, hold a tonic of it reached
    // from its dominant: a return home, which no smoothing moves elsewhere.
    bool returnsHome(qint64 from, qint64 to);
    // Every tonic of the home key reached from its dominant, with its
    // repeats, is heard at home (a minor tune's V7-i is no V/vi-vi of its
    // relative major).
    void settleReturnsHome();
    // The dominant before a return home, and the ii or IV before that
    // dominant, are heard in the home key (iiø-V7-i of a minor tune, not
    // ii/vi-V/vi of its relative major going on).
    void leadIntoReturnsHome();
    // A minor tonic that its dominant reaches twice, or that sounds as the
    // minor key's own (a line cliche's i(maj7) or i6, which the relative
    // major does not hold), with the iiø-V that leads into it, is in the
    // minor key where the chords were heard in its relative major: a ballad
    // in D minor that ends in F, a bridge in G minor of a tune in Bb. A
    // single V7-vi, or vi held as the major key's own chord, stays vi.
    void hearMinorTonicAreas();
    // A chart that opens and closes on the same tonic chord ends in the key
    // it opened in: a closing run in another key, which that key never
    // reaches by a cadence of its own and which the opening key reads
    // throughout (a minor pop song's iv-v-bVI-bVII-i), goes home whole;
    // otherwise the closing chord does.
    void endInTheOpeningKey();
    // A passage in another key than the home key, which the home key reads
    // throughout and which never resolves a dominant onto its own tonic, is
    // heard at home: a loop that opens on vi or IV, a pop verse that sits on
    // IV or bVII, wherever it stands in the chart.
    void absorbRunsAwayFromHome();
    // A minor tune's opening tonic chord, said again and held inside a
    // passage in another key, is home again: the held Cm7 after a passage in
    // Ab is no iii of Ab going on.
    void holdTheOpeningMinorTonic();
    // How much a key is heard as the chart's centre: its tonics, more at
    // the chart's ends, at the start of each turn of a loop of loop chords
    // (0 none) and where its dominant (or a minor key's bVII) resolves onto
    // them, and where it is held; with cadences, how many of its tonics are
    // reached from its dominant.
    qint64 tonicEvidence(qint64 key, qint64 loop, qint64* cadences = nullptr);
    // The root and chord of chord c ({-1, -1} when no key reads it).
    std::pair<qint64, qint64> chordAt(qint64 c) const;
    // The length (2 to 4 chords) of the loop the chart goes round, 0 none.
    qint64 loopLength() const;
    // The key whose tonic the chart returns to most becomes its home, in
    // place of the key its first or last chord alone gave: a minor tune read
    // in its relative major, bVI or bII, a chorale that opens on an upbeat V
    // and ends on a half cadence, a song that opens on IV or V.
    void preferTheTonalCentre();
    // Whether chords from..to hold a two-five-one of key (ii, V, I one after
    // the other, I last but for its repeats).
    bool holdsTwoFiveOne(qint64 key, qint64 from, qint64 to);
    // A two-five-one into a key a tone or more down, or a third away, heard
    // as a tonicisation inside the key around it, is named in its own key
    // with its tonic's repeats (Fmaj7 | Fm7 Bb7 | Ebmaj7: Eb, not bVII).
    void nameTwoFiveOneModulations();
    // Coltrane changes: V7-I cadences onto major tonics a major third
    // apart, one after the other, each name their tonic's key (not bVI and
    // III of one key around them).
    void nameColtraneChanges();
    // A major chart's passage that cadences twice onto its V through V/V,
    // holding only chords of the dominant key between, modulates to the
    // dominant (a chorale's second phrase); a single V/V-V is a half cadence.
    void nameModulationsToTheDominant();
    // A chart whose chords all lie in one major scale holds no accidental
    // that could take it to another key: it is heard in one key from end to
    // end (the scale's major key, its relative minor, or its Mixolydian or
    // Dorian mode): the home key where it is one of them, else the one that
    // holds most of its chords, else the one its tonics weigh most for (a
    // pop song that ends on IV or V, or vamps on I-IV, is no song in IV's
    // key).
    void holdOneScaleInOneKey();
    bool homeOpensAndCloses = false;
    bool homeOpensOnISeven = false; // the chart opens on the home key's I7
    // A chart that opens and closes on the same chord in one key gives it
    // the same function there (the closing I7 of a blues turnaround).
    void closeOnTheOpeningFunction();
    // A tune that opens on the dominant seventh of its home tonic opens on
    // its I7 (a swing or bossa tune's tonic colour), not on V/IV, and the
    // same chord is I7 wherever the tune comes back to it.
    void openOnTheHomeTonic();
    void orderCandidatesByScore();
    void findModulations();
    std::vector<fNodeCandidatePivotPair> buildResult(bool isBlues);
    std::vector<fNodeCandidatePivotPair> applyFunctionRewrites(std::vector<fNodeCandidatePivotPair> pairs,
                                                               bool isBlues) const;
    // Off the blues map: tritone substitutes read as the dominants of
    // flat degrees become subV of the chord they go to, and the blues' IV7
    // and I7 where nothing resolves are IV7 and I7, not V/bVII and V/IV.
    void rewriteUnresolvedDominants(std::vector<fNodeCandidatePivotPair>& pairs) const;

    qint64 chordCount() const { return allfNodesInAllkeysArray.front().chordCount(); }
    QRVfNodesColInAKey& listAt(qint64 key, qint64 chord)
    {
        return allfNodesInAllkeysArray[size_t(key)].fNodesColArray[size_t(chord)];
    }
    bool hasReading(qint64 key, qint64 chord) const
    {
        return key >= 0 && key < 24 && chord >= 0 && chord < chordCount() &&
            !allfNodesInAllkeysArray[size_t(key)].fNodesColArray[size_t(chord)].isEmpty();
    }
    float& amort(qint64 key, qint64 chord) { return allfNodesInAllkeysArray[size_t(key)].amortKeyCosts[size_t(chord)]; }

private:
    bool logsOn = true;
    bool isTonicAt(qint64 key, qint64 c) const;
    bool cadenceOntoTonicAt(qint64 key, qint64 c);
    void log(const QString& line) const;
    // The keys that read chord c, cheapest first (L(c)).
    std::vector<KeyCost> keyCostsAt(qint64 c);
    // The run lengths of the chords from..to, which must start and end runs.
    void setRunLengths(qint64 from, qint64 to);
    // computeBestKeys after the amortised costs of chords from..to changed.
    void refreshBestKeys(qint64 from, qint64 to);
    // The last chord from t on that says chord t again in the key column.
    qint64 lastRepeatOf(qint64 key, qint64 t) const;
    // Chords from..to heard in key, their keys chosen again where one moved.
    void holdInKey(qint64 key, qint64 from, qint64 to);
    qint64 best(qint64 c) const { return bestKeysByChordIndex[size_t(c)].key; }
    qint64 len(qint64 c) const { return bestKeysByChordIndex[size_t(c)].keyLength; }
    const std::vector<KeyCost>& L(qint64 c) const { return allChordsCostsInAllKeysByIndex[size_t(c)]; }
    // The key at position n of L(c), -1 when the list is shorter.
    qint64 keyAt(qint64 c, size_t n) const { return n < L(c).size() ? L(c)[n].K : -1; }
};
