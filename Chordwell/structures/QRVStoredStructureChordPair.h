#pragma once
#include "Chordwell/pitch/QRVKeyboardMidiNote.h"
#include "Chordwell/pitch/QRVStoredDegreeNote.h"
#include "Chordwell/pitch/QRVStoredExactNote.h"
#include "Chordwell/pitch/QRVStoredNoteName.h"
#include "Chordwell/structures/QRVUST.h"

#include <QString>
#include <optional>
#include <vector>

// One chord-scale pair of the stored catalogue: a scale and a chord (each by
// its structure's global index), described in degrees above the chord root.
// A pair knows no key: every spelling or pitch is asked for with a root pitch
// class (and, where spelling matters, the root's accidental id). Degree notes
// are identified by their catalogue ids only.
//
// A default-made pair has no notes, empty texts and invalid named slots; the
// pair database hands it out when it holds no pair at all.
struct QRVStoredStructureChordPair {
    qint64 catMID = -1;
    qint64 stGlobalIndex = -1;
    QString name;
    qint64 chGlobalIndex = -1;
    bool isMinor = false;
    bool isMinorButNotDiminished = false;
    bool isMajor = false;
    bool isDominant = false;
    bool isTriad = false;
    QString chordSymbol;                    // chord-font characters
    QString chordSymbolWithTensions;        // chord-font characters
    QString chordSymbolNormalText;          // plain text
    QString chordSymbolTensionsNormalText;  // plain text
    std::vector<QRVStoredDegreeNote> notas; // slot k: k semitones above the root
    QRVStoredDegreeNote ctRoot;
    QRVStoredDegreeNote ctThirdOrSus4;
    QRVStoredDegreeNote add9;
    QRVStoredDegreeNote ctSeventhOrSixth;
    QRVStoredDegreeNote scaleDegreeSeventhOrSixth;
    QRVStoredDegreeNote tension7Th;
    QRVStoredDegreeNote ninth;
    QRVStoredDegreeNote eleventh;
    QRVStoredDegreeNote thirteenth;
    QRVStoredDegreeNote ctFifth;
    bool isCtFifthPerfect = false;
    std::vector<QRVStoredDegreeNote> chordTones;
    std::vector<QRVStoredDegreeNote> nonAvoidTensions;
    std::vector<QRVStoredDegreeNote> guideTones;
    std::vector<QRVUST> usts;

    QRVStoredStructureChordPair() = default;
    // Stores every argument in its field, unchecked.
    QRVStoredStructureChordPair(
        qint64 catMID, qint64 stGlobalIndex, const QString& name, qint64 chGlobalIndex, bool isMinor,
        bool isMinorButNotDiminished, bool isMajor, bool isDominant, bool isTriad, const QString& chordSymbol,
        const QString& chordSymbolWithTensions, const QString& chordSymbolNormalText,
        const QString& chordSymbolTensionsNormalText, std::vector<QRVStoredDegreeNote> notas,
        const QRVStoredDegreeNote& ctRoot, const QRVStoredDegreeNote& ctThirdOrSus4, const QRVStoredDegreeNote& add9,
        const QRVStoredDegreeNote& ctSeventhOrSixth, const QRVStoredDegreeNote& scaleDegreeSeventhOrSixth,
        const QRVStoredDegreeNote& tension7Th, const QRVStoredDegreeNote& ninth, const QRVStoredDegreeNote& eleventh,
        const QRVStoredDegreeNote& thirteenth, const QRVStoredDegreeNote& ctFifth, bool isCtFifthPerfect,
        std::vector<QRVStoredDegreeNote> chordTones, std::vector<QRVStoredDegreeNote> nonAvoidTensions,
        std::vector<QRVStoredDegreeNote> guideTones, std::vector<QRVUST> usts);

    // Derived values
    // The slots that belong to the scale, lowest semitone first.
    std::vector<QRVStoredDegreeNote> notasInScale() const;
    // Their pitch classes above root 0.
    std::vector<int> relativeMidisMod12InScale() const;
    // The chord symbol as jazz players read it: five scale-chord combinations
    // name their altered dominant; otherwise "&7" reads "7#5".
    QString chordSymbolJazz() const;
    bool isMinorSeventh() const;
    bool isMinorSixth() const;
    bool isMajorSeventh() const;
    bool isDiminishedSeventh() const;
    bool isMajor6() const;
    bool isMelodicMinor() const;
    bool isHarmonicMinor() const;

    // Degree lookups
    // Index of the first slot with the note's catalogue id; -1 when none.
    int degreeNoteIndexInNotas(const QRVStoredDegreeNote& degreeNote) const;
    bool degreeNoteIsGuideTone(const QRVStoredDegreeNote& dn) const;
    // The slot of the note's interval above the root; the invalid degree
    // note when there is no such slot.
    QRVStoredDegreeNote degreeNoteByMidiMod12(qint64 notaMidiMod12, qint64 rootMidiMod12) const;
    // The scale note of the pitch class midiInt % 12 above root 0; absent
    // when the scale has none.
    std::optional<QRVStoredDegreeNote> relativeMidiNoteToAnyNoteInScaleDegreeNote(qint64 midiInt) const;
    // The first scale note that is a chord tone or the root and sounds the
    // pitch class of midiInt above the root; absent when none.
    std::optional<QRVStoredDegreeNote> midiNoteToDegreeNote(qint64 midiInt, qint64 rootMidiMod12) const;

    // Circular walks over the slots, from the first slot holding the given
    // note. A note that no slot holds, or a walk that finds no slot, gives
    // the given note back.
    QRVStoredDegreeNote nextDegreeNoteInStructure(const QRVStoredDegreeNote& afterDegreeNote) const;
    QRVStoredDegreeNote prevDegreeNoteInStructure(const QRVStoredDegreeNote& beforeDegreeNote) const;
    QRVStoredDegreeNote nextChordToneDegreeNoteInStructure(const QRVStoredDegreeNote& afterDegreeNote) const;
    QRVStoredDegreeNote prevChordToneDegreeNoteInStructure(const QRVStoredDegreeNote& beforeDegreeNote) const;
    // The same walks from the slot of `aboveMidi` above the root.
    QRVStoredDegreeNote nextNoteInStructure(qint64 aboveMidi, qint64 rootMidiMod12) const;
    QRVStoredDegreeNote prevNoteInStructure(qint64 aboveMidi, qint64 rootMidiMod12) const;
    QRVStoredDegreeNote nextChordToneNoteInStructure(qint64 aboveMidi, qint64 rootMidiMod12) const;
    QRVStoredDegreeNote prevChordToneNoteInStructure(qint64 aboveMidi, qint64 rootMidiMod12) const;

    // The bass degree of an inversion: 0 root, 1 third, 2 fifth, 3 seventh
    // (or the scale's seventh or sixth), 4 the pedal's slot.
    QRVStoredDegreeNote bassStoredDegreeNoteByInversion(int inversionID, qint64 pedalMod12, qint64 rootMidiMod12) const;

    // Named slots by slot id (KStoredMaster::rootID ... ctFifthID)
    bool isValid(int slotID) const;
    // Spelled name above the root; an id outside 0-9 means ctRoot, an
    // invalid slot gives the invalid note name.
    QRVStoredNoteName storedNoteName(int slotID, qint64 rootMidiMod12, int rootAccID) const;
    // The slot at or above `aboveMidi`; the invalid exact note for an invalid
    // slot.
    QRVStoredExactNote exactNoteName(int slotID, qint64 rootMidiMod12, int rootAccID, int aboveMidi) const;
    // Whether the exact note sounds the slot's pitch class; false for a slot
    // the pair does not have.
    bool isExactNoteAnInterval(const QRVStoredExactNote& exactNote, int slotID, qint64 rootMidiMod12,
                               int rootAccID) const;

    // Degree lists
    // The list without the excluded notes, followed by every added note.
    std::vector<QRVStoredDegreeNote> chordTonesFiltered(const std::vector<QRVStoredDegreeNote>& addingDNs,
                                                        const std::vector<QRVStoredDegreeNote>& excludingDNs) const;
    std::vector<QRVStoredDegreeNote> guideTonesFiltered(const std::vector<QRVStoredDegreeNote>& addingDNs,
                                                        const std::vector<QRVStoredDegreeNote>& excludingDNs) const;
    std::vector<QRVStoredNoteName> chordTonesNoteNames(qint64 rootMidiMod12, int rootAccID) const;
    std::vector<QRVStoredNoteName> guideTonesNoteNames(qint64 rootMidiMod12, int rootAccID) const;
    std::vector<QRVStoredNoteName> nonAvoidTensionsNoteNames(qint64 rootMidiMod12, int rootAccID) const;
    // First chord tone at or above bassAboveMidi, the others at or above
    // othersAboveMidi.
    std::vector<QRVStoredExactNote> chordTonesExactNotes(qint64 rootMidiMod12, int rootAccID, int bassAboveMidi,
                                                         int othersAboveMidi) const;

    // Keyboard and guitar
    // The scale laid out once upward from aboveMidi, in slot order.
    std::vector<QRVKeyboardMidiNote> keyboardMidiNotesInScale(qint64 rootMidiMod12, qint64 aboveMidi) const;

    struct VoicingCandidate {
        bool isGood = false;
        std::vector<QRVStoredDegreeNote> dnList;
    };
    // Good when the highest upper note that is a guide tone or a tension is a
    // guide tone (MIDI numbers relative to the chord root, bass first).
    VoicingCandidate isRelativeGuitarMidiListAGoodVoicingCandidate(const std::vector<qint64>& midis) const;

    // Upper-structure triads
    std::vector<QRVUST> filteredUSTs(const std::vector<int>& types, bool avoidTritonesOnMinor7) const;
    // A random triad among the filtered ones of the preferred tension amount.
    std::optional<QRVUST> getUST(const std::vector<int>& types, int tensionPreference,
                                 bool avoidTritonesOnMinor7) const;

private:
    const QRVStoredDegreeNote& namedSlot(int slotID) const;
    // Slot index (x - root) mod 12, or -1 when the pair has no such slot.
    int slotIndex(qint64 midi, qint64 rootMidiMod12) const;
    QRVStoredDegreeNote walk(const QRVStoredDegreeNote& from, int step, bool chordTonesOnly) const;
    QRVStoredDegreeNote walkFromSlot(int slot, const QRVStoredDegreeNote& fallback, int step,
                                     bool chordTonesOnly) const;
};
