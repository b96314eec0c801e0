/*
 * Holds one chord-scale pair from the catalogue and answers questions about it. notas is indexed
 * by semitones above the root, and each degree note carries flags for structure membership, chord
 * tone, tension and avoid. The chord-tone, guide-tone and tension lists and the named slots are
 * kept as separate members. Pitch lookups find a slot or a matching note, walks step circularly
 * through notas, and the note-name, keyboard, voicing and upper-structure-triad helpers build on
 * these. Every method is const.
 */
#include "Chordwell/structures/QRVStoredStructureChordPair.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <algorithm>

namespace {

bool containsID(const std::vector<QRVStoredDegreeNote>& notes, int catMID)
{
    return std::any_of(notes.begin(), notes.end(),
                       [catMID](const QRVStoredDegreeNote& n) { return n.catMID == catMID; });
}

// Every source note whose catMID appears in excludingDNs is dropped, then addingDNs is appended
// unchecked. An added note is therefore kept even when it is excluded or already present. Example:
// source {root, third, fifth}, excluding {fifth}, adding {ninth} gives {root, third, ninth}.
std::vector<QRVStoredDegreeNote> filtered(const std::vector<QRVStoredDegreeNote>& source,
                                          const std::vector<QRVStoredDegreeNote>& addingDNs,
                                          const std::vector<QRVStoredDegreeNote>& excludingDNs)
{
    std::vector<QRVStoredDegreeNote> result;
    result.reserve(source.size() + addingDNs.size());
    for (const QRVStoredDegreeNote& note : source) {
        if (!containsID(excludingDNs, note.catMID))
            result.push_back(note);
    }
    result.insert(result.end(), addingDNs.begin(), addingDNs.end());
    return result;
}

// Each note is spelled against the normalised root, in list order; an empty list gives an empty
// result.
std::vector<QRVStoredNoteName> noteNames(const std::vector<QRVStoredDegreeNote>& notes, qint64 rootMidiMod12,
                                         int rootAccID)
{
    const int root = KStoredMaster::validMidiMod12(rootMidiMod12);
    std::vector<QRVStoredNoteName> names;
    names.reserve(notes.size());
    for (const QRVStoredDegreeNote& note : notes)
        names.push_back(note.storedNoteName(root, rootAccID));
    return names;
}

// Non-negative remainder, so that notes below the root still find their slot.
int mod12(qint64 value)
{
    return KStoredMaster::validMidiMod12(value);
}

} // namespace

QRVStoredStructureChordPair::QRVStoredStructureChordPair(
    qint64 catMID, qint64 stGlobalIndex, const QString& name, qint64 chGlobalIndex, bool isMinor,
    bool isMinorButNotDiminished, bool isMajor, bool isDominant, bool isTriad, const QString& chordSymbol,
    const QString& chordSymbolWithTensions, const QString& chordSymbolNormalText,
    const QString& chordSymbolTensionsNormalText, std::vector<QRVStoredDegreeNote> notas,
    const QRVStoredDegreeNote& ctRoot, const QRVStoredDegreeNote& ctThirdOrSus4, const QRVStoredDegreeNote& add9,
    const QRVStoredDegreeNote& ctSeventhOrSixth, const QRVStoredDegreeNote& scaleDegreeSeventhOrSixth,
    const QRVStoredDegreeNote& tension7Th, const QRVStoredDegreeNote& ninth, const QRVStoredDegreeNote& eleventh,
    const QRVStoredDegreeNote& thirteenth, const QRVStoredDegreeNote& ctFifth, bool isCtFifthPerfect,
    std::vector<QRVStoredDegreeNote> chordTones, std::vector<QRVStoredDegreeNote> nonAvoidTensions,
    std::vector<QRVStoredDegreeNote> guideTones, std::vector<QRVUST> usts)
    : catMID(catMID)
    , stGlobalIndex(stGlobalIndex)
    , name(name)
    , chGlobalIndex(chGlobalIndex)
    , isMinor(isMinor)
    , isMinorButNotDiminished(isMinorButNotDiminished)
    , isMajor(isMajor)
    , isDominant(isDominant)
    , isTriad(isTriad)
    , chordSymbol(chordSymbol)
    , chordSymbolWithTensions(chordSymbolWithTensions)
    , chordSymbolNormalText(chordSymbolNormalText)
    , chordSymbolTensionsNormalText(chordSymbolTensionsNormalText)
    , notas(std::move(notas))
    , ctRoot(ctRoot)
    , ctThirdOrSus4(ctThirdOrSus4)
    , add9(add9)
    , ctSeventhOrSixth(ctSeventhOrSixth)
    , scaleDegreeSeventhOrSixth(scaleDegreeSeventhOrSixth)
    , tension7Th(tension7Th)
    , ninth(ninth)
    , eleventh(eleventh)
    , thirteenth(thirteenth)
    , ctFifth(ctFifth)
    , isCtFifthPerfect(isCtFifthPerfect)
    , chordTones(std::move(chordTones))
    , nonAvoidTensions(std::move(nonAvoidTensions))
    , guideTones(std::move(guideTones))
    , usts(std::move(usts))
{
}

// Derived values

std::vector<QRVStoredDegreeNote> QRVStoredStructureChordPair::notasInScale() const
{
    // Notes are kept in notas order. Slots without a structure note are skipped, so positions in
    // the result no longer match semitones.
    std::vector<QRVStoredDegreeNote> inScale;
    for (const QRVStoredDegreeNote& note : notas) {
        if (note.isInStructure)
            inScale.push_back(note);
    }
    return inScale;
}

// This uses the same filter as notasInScale and gives each note's pitch with the root taken as 0.
std::vector<int> QRVStoredStructureChordPair::relativeMidisMod12InScale() const
{
    std::vector<int> pitches;
    for (const QRVStoredDegreeNote& note : notas) {
        if (note.isInStructure)
            pitches.push_back(note.midiMod12(0));
    }
    return pitches;
}

QString QRVStoredStructureChordPair::chordSymbolJazz() const
{
    // Certain pairs of chord and structure indexes get a fixed jazz symbol. Any other "&7" (the
    // augmented glyph) becomes "7#5", and every other symbol is returned unchanged.
    if (chGlobalIndex == 99 && stGlobalIndex == 11)
        return QStringLiteral("7b5");
    if (chGlobalIndex == 81 && stGlobalIndex == 11)
        return QStringLiteral("7#5");
    if (chGlobalIndex == 77) {
        if (stGlobalIndex == 13)
            return QStringLiteral("7#11");
        if (stGlobalIndex == 15 || stGlobalIndex == 137)
            return QStringLiteral("7b9");
        if (stGlobalIndex == 101)
            return QStringLiteral("7#9");
    }
    if (chordSymbol == QStringLiteral("&7"))
        return QStringLiteral("7#5");
    return chordSymbol;
}

bool QRVStoredStructureChordPair::isMinorSeventh() const
{
    // These tests read the chord-font symbol, where "." is the minor sign, "^" the major seventh
    // and "t7" the diminished seventh, as chordSymbolGlyphsToText spells them.
    return chordSymbol.contains(QStringLiteral(".7"));
}

bool QRVStoredStructureChordPair::isMinorSixth() const
{
    return chordSymbol.contains(QStringLiteral(".6"));
}

bool QRVStoredStructureChordPair::isMajorSeventh() const
{
    return chordSymbol.contains(QLatin1Char('^'));
}

bool QRVStoredStructureChordPair::isDiminishedSeventh() const
{
    return chordSymbol == QStringLiteral("t7");
}

bool QRVStoredStructureChordPair::isMajor6() const
{
    // Any "6" not written as ".6" counts, so "6" and "69" are true and ".6" is false.
    return chordSymbol.contains(QLatin1Char('6')) && !chordSymbol.contains(QStringLiteral(".6"));
}

bool QRVStoredStructureChordPair::isMelodicMinor() const
{
    // The match ignores case, so "Melodic Minor" matches.
    return name.toUpper() == QStringLiteral("MELODIC MINOR");
}

bool QRVStoredStructureChordPair::isHarmonicMinor() const
{
    return name.toUpper() == QStringLiteral("HARMONIC MINOR");
}

// Degree lookups

int QRVStoredStructureChordPair::degreeNoteIndexInNotas(const QRVStoredDegreeNote& degreeNote) const
{
    // The first match by catMID wins; -1 means the note is not in notas.
    for (std::size_t i = 0; i < notas.size(); ++i) {
        if (notas[i].catMID == degreeNote.catMID)
            return static_cast<int>(i);
    }
    return -1;
}

bool QRVStoredStructureChordPair::degreeNoteIsGuideTone(const QRVStoredDegreeNote& dn) const
{
    return containsID(guideTones, dn.catMID);
}

int QRVStoredStructureChordPair::slotIndex(qint64 midi, qint64 rootMidiMod12) const
{
    // Example: midi 67 with root 7 gives slot 0, and with root 2 gives slot 5. A slot at or beyond
    // the size of notas gives -1.
    const int slot = mod12(midi - rootMidiMod12);
    return slot < static_cast<int>(notas.size()) ? slot : -1;
}

QRVStoredDegreeNote QRVStoredStructureChordPair::degreeNoteByMidiMod12(qint64 notaMidiMod12, qint64 rootMidiMod12) const
{
    const int slot = slotIndex(notaMidiMod12, rootMidiMod12);
    // An unmatched pitch yields the catalogue's invalid degree note rather than an empty result.
    return slot < 0 ? KStoredMaster::invalidDegreeNote() : notas[static_cast<std::size_t>(slot)];
}

std::optional<QRVStoredDegreeNote>
QRVStoredStructureChordPair::relativeMidiNoteToAnyNoteInScaleDegreeNote(qint64 midiInt) const
{
    // The remainder keeps its sign: a note below the root finds nothing.
    const qint64 r = midiInt % 12;
    for (const QRVStoredDegreeNote& note : notas) {
        if (note.isInStructure && note.midiMod12(0) == r)
            return note;
    }
    return std::nullopt;
}

std::optional<QRVStoredDegreeNote> QRVStoredStructureChordPair::midiNoteToDegreeNote(qint64 midiInt,
                                                                                     qint64 rootMidiMod12) const
{
    // Unlike the relative lookup, each note is taken with the real root and compared with midiInt
    // as a pitch class. Only structure notes that are chord tones or the root can match.
    const qint64 r = midiInt % 12;
    const int root = mod12(rootMidiMod12);
    for (const QRVStoredDegreeNote& note : notas) {
        if (note.isInStructure && (note.isChordTone || note.isRoot()) && note.midiMod12(root) == r)
            return note;
    }
    return std::nullopt;
}

QRVStoredDegreeNote QRVStoredStructureChordPair::walkFromSlot(int slot, const QRVStoredDegreeNote& fallback, int step,
                                                              bool chordTonesOnly) const
{
    const int count = static_cast<int>(notas.size());
    if (slot < 0 || slot >= count)
        return fallback;
    // k runs from 1 to count, so every other slot is tried once before the start slot itself,
    // which is tried last. The double remainder keeps backward steps in range: slot 0 with step -1
    // in twelve slots reaches 11.
    for (int k = 1; k <= count; ++k) {
        const QRVStoredDegreeNote& candidate =
            notas[static_cast<std::size_t>(((slot + step * k) % count + count) % count)];
        if (chordTonesOnly ? candidate.isChordTone : candidate.isInStructure)
            return candidate;
    }
    return fallback;
}

QRVStoredDegreeNote QRVStoredStructureChordPair::walk(const QRVStoredDegreeNote& from, int step,
                                                      bool chordTonesOnly) const
{
    // A note absent from notas gives slot -1, so the note comes back unchanged. The same happens
    // when no slot passes the test.
    return walkFromSlot(degreeNoteIndexInNotas(from), from, step, chordTonesOnly);
}

QRVStoredDegreeNote
QRVStoredStructureChordPair::nextDegreeNoteInStructure(const QRVStoredDegreeNote& afterDegreeNote) const
{
    return walk(afterDegreeNote, 1, false);
}

QRVStoredDegreeNote
QRVStoredStructureChordPair::prevDegreeNoteInStructure(const QRVStoredDegreeNote& beforeDegreeNote) const
{
    return walk(beforeDegreeNote, -1, false);
}

QRVStoredDegreeNote
QRVStoredStructureChordPair::nextChordToneDegreeNoteInStructure(const QRVStoredDegreeNote& afterDegreeNote) const
{
    return walk(afterDegreeNote, 1, true);
}

QRVStoredDegreeNote
QRVStoredStructureChordPair::prevChordToneDegreeNoteInStructure(const QRVStoredDegreeNote& beforeDegreeNote) const
{
    return walk(beforeDegreeNote, -1, true);
}

QRVStoredDegreeNote QRVStoredStructureChordPair::nextNoteInStructure(qint64 aboveMidi, qint64 rootMidiMod12) const
{
    // An unmatched pitch gives the invalid degree note, which the walk returns unchanged unless a
    // note in notas shares its id.
    return nextDegreeNoteInStructure(degreeNoteByMidiMod12(aboveMidi, rootMidiMod12));
}

QRVStoredDegreeNote QRVStoredStructureChordPair::prevNoteInStructure(qint64 aboveMidi, qint64 rootMidiMod12) const
{
    return prevDegreeNoteInStructure(degreeNoteByMidiMod12(aboveMidi, rootMidiMod12));
}

QRVStoredDegreeNote QRVStoredStructureChordPair::nextChordToneNoteInStructure(qint64 aboveMidi,
                                                                              qint64 rootMidiMod12) const
{
    return nextChordToneDegreeNoteInStructure(degreeNoteByMidiMod12(aboveMidi, rootMidiMod12));
}

QRVStoredDegreeNote QRVStoredStructureChordPair::prevChordToneNoteInStructure(qint64 aboveMidi,
                                                                              qint64 rootMidiMod12) const
{
    return prevChordToneDegreeNoteInStructure(degreeNoteByMidiMod12(aboveMidi, rootMidiMod12));
}

QRVStoredDegreeNote QRVStoredStructureChordPair::bassStoredDegreeNoteByInversion(int inversionID, qint64 pedalMod12,
                                                                                 qint64 rootMidiMod12) const
{
    // Inversion 3 uses the chord's seventh or sixth, or the scale's when the chord has none.
    // Inversion 4 finds the pedal note by pitch, and 0 or any other id gives the root.
    switch (inversionID) {
    case 1:
        return ctThirdOrSus4;
    case 2:
        return ctFifth;
    case 3:
        return ctSeventhOrSixth.isValid ? ctSeventhOrSixth : scaleDegreeSeventhOrSixth;
    case 4:
        return degreeNoteByMidiMod12(pedalMod12, rootMidiMod12);
    default:
        return ctRoot;
    }
}

// Named slots

const QRVStoredDegreeNote& QRVStoredStructureChordPair::namedSlot(int slotID) const
{
    // Any id without its own case, rootID included, gives ctRoot.
    switch (slotID) {
    case KStoredMaster::ctThirdOrSus4ID:
        return ctThirdOrSus4;
    case KStoredMaster::add9ID:
        return add9;
    case KStoredMaster::ctSeventhOrSixthID:
        return ctSeventhOrSixth;
    case KStoredMaster::scaleDegreeSeventhOrSixthID:
        return scaleDegreeSeventhOrSixth;
    case KStoredMaster::tension7ThID:
        return tension7Th;
    case KStoredMaster::ninthID:
        return ninth;
    case KStoredMaster::eleventhID:
        return eleventh;
    case KStoredMaster::thirteenthID:
        return thirteenth;
    case KStoredMaster::ctFifthID:
        return ctFifth;
    default:
        return ctRoot;
    }
}

bool QRVStoredStructureChordPair::isValid(int slotID) const
{
    // The range check keeps ids outside the named range from reporting the root's validity through
    // namedSlot's default.
    if (slotID < KStoredMaster::rootID || slotID > KStoredMaster::ctFifthID)
        return false;
    return namedSlot(slotID).isValid;
}

QRVStoredNoteName QRVStoredStructureChordPair::storedNoteName(int slotID, qint64 rootMidiMod12, int rootAccID) const
{
    // An unknown slot id spells the root, through namedSlot's default.
    return namedSlot(slotID).storedNoteName(mod12(rootMidiMod12), rootAccID);
}

QRVStoredExactNote QRVStoredStructureChordPair::exactNoteName(int slotID, qint64 rootMidiMod12, int rootAccID,
                                                              int aboveMidi) const
{
    const QRVStoredDegreeNote& slot = namedSlot(slotID);
    if (!slot.isValid)
        return KStoredMaster::invalidExactNote();
    return slot.exactNoteAboveMidi(aboveMidi, mod12(rootMidiMod12), rootAccID);
}

bool QRVStoredStructureChordPair::isExactNoteAnInterval(const QRVStoredExactNote& exactNote, int slotID,
                                                        qint64 rootMidiMod12, int rootAccID) const
{
    const QRVStoredNoteName name = storedNoteName(slotID, rootMidiMod12, rootAccID);
    // A slot the pair lacks spells as the invalid name (pitch class 0); it
    // names no interval of the chord.
    if (!name.isValid)
        return false;
    // Only pitch classes are compared, so any octave of the slot's note matches.
    return name.midiMod12 == mod12(exactNote.midi);
}

// Degree lists

std::vector<QRVStoredDegreeNote>
QRVStoredStructureChordPair::chordTonesFiltered(const std::vector<QRVStoredDegreeNote>& addingDNs,
                                                const std::vector<QRVStoredDegreeNote>& excludingDNs) const
{
    return filtered(chordTones, addingDNs, excludingDNs);
}

std::vector<QRVStoredDegreeNote>
QRVStoredStructureChordPair::guideTonesFiltered(const std::vector<QRVStoredDegreeNote>& addingDNs,
                                                const std::vector<QRVStoredDegreeNote>& excludingDNs) const
{
    return filtered(guideTones, addingDNs, excludingDNs);
}

std::vector<QRVStoredNoteName> QRVStoredStructureChordPair::chordTonesNoteNames(qint64 rootMidiMod12,
                                                                                int rootAccID) const
{
    return noteNames(chordTones, rootMidiMod12, rootAccID);
}

std::vector<QRVStoredNoteName> QRVStoredStructureChordPair::guideTonesNoteNames(qint64 rootMidiMod12,
                                                                                int rootAccID) const
{
    return noteNames(guideTones, rootMidiMod12, rootAccID);
}

std::vector<QRVStoredNoteName> QRVStoredStructureChordPair::nonAvoidTensionsNoteNames(qint64 rootMidiMod12,
                                                                                      int rootAccID) const
{
    return noteNames(nonAvoidTensions, rootMidiMod12, rootAccID);
}

std::vector<QRVStoredExactNote> QRVStoredStructureChordPair::chordTonesExactNotes(qint64 rootMidiMod12, int rootAccID,
                                                                                  int bassAboveMidi,
                                                                                  int othersAboveMidi) const
{
    const int root = mod12(rootMidiMod12);
    std::vector<QRVStoredExactNote> notes;
    notes.reserve(chordTones.size());
    // The first chord tone is placed above bassAboveMidi and the rest above othersAboveMidi. An
    // invalid tone keeps its place with the invalid exact note, so result positions line up with
    // chordTones.
    for (std::size_t i = 0; i < chordTones.size(); ++i) {
        const QRVStoredDegreeNote& tone = chordTones[i];
        if (!tone.isValid) {
            notes.push_back(KStoredMaster::invalidExactNote());
            continue;
        }
        notes.push_back(tone.exactNoteAboveMidi(i == 0 ? bassAboveMidi : othersAboveMidi, root, rootAccID));
    }
    return notes;
}

// Keyboard and guitar

std::vector<QRVKeyboardMidiNote> QRVStoredStructureChordPair::keyboardMidiNotesInScale(qint64 rootMidiMod12,
                                                                                       qint64 aboveMidi) const
{
    const int root = mod12(rootMidiMod12);
    std::vector<QRVKeyboardMidiNote> keys;
    // floor rises to each placed key, so keys come out ascending in notas order. Example with
    // aboveMidi 60, for notes whose pitch with the root is 2 and then 0: the first key is 62, and
    // the second climbs by octaves from 0 to 72.
    qint64 floor = aboveMidi;
    for (const QRVStoredDegreeNote& note : notas) {
        if (!note.isInStructure)
            continue;
        qint64 midi = mod12(note.midiMod12(root) + aboveMidi);
        while (midi < floor)
            midi += 12;
        // The first flag marks chord tones and the root together.
        keys.emplace_back(midi, note.isChordTone || note.isRoot(), note.isTension, note.isAvoid);
        floor = midi;
    }
    return keys;
}

QRVStoredStructureChordPair::VoicingCandidate
QRVStoredStructureChordPair::isRelativeGuitarMidiListAGoodVoicingCandidate(const std::vector<qint64>& midis) const
{
    std::vector<QRVStoredDegreeNote> list;
    list.reserve(midis.size());
    // Each pitch must match a structure note, read relative to a root of 0. A single pitch outside
    // the structure refuses the whole list.
    for (qint64 midi : midis) {
        std::optional<QRVStoredDegreeNote> note = relativeMidiNoteToAnyNoteInScaleDegreeNote(midi);
        if (!note)
            return {};
        list.push_back(*note);
    }
    // From the top down to the second note; the bass is never looked at.
    for (std::size_t i = list.size(); i > 1; --i) {
        const QRVStoredDegreeNote& note = list[i - 1];
        if (note.isTension)
            return {};
        // The first guide tone met before any tension accepts the list, and a tension higher up
        // refuses it. Example from the bottom: root, ninth, third is accepted when the third is a
        // guide tone, while root, third, ninth is refused by the ninth. A one-note list is always
        // refused.
        if (degreeNoteIsGuideTone(note))
            return {true, list};
    }
    return {};
}

// Upper-structure triads

std::vector<QRVUST> QRVStoredStructureChordPair::filteredUSTs(const std::vector<int>& types,
                                                              bool avoidTritonesOnMinor7) const
{
    // Triads are dropped only on a minor seventh chord with avoidTritonesOnMinor7 set. The test is
    // whether any of the three notes is an available tension whose cttension contains "13".
    const bool dropThirteenths = avoidTritonesOnMinor7 && isMinorSeventh();
    auto holdsAvailableThirteenth = [](const QRVUST& ust) {
        for (const QRVStoredDegreeNote* note : {&ust.rootDN, &ust.dn2, &ust.dn3}) {
            if (note->isTension && !note->isAvoid && note->cttension.contains(QStringLiteral("13")))
                return true;
        }
        return false;
    };
    std::vector<QRVUST> result;
    for (const QRVUST& ust : usts) {
        // A triad is kept only when its ustID is listed in types, so an empty types list keeps
        // none.
        if (std::find(types.begin(), types.end(), ust.ustID) == types.end())
            continue;
        if (dropThirteenths && holdsAvailableThirteenth(ust))
            continue;
        result.push_back(ust);
    }
    return result;
}

std::optional<QRVUST> QRVStoredStructureChordPair::getUST(const std::vector<int>& types, int tensionPreference,
                                                          bool avoidTritonesOnMinor7) const
{
    const std::vector<QRVUST> available = filteredUSTs(types, avoidTritonesOnMinor7);
    std::vector<QRVUST> candidates;
    // Preference 0 takes every available triad. Preferences 1 to 3 try tension amounts in a fixed
    // order and stop at the first amount that has any triad. Example: preference 2 with triads of
    // amounts 1 and 3 finds none of amount 2, so it takes the amount-3 triads. Any other
    // preference builds no order and returns no triad.
    if (tensionPreference == 0) {
        candidates = available;
    } else {
        std::vector<int> order;
        switch (tensionPreference) {
        case 1:
            order = {1, 2, 3};
            break;
        case 2:
            order = {2, 3, 1};
            break;
        case 3:
            order = {3, 2, 1};
            break;
        default:
            break;
        }
        for (int amount : order) {
            for (const QRVUST& ust : available) {
                if (ust.tensionAmount == amount)
                    candidates.push_back(ust);
            }
            if (!candidates.empty())
                break;
        }
    }
    if (candidates.empty())
        return std::nullopt;
    // One candidate is drawn through RandomSource, so equal arguments can give different triads.
    return candidates[static_cast<std::size_t>(plat::RandomSource::uniform(candidates.size()))];
}
