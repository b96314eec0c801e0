/*
 * Finds a chord-scale pair's upper structures. It walks every triple of the pair's non-avoid scale
 * notes in scale order and skips triples with no tension. Each remaining triple becomes two
 * semitone distances above its lowest note. Those distances are looked up in a fixed table that
 * gives the structure's kind and which of the three notes is its root. The shared instance holds
 * no state, so calculateUSTs depends only on the pair.
 */
#include "Chordwell/structures/QRVUpperStructuresMaster.h"

#include "Chordwell/structures/KUST.h"
#include "Chordwell/structures/QRVStoredStructureChordPair.h"

#include <array>

namespace {

enum class Root { Low, Middle, High };

// d1 and d2 are the middle and top notes' distances above the lowest. No (d1, d2) pair appears
// twice in the table, so a triple matches at most one entry.
struct Pattern {
    int d1;
    int d2;
    int kind;
    Root root;
};

// Semitones of the middle and the highest note above the lowest one.
constexpr std::array<Pattern, 16> kPatterns{{
    {4, 7, KUST::majorTriadID, Root::Low},
    {3, 8, KUST::majorTriadID, Root::High},
    {5, 9, KUST::majorTriadID, Root::Middle},
    {3, 7, KUST::minorTriadID, Root::Low},
    {4, 9, KUST::minorTriadID, Root::High},
    {5, 8, KUST::minorTriadID, Root::Middle},
    {4, 8, KUST::augmentedTriadID, Root::Low},
    {5, 10, KUST::perfectQuartalID, Root::Low},
    {5, 7, KUST::perfectQuartalID, Root::High},
    {2, 7, KUST::perfectQuartalID, Root::Middle},
    {6, 11, KUST::maj7Sharp4QuartalID, Root::Low},
    {5, 6, KUST::maj7Sharp4QuartalID, Root::High},
    {1, 7, KUST::maj7Sharp4QuartalID, Root::Middle},
    {5, 11, KUST::maj74QuartalID, Root::Low},
    {6, 7, KUST::maj74QuartalID, Root::High},
    {1, 6, KUST::maj74QuartalID, Root::Middle},
}};

} // namespace

QRVUpperStructuresMaster& QRVUpperStructuresMaster::shared()
{
    // A function-local static, built on first use.
    static QRVUpperStructuresMaster instance;
    return instance;
}

std::vector<QRVUST> QRVUpperStructuresMaster::calculateUSTs(const QRVStoredStructureChordPair& pair) const
{
    // Avoid notes are dropped first, so the triple indices below run over the non-avoid notes
    // only, in their scale order.
    std::vector<QRVStoredDegreeNote> notes;
    for (const QRVStoredDegreeNote& note : pair.notasInScale())
        if (!note.isAvoid)
            notes.push_back(note);

    std::vector<QRVUST> triads;
    const size_t count = notes.size();
    if (count < 3)
        return triads;
    // The strictly increasing indices i < j < k visit each triple once. Exactly three notes give a
    // single triple.
    for (size_t i = 0; i + 2 < count; ++i) {
        for (size_t j = i + 1; j + 1 < count; ++j) {
            for (size_t k = j + 1; k < count; ++k) {
                const QRVStoredDegreeNote& low = notes[i];
                const QRVStoredDegreeNote& mid = notes[j];
                const QRVStoredDegreeNote& high = notes[k];
                const int tensions = int(low.isTension) + int(mid.isTension) + int(high.isTension);
                // Triads made only of chord tones are not upper structures and are skipped.
                if (tensions == 0)
                    continue;
                const int sLow = low.midiMod12(0);
                auto above = [sLow](const QRVStoredDegreeNote& note) {
                    const int s = note.midiMod12(0);
                    // Lifting a value below the lowest note's value by 12 measures each distance
                    // upward within an octave. For example, values 7, 11, 2 give 7, 11, 14, that
                    // is d1 4 and d2 7, a major triad rooted on the lowest note. A triple where d1
                    // exceeds d2 matches no table entry.
                    return s < sLow ? s + 12 : s;
                };
                const int sMid = above(mid);
                const int sHigh = above(high);
                const int d1 = sMid - sLow;
                const int d2 = sHigh - sLow;
                for (const Pattern& pattern : kPatterns) {
                    if (pattern.d1 != d1 || pattern.d2 != d2)
                        continue;
                    QRVUST ust;
                    // The two other notes, the lower one first.
                    const QRVStoredDegreeNote* first = &mid;
                    const QRVStoredDegreeNote* second = &high;
                    int sFirst = sMid;
                    int sSecond = sHigh;
                    if (pattern.root == Root::Low) {
                        ust.rootDN = low;
                    } else if (pattern.root == Root::Middle) {
                        ust.rootDN = mid;
                        first = &low;
                        sFirst = sLow;
                    } else {
                        // With the root on top, the two lower notes follow it. For example, values
                        // 0, 4, 9 match (4, 9) as a minor triad: the root is 9, dn2 is 0 and dn3
                        // is 4.
                        ust.rootDN = high;
                        first = &low;
                        sFirst = sLow;
                        second = &mid;
                        sSecond = sMid;
                    }
                    if (sSecond < sFirst)
                        std::swap(first, second);
                    ust.dn2 = *first;
                    ust.dn3 = *second;
                    // The count of tension notes in the triple, from 1 to 3.
                    ust.tensionAmount = tensions;
                    ust.ustID = pattern.kind;
                    triads.push_back(ust);
                    // Since each distance pair is unique in the table, no later entry could match.
                    break;
                }
            }
        }
    }
    return triads;
}
