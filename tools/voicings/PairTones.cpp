/*
 * Reduces a stored chord-scale pair to plain integer pitch classes for the voicing styles.
 * PairTones::of copies the chord tones, the third, fifth and seventh, the tensions, guide tones,
 * triads, scale and inversion basses from the pair. allowed() returns the chord tones plus the
 * tensions. of() calls allowed() itself so that it keeps only triads made of those notes. bassOf
 * reads back the inversion basses that of() stored.
 */
#include "PairTones.h"

#include <algorithm>

namespace voicings {

namespace {

int pitchClass(const QRVStoredDegreeNote& note)
{
    return note.midiMod12(0);
}

// The first of the preferred pitch classes that the list holds.
std::optional<int> firstOf(const std::vector<int>& list, std::initializer_list<int> preferred)
{
    // The order of the preferred list decides the pick: with the ninth's {2, 1, 3}, a list holding
    // both 1 and 2 yields 2.
    for (int pc : preferred) {
        if (std::find(list.begin(), list.end(), pc) != list.end())
            return pc;
    }
    return std::nullopt;
}

} // namespace

PairTones PairTones::of(const QRVStoredStructureChordPair& pair)
{
    PairTones tones;
    tones.catMID = pair.catMID;
    tones.isDominant = pair.isDominant;
    for (const auto& tone : pair.chordTones) {
        if (tone.isValid)
            tones.chordTones.push_back(pitchClass(tone));
    }
    if (pair.ctThirdOrSus4.isValid)
        tones.third = pitchClass(pair.ctThirdOrSus4);
    if (pair.ctFifth.isValid)
        tones.fifth = pitchClass(pair.ctFifth);
    if (pair.ctSeventhOrSixth.isValid)
        tones.seventh = pitchClass(pair.ctSeventhOrSixth);
    // Only a fifth of pitch class 7 counts as perfect; a missing fifth (-1) or another pitch class
    // such as 6 or 8 does not.
    tones.fifthIsPerfect = tones.fifth == 7;
    for (const auto& tension : pair.nonAvoidTensions) {
        const int pc = pitchClass(tension);
        // A tension whose pitch class is already a chord tone, or already listed, is skipped, so
        // tensions never repeat the chord tones.
        if (tension.isValid &&
            std::find(tones.chordTones.begin(), tones.chordTones.end(), pc) == tones.chordTones.end() &&
            std::find(tones.tensions.begin(), tones.tensions.end(), pc) == tones.tensions.end())
            tones.tensions.push_back(pc);
    }
    // Sorting makes the tensions run from low to high whatever order the pair lists them in.
    std::sort(tones.tensions.begin(), tones.tensions.end());
    tones.ninth = firstOf(tones.tensions, {2, 1, 3});
    tones.eleventh = firstOf(tones.tensions, {5, 6});
    tones.thirteenth = firstOf(tones.tensions, {9, 8});
    for (const auto& guide : pair.guideTones) {
        if (guide.isValid)
            tones.guideTones.push_back(pitchClass(guide));
    }
    // allowed() is taken only after the tensions are final, because each triad is checked against
    // it.
    const std::set<int> permitted = tones.allowed();
    for (const auto& ust : pair.usts) {
        std::vector<int> triad{pitchClass(ust.rootDN), pitchClass(ust.dn2), pitchClass(ust.dn3)};
        if (ust.rootDN.isValid && ust.dn2.isValid && ust.dn3.isValid &&
            std::all_of(triad.begin(), triad.end(), [&](int pc) { return permitted.count(pc) > 0; }))
            tones.triads.push_back(triad);
    }
    tones.scale = pair.relativeMidisMod12InScale();
    for (int inversion = 0; inversion < 4; ++inversion) {
        const auto bass = pair.bassStoredDegreeNoteByInversion(inversion, 0, 0);
        // A bass the pair cannot give falls back to 0, the root.
        tones.inversionBass[inversion] = bass.isValid ? pitchClass(bass) : 0;
    }
    return tones;
}

std::set<int> PairTones::allowed() const
{
    std::set<int> notes(chordTones.begin(), chordTones.end());
    notes.insert(tensions.begin(), tensions.end());
    return notes;
}

int PairTones::bassOf(int inversion) const
{
    return inversion >= 0 && inversion < 4 ? inversionBass[inversion] : 0;
}

} // namespace voicings
