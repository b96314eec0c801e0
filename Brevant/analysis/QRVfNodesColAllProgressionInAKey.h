#pragma once
#include "Brevant/analysis/QRVfNodesColInAKey.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// One key column of the analysis over the whole chart: the readings of every
// chord in this key, the cost of the chart read in this key from each chord
// to the end, the tonic readings found, and the amortised per-chord costs
// (path costs after the tonic discounts and the penalties for chords without
// a reading) that the choice of keys compares.
//
// The column stores the readings of all its chords in one array, chord after
// chord, and each chord's list is a span of it: no reading and no list takes
// memory of its own, and a walk over the column reads memory in order. The
// array keeps its memory from one chart to the next.
class QRVfNodesColAllProgressionInAKey {
public:
    std::vector<QRVfNodesColInAKey> fNodesColArray; // one list per chord, spans of the column's store
    qint64 keyMm = 0;
    std::vector<qint64> tonicIndexArray;
    std::vector<float> originalKeyCosts;
    std::vector<float> amortKeyCosts;
    QStringList niceKeys;
    bool logs = true; // console lines of the computations

    QRVfNodesColAllProgressionInAKey(qint64 keyMm, const QStringList& niceKeys);
    // A copy's lists are spans of its own store.
    QRVfNodesColAllProgressionInAKey(const QRVfNodesColAllProgressionInAKey& other);
    QRVfNodesColAllProgressionInAKey& operator=(const QRVfNodesColAllProgressionInAKey& other);
    QRVfNodesColAllProgressionInAKey(QRVfNodesColAllProgressionInAKey&&) noexcept = default;
    QRVfNodesColAllProgressionInAKey& operator=(QRVfNodesColAllProgressionInAKey&&) noexcept = default;

    // Empty lists for count chords and no costs; the store keeps its memory.
    void resetChords(qint64 count);
    // Room for count readings in all, so that adding them moves nothing.
    void reserveReadings(size_t count);
    // Appends a copy of the reading to the list of chord; false (nothing
    // added) for a chord outside the column. Readings added in chord order
    // go to the end of the store; one added to an earlier chord moves the
    // readings after it.
    bool addReading(qint64 chord, const fNodeCandidate& reading);
    size_t readingCount() const { return readings.size(); }

    void computeKeyCosts(bool isBlues, bool allowim7);
    // The cost of the readings from chord a over n chords (-1: to the end).
    // Reorders the lists it visits by ascending sum.
    float pathCost(qint64 from, qint64 length);
    void findTonics(bool isBlues, bool allowim7);
    void discountAroundTonic(qint64 tonic, bool isBlues, qint64 span, float factor);
    // A chart most often closes on its tonic: a tonic reading of the last
    // chord discounts the span chords before it as strongly as a tonic on the
    // first chord discounts the chords after it (factors 0.0025, 0.00025,
    // 0.000025 in a major key, twice that in a minor one), so the closing
    // cadence is heard in the key it resolves to. Only after a cadence: its
    // dominant before it, or its IV or iv where the chart opened on it (a
    // closing dominant seventh after its dominant only). Nothing for another
    // chord, nor for a chart that ends on a V (a half cadence) or on a loop's
    // IV.
    void discountBeforeClosingTonic(qint64 tonic, qint64 span, float factor);
    // The discount of a closing tonic, for the opening tonic of a chart that
    // ends on its dominant and so goes back to the top.
    void discountBeforeReturnToTheTop(qint64 span, float factor);
    // Every amortised cost times factor when the chart opens and closes on
    // the same chord and it is a tonic of this key there.
    void discountHomeKey(float factor);
    // The nearest chord before chord c that is not c said again; -1 for none.
    qint64 chordBefore(qint64 c) const;
    // Whether chord c has a reading in this key whose function passes test.
    template <class Test>
    bool readsAs(qint64 c, Test test) const
    {
        if (c < 0 || c >= chordCount())
            return false;
        for (const auto& n : fNodesColArray[size_t(c)].fNodeArray)
            if (test(n->originalID))
                return true;
        return false;
    }
    // Whether two chords are the same chord said again (the same readings).
    static bool sameChord(const QRVfNodesColInAKey& a, const QRVfNodesColInAKey& b);

    bool isMinor() const { return keyMm > 11; }
    qint64 chordCount() const { return qint64(fNodesColArray.size()); }
    bool isEmptyAt(qint64 chord) const { return fNodesColArray[size_t(chord)].isEmpty(); }

private:
    std::vector<fNodeCandidate> readings; // every chord's readings, in chord order
    std::vector<uint32_t> firstReading;   // per chord, where its readings start in the store
    qint64 lastChordRead = -1;           // the last chord with a reading: later ones are appended
    // Points every chord's list at its readings in the store.
    void pointListsAtReadings();
    void log(const QString& line) const;
    void logCosts(const QString& title, const std::vector<float>& costs) const;
};
