// The chords that lie inside a structure, and the upper structures a scale
// offers above its chord.
#include "Chordwell/structures/QRVStructures.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/structures/QRVStructure.h"

namespace {

// The node of an interval of s semitones: 7 * s mod 12.
int nodeOfInterval(int semitones)
{
    // Example: 7 semitones gives 49 mod 12 = 1 and 2 semitones gives 14 mod 12 = 2, so a node
    // counts positions in steps of fifths. The semitones are first passed through validMidiMod12.
    return (7 * KStoredMaster::validMidiMod12(semitones)) % 12;
}

// True when every node set in inner (only its first 12 entries are read) is also set in outer. A
// set node past outer's end counts as missing, and an empty inner always passes.
bool holdsAll(const std::vector<bool>& outer, const std::vector<bool>& inner)
{
    for (std::size_t k = 0; k < inner.size() && k < 12; ++k)
        if (inner[k] && (k >= outer.size() || !outer[k]))
            return false;
    return true;
}

} // namespace

QRVStructures::Sts QRVStructures::chordsOnRoot(const QRVStructure& st, const Sts& sources,
                                               bool QRVStructure::*flag) const
{
    // A chord lies in st on the root when every note of it, unshifted, is a
    // member of st: its belonging list lies inside st's.
    Sts chords;
    for (const St& chord : sources) {
        // flag picks the member that marks the chord kind, such as &QRVStructure::isTriad; sources
        // without it are skipped.
        if (!((*chord).*flag))
            continue;
        // This resets the shift on the shared source object itself, so the value persists after
        // the call; allTriadsInStructureArray may later leave it at another shift.
        chord->nodeShift = 0;
        if (holdsAll(st.nodeBelongingArray, chord->nodeBelongingArray))
            chords.push_back(chord);
    }
    return chords;
}

QRVStructures::Sts QRVStructures::triadsArrayForStructure(const St& st)
{
    return chordsOnRoot(*st, triadSourcesArray, &QRVStructure::isTriad);
}

QRVStructures::Sts QRVStructures::add9sArrayForStructure(const St& st)
{
    return chordsOnRoot(*st, add9sSourcesArray, &QRVStructure::isAdd9);
}

QRVStructures::Sts QRVStructures::sixthsArrayForStructure(const St& st)
{
    return chordsOnRoot(*st, sixthChordsArray, &QRVStructure::isSixth);
}

QRVStructures::Sts QRVStructures::seventhsArrayForStructure(const St& st)
{
    return chordsOnRoot(*st, seventhSourcesArray, &QRVStructure::isSeventh);
}

QRVStructures::Sts QRVStructures::allChordsInStructure(const St& st)
{
    Sts all = triadsArrayForStructure(st);
    // The result lists triads, then add9 chords, sixths and sevenths; a chord found in more than
    // one list appears more than once.
    for (const Sts& part : {add9sArrayForStructure(st), sixthsArrayForStructure(st), seventhsArrayForStructure(st)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<bool> QRVStructures::shiftNodeBelongingArray(const std::vector<bool>& array, int shift)
{
    std::vector<bool> shifted(12, false);
    if (array.size() != 12)
        return shifted;
    // shifted[k] takes array[(k - shift) mod 12], so each member moves up by shift nodes: with
    // shift 2, node 11 lands on node 1. An array not of 12 entries yields all false.
    for (int k = 0; k < 12; ++k)
        shifted[size_t(k)] = array[size_t(KStoredMaster::validMidiMod12(k - shift))];
    return shifted;
}

bool QRVStructures::areBelongingArraysTouching(const std::vector<bool>& a, const std::vector<bool>& b)
{
    // Compares only the nodes both arrays have, up to 12, and returns true at the first node set
    // in both.
    for (std::size_t k = 0; k < 12 && k < a.size() && k < b.size(); ++k)
        if (a[k] && b[k])
            return true;
    return false;
}

QRVStructures::Sts QRVStructures::allTriadsInStructureArray(const St& st)
{
    Sts triads;
    for (const St& t : triadSourcesArray) {
        if (!t->isTriad)
            continue;
        // Triads with any degree naming a 4, such as sus4, are left out.
        bool hasFourth = false;
        for (const auto& note : t->notesArrayByMidi)
            hasFourth = hasFourth || note->degree(false).contains(QLatin1Char('4'));
        if (hasFourth)
            continue;
        // Tries the 12 node shifts in order and keeps the triad once, at the first shift that
        // fits. nodeShift stays at that shift, or at 11 when none fits.
        for (int shift = 0; shift < 12; ++shift) {
            t->nodeShift = shift;
            if (holdsAll(st->nodeBelongingArray, shiftNodeBelongingArray(t->nodeBelongingArray, shift))) {
                triads.push_back(t);
                break;
            }
        }
    }
    return triads;
}

std::shared_ptr<QRVNodeNoteAcc> QRVStructures::transformNodeNoteAcc(const QRVNodeNoteAcc& nacc,
                                                                    const QRVStructure& to) const
{
    // Example: a tone at midi 67 over a root of 60 is 7 semitones up, which is node 1; the new
    // note also carries the root and the target's belonging list.
    const int r = KStoredMaster::validMidiMod12(to.root());
    return std::make_shared<QRVNodeNoteAcc>(nodeOfInterval(nacc.midi() - r), r, to.nodeBelongingArray);
}

bool QRVStructures::uSTContainsAvoids(const QRVStructure& in, const QRVStructure& ust) const
{
    // True at the first chord tone of ust that lands on an avoid node of in, measured from in's
    // root.
    for (const auto& tone : ust.ctArray)
        if (in.isNodeAvoid(nodeOfInterval(tone->midi() - in.root())))
            return true;
    return false;
}

int QRVStructures::amountOfTensionsInUST(const QRVStructure& in, const QRVStructure& ust) const
{
    int count = 0;
    for (const auto& tone : ust.ctArray)
        count += transformNodeNoteAcc(*tone, in)->isTension() ? 1 : 0;
    return count;
}

std::vector<QRVStructures::Notes> QRVStructures::allUSTs(const St& in, int minAmountOfTensions, int maxAmountOfTensions)
{
    std::vector<Notes> result;
    for (const St& candidate : triadsForUSTArray) {
        // The copy takes each setRoot below, so the candidate list itself is left unchanged.
        const St o = candidate->copy();
        for (int g : o->containedArray(*in)) {
            // Each value from containedArray is read as a node offset: the root goes 7 * g
            // semitones above in's root, so g = 1 over root 0 gives 7.
            o->setRoot(KStoredMaster::validMidiMod12(7 * g + in->root()));
            if (uSTContainsAvoids(*in, *o))
                continue;
            const int count = amountOfTensionsInUST(*in, *o);
            if (count < minAmountOfTensions || count > maxAmountOfTensions)
                continue;
            Notes ust;
            for (const auto& tone : o->ctArray)
                ust.push_back(transformNodeNoteAcc(*tone, *in));
            result.push_back(ust);
        }
    }
    // When no candidate fits and the minimum is below 1, the fallback uses in's own chord tones
    // without transforming them. Otherwise the search runs again over 0 to 3 tensions, and that
    // second pass stops here because its minimum is 0.
    if (!result.empty())
        return result;
    if (minAmountOfTensions < 1) {
        // The structure's own first chord tones (as many as it has, up to three).
        Notes own(in->ctArray.begin(), in->ctArray.begin() + std::min<std::ptrdiff_t>(3, in->ctArray.size()));
        if (!own.empty())
            result.push_back(own);
        return result;
    }
    return allUSTs(in, 0, 3);
}
