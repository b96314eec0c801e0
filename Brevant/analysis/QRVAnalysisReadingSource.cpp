/*
 * Lists the readings a style map offers for one chord in one key. A function qualifies when its
 * root, and its fixed bass where it has one, land on the chord's pitch classes once moved up by
 * the key root. Each of its pairs with the chord's structure then becomes a scored record, and the
 * records are returned best first.
 */
#include "Brevant/analysis/QRVAnalysisReadingSource.h"

#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"

#include <algorithm>

namespace roles = QRVAnalysisFunctionRoles;

QRVAnalysisReadingSource::QRVAnalysisReadingSource(std::shared_ptr<const QRVAnalysisStyleMap> map, qint64 mapNumber,
                                                   bool allowim7)
    : map(std::move(map))
    , mapNumber(mapNumber)
    , allowim7(allowim7)
{
}

std::vector<fOidChChScPoints> QRVAnalysisReadingSource::candidates(const Chord& chord, int keyRoot) const
{
    constexpr qint64 plainPoints = 30;
    std::vector<fOidChChScPoints> records;
    if (!map || keyRoot < 0 || keyRoot > 11)
        return records;
    for (const QRVAnalysisStyleMap::Function& f : map->functions) {
        // Example: a function 7 semitones above the tonic, in key root 5, sits on (7 + 5) % 12 =
        // 0.
        if ((f.rootAboveTonic + keyRoot) % 12 != chord.root)
            continue;
        // A function of fixed inversion needs that bass; a chord without a
        // bass is in root position.
        if (f.inversionPermited > 0 && (chord.bass < 0 || (f.fixedBassAboveTonic + keyRoot) % 12 != chord.bass))
            continue;
        for (const QRVAnalysisStyleMap::Pair& pair : f.pairs) {
            // Map 0 keeps every pair; any other map keeps only the included ones.
            if ((!pair.include && mapNumber != 0) || pair.chordID != chord.structure)
                continue;
            if (roles::isMinorTonic(f.originalID) && pair.chordID == 69 && (pair.scaleID == 2 || !allowim7))
                continue;
            // Default pairs, and this one chord on the major tonic, score four times the plain 30,
            // that is 120.
            const bool fourTimes = pair.isDefault || (f.originalID == roles::majorTonic && pair.chordID == 71);
            records.push_back(
                {f.originalID, pair.symbol, pair.chordID, pair.scaleID, fourTimes ? 4 * plainPoints : plainPoints});
        }
    }
    // The sort is stable, so records of equal score keep map order.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.points > b.points; });
    return records;
}
