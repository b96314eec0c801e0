/*
 * Picks the one note written on each chord for target-note practice. targetNote takes the chord's
 * pair (the pivot pair for a real pivot that has one) and gets a degree from targetDegree, which
 * runs chosenDegree's switch over the settings' targetNoteID and falls back to the root. It then
 * places that degree in the register that clefInt selects. Random kinds, and chords without two
 * earlier targets, take a fresh pick at one edge of the register. Line kinds 8-10 take the
 * candidate nearest the previous target, and single kinds go through smoothedTarget. Nothing is
 * kept between calls.
 */
#include "Brevant/analysis/QRVTargetNotesMaster.h"

#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVRandomBool.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVStoredStructureChordPair.h"
#include "Platform/foundation/RandomSource.h"

#include <QDebug>

#include <algorithm>
#include <vector>

namespace {

const QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

// Keeps the valid notes in their order; an all-invalid input gives an empty vector, which randomOf
// turns into nullopt and orRoot into the root.
std::vector<QRVStoredDegreeNote> valid(const std::vector<QRVStoredDegreeNote>& notes)
{
    std::vector<QRVStoredDegreeNote> out;
    std::copy_if(notes.begin(), notes.end(), std::back_inserter(out),
                 [](const QRVStoredDegreeNote& n) { return n.isValid; });
    return out;
}

bool allValid(const std::vector<QRVStoredDegreeNote>& notes)
{
    return std::all_of(notes.begin(), notes.end(), [](const QRVStoredDegreeNote& n) { return n.isValid; });
}

// A uniform choice; absent when there is nothing to choose from.
std::optional<QRVStoredDegreeNote> randomOf(const std::vector<QRVStoredDegreeNote>& candidates)
{
    if (candidates.empty())
        return std::nullopt;
    return candidates[size_t(plat::RandomSource::uniform(candidates.size()))];
}

bool usable(const QRVStoredDegreeNote& n)
{
    return n.isValid && !n.isAvoid;
}

struct Register {
    int low;
    int high;
};

// A clefInt of 0 selects the treble window; any other value selects the bass window.
Register currentRegister()
{
    if (settings().clefInt == 0)
        return {QRVTargetNotesMaster::trebleLow, QRVTargetNotesMaster::trebleHigh};
    return {QRVTargetNotesMaster::bassLow, QRVTargetNotesMaster::bassHigh};
}

// A pivot pair is used only when the function is a real pivot and actually holds one; otherwise
// the plain realPair.
const QRVStoredStructureChordPair& pairOf(const QRVStoredFunction& f)
{
    return (f.realPivotF && f.realPivotPair) ? *f.realPivotPair : f.realPair;
}

} // namespace

QRVTargetNotesMaster::QRVTargetNotesMaster()
    : gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
{
}

QRVTargetNotesMaster& QRVTargetNotesMaster::sharedTargetNotesMaster()
{
    // Built on the first call and shared by every caller afterwards.
    static QRVTargetNotesMaster master;
    return master;
}

QString QRVTargetNotesMaster::targetNoteName(qint64 kind)
{
    static const char* const names[] = {
        "Chord-Tone: Root",   "Chord-Tone: 3rd (sus4)", "Chord-Tone: Fifth", "Chord-Tone 7 (6th)", "Tension: 9 (Root)",
        "Tension: 11 (3rd)",  "Tension: 13 (5th)",      "Guide-Tone Lines",  "Chord-Tone Lines",   "Tension Lines",
        "Random Chord-Tones", "Random Tensions",        "Random Scale-Tones"};
    // Kinds 1-13 index names[kind - 1], so kind 8 gives "Guide-Tone Lines"; 0, negatives and
    // anything past 13 give an empty string.
    if (kind < 1 || kind > 13)
        return QString();
    return QString::fromLatin1(names[kind - 1]);
}

// The groups do not follow numeric order: 1-7 are single notes, 11-13 random notes and 8-10 lines.
qint64 QRVTargetNotesMaster::targetNoteGroup(qint64 kind)
{
    if (kind >= 1 && kind <= 7)
        return 1;
    if (kind >= 11 && kind <= 13)
        return 2;
    if (kind >= 8 && kind <= 10)
        return 3;
    return 0;
}

qint64 QRVTargetNotesMaster::targetNoteGroup() const
{
    return targetNoteGroup(settings().targetNoteID);
}

QString QRVTargetNotesMaster::targetNoteName() const
{
    return targetNoteName(settings().targetNoteID);
}

bool QRVTargetNotesMaster::hasAlteredNinthsOnly(const QRVStoredStructureChordPair& pair)
{
    bool flat = false;
    bool sharp = false;
    bool natural = false;
    for (const auto& t : pair.nonAvoidTensions) {
        if (!t.isValid)
            continue;
        // Pitch classes at offset 0: 1 counts as the flat ninth, 2 as the natural ninth, and 3 as
        // the sharp ninth only when its cttension text contains a '9'.
        const int pc = t.midiMod12(0);
        flat |= pc == 1;
        sharp |= pc == 3 && t.cttension.contains(QLatin1Char('9'));
        natural |= pc == 2;
    }
    // The pair's named ninth may itself be an altered one.
    natural |= usable(pair.ninth) && pair.ninth.midiMod12(0) == 2;
    // Example: a dominant pair with b9 and #9 tensions gives true, but a usable named ninth of
    // pitch class 2 makes it false.
    return pair.isDominant && flat && sharp && !natural;
}

QRVStoredDegreeNote QRVTargetNotesMaster::targetDegree(const QRVStoredStructureChordPair& pair) const
{
    // A pair without the chosen degree (the quartal 47 has no fifth, add9 no
    // seventh) targets its root: the empty note would be written as "-".
    const QRVStoredDegreeNote chosen = chosenDegree(pair);
    return chosen.isValid ? chosen : pair.ctRoot;
}

QRVStoredDegreeNote QRVTargetNotesMaster::seventhOrSixth(const QRVStoredStructureChordPair& pair)
{
    // A chord counted with the triads may still hold a seventh (the quartal
    // C47 is C-F-Bb): its seventh is targeted, a plain triad's root.
    if (pair.ctSeventhOrSixth.isValid)
        return pair.ctSeventhOrSixth;
    // The first valid chord tone with pitch class 10 or 11 at offset 0 is taken, so the scan
    // follows the order of chordTones.
    for (const QRVStoredDegreeNote& tone : pair.chordTones)
        if (tone.isValid && (tone.midiMod12(0) == 10 || tone.midiMod12(0) == 11))
            return tone;
    return pair.ctRoot;
}

QRVStoredDegreeNote QRVTargetNotesMaster::chosenDegree(const QRVStoredStructureChordPair& pair) const
{
    const qint64 kind = settings().targetNoteID;
    // A kind whose candidates are all missing from the pair targets the root.
    const auto orRoot = [&pair](const std::optional<QRVStoredDegreeNote>& n) { return n ? *n : pair.ctRoot; };
    switch (kind) {
    case 1:
        return pair.ctRoot;
    case 2:
        return pair.ctThirdOrSus4;
    case 3:
        return pair.ctFifth;
    case 4:
        return seventhOrSixth(pair);
    case 5: {
        if (hasAlteredNinthsOnly(pair)) {
            std::vector<QRVStoredDegreeNote> ninths;
            for (const auto& t : pair.nonAvoidTensions)
                if (t.isValid && (t.midiMod12(0) == 1 || t.midiMod12(0) == 3))
                    ninths.push_back(t);
            // Here ninths holds at least the b9 and the #9, so front and back differ; the coin
            // decides which of the two, in tension order, is written.
            return QRVRandomBool().evenOdds() ? ninths.front() : ninths.back();
        }
        return usable(pair.ninth) ? pair.ninth : pair.ctRoot;
    }
    case 6:
        return usable(pair.eleventh) ? pair.eleventh : pair.ctThirdOrSus4;
    case 7:
        // A usable thirteenth is still replaced by the fifth when the chord symbol contains ".7".
        return (usable(pair.thirteenth) && !pair.chordSymbol.contains(QStringLiteral(".7"))) ? pair.thirteenth
                                                                                             : pair.ctFifth;
    case 8:
        return orRoot(randomOf(valid(pair.guideTones)));
    case 9:
    case 11:
        return orRoot(randomOf(valid(pair.chordTones)));
    case 10:
    case 12:
        // Kinds 10 and 12 draw from the tensions only when there are some and all of them are
        // valid; otherwise they draw from the valid guide tones.
        if (!pair.nonAvoidTensions.empty() && allValid(pair.nonAvoidTensions))
            return orRoot(randomOf(pair.nonAvoidTensions));
        return orRoot(randomOf(valid(pair.guideTones)));
    case 13: {
        std::vector<QRVStoredDegreeNote> candidates = valid(pair.chordTones);
        if (!allValid(pair.nonAvoidTensions)) {
            const auto tensions = valid(pair.nonAvoidTensions);
            candidates.insert(candidates.end(), tensions.begin(), tensions.end());
        }
        return orRoot(randomOf(candidates));
    }
    default:
        return pair.ctRoot;
    }
}

std::optional<QRVStoredExactNote>
QRVTargetNotesMaster::targetNote(const QRVStoredFunction& function, const std::optional<QRVStoredExactNote>& previous,
                                 const std::optional<QRVStoredExactNote>& beforePrevious,
                                 bool keyTableAccidentals) const
{
    const auto& s = settings();
    const QRVStoredStructureChordPair& pair = pairOf(function);
    const QRVStoredDegreeNote d = targetDegree(pair);
    const int root = int(function.myRoot);
    const int plainAcc = int(function.rootNoteValue(true, false));
    // plainAcc ignores the key-table accidentals and feeds only the diagnostic check below; acc
    // honours them and spells every placed note.
    const int acc = int(function.rootNoteValue(true, keyTableAccidentals));
    if (d.isValid && d.accID(root, plainAcc, true) == 2)
        qInfo().noquote() << QStringLiteral("target note: root = %1, acc = %2, accID = 2").arg(root).arg(plainAcc);
    const Register reg = currentRegister();
    const bool clefTreble = s.clefInt == 0;
    // With targetPreferHighRange the degree's highest pitch below the window's top is taken,
    // otherwise its lowest pitch from the bottom up; an invalid degree gives a default note.
    const auto freshPick = [&](const QRVStoredDegreeNote& degree) {
        if (!degree.isValid)
            return QRVStoredExactNote();
        if (s.targetPreferHighRange)
            return degree.exactNoteBelowMidi(clefTreble ? trebleHigh : bassHigh, root, acc);
        return degree.exactNoteAboveMidi(clefTreble ? trebleLow : bassLow, root, acc);
    };
    const QRVStoredExactNote fresh = freshPick(d);
    const qint64 kind = s.targetNoteID;
    // Random kinds and the first chords take the fresh pick; so does a chord
    // whose previous target is missing.
    if (kind == 11 || kind == 12 || kind == 13 || !beforePrevious || !previous)
        return fresh;
    if (kind == 8 || kind == 9 || kind == 10) {
        std::vector<QRVStoredDegreeNote> candidates;
        if (kind == 8)
            candidates = pair.guideTones;
        else if (kind == 10 && !pair.nonAvoidTensions.empty() && pair.nonAvoidTensions.front().isValid)
            candidates = pair.nonAvoidTensions;
        else
            candidates = pair.chordTones;
        // For guide-tone lines a previous target below 62 is lifted an octave, e.g. 57 becomes 69,
        // before the nearest candidate is sought.
        int reference = previous->midi;
        if (kind == 8 && reference < 62)
            reference += 12;
        std::vector<QRVStoredDegreeNote::ClosestExactNote> found;
        for (const auto& c : candidates)
            found.push_back(c.closestExactNote(reference, reg.low, reg.high, root, acc));
        // The stable sort keeps the candidate order among equal distances, so on a tie the earlier
        // candidate in the pair's list wins.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.Distance < b.Distance; });
        // A best distance of 1000 or more counts as no candidate fitting the register, and the
        // line falls back to a fresh pick of the root.
        if (found.empty() || found.front().Distance >= 1000)
            return freshPick(pair.ctRoot);
        return found.front().eNote;
    }
    // Only single kinds 1-7 reach here, with both earlier targets present.
    return smoothedTarget(function, *previous, *beforePrevious);
}

QRVStoredExactNote QRVTargetNotesMaster::smoothedTarget(const QRVStoredFunction& function,
                                                        const QRVStoredExactNote& previous,
                                                        const QRVStoredExactNote& beforePrevious) const
{
    const QRVStoredDegreeNote d = targetDegree(pairOf(function));
    const Register reg = currentRegister();
    const int root = int(function.myRoot);
    const int acc = int(function.rootNoteValue(true, false));
    // a is the degree's pitch nearest the target two back and b the pitch nearest the previous
    // target, both kept inside the current register.
    const auto a = d.closestExactNote(beforePrevious.midi, reg.low, reg.high, root, acc);
    const auto b = d.closestExactNote(previous.midi, reg.low, reg.high, root, acc);
    const int span = std::abs(beforePrevious.midi - previous.midi);
    // Each cost adds the candidate's own distance to the jump from the other earlier target. span
    // is added to both costs, so it never changes the choice.
    const int costA = a.Distance + std::abs(previous.midi - a.eNote.midi) + span;
    const int costB = b.Distance + std::abs(beforePrevious.midi - b.eNote.midi) + span;
    // Ties go to b. Example: previous 64 and two-back 67 give a = 67 at distance 0, so costA = 0 +
    // 3 + 3 = 6. With b = 65 at distance 1, costB = 1 + 2 + 3 = 6, and 65 is chosen.
    return costA < costB ? a.eNote : b.eNote;
}
