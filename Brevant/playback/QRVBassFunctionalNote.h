#pragma once
#include "Brevant/playback/QRVMIDINoteData.h"

#include "Chordwell/pitch/QRVStoredDegreeNote.h"
#include "Chordwell/structures/QRVStoredStructureChordPair.h"

#include <memory>
#include <optional>
#include <vector>

class QRVStoredFunction;

// A template note of a bass groove: its pitch class stands for a role in
// whatever chord sounds (C root, D second, E third, F fourth, G fifth, A
// sixth, B seventh, any other pitch class the root) and its octave counts
// from MIDI 36. bassNote(for:) turns it into the real bass note of one chord.
class QRVBassFunctionalNote : public QRVMIDINoteData {
public:
    static constexpr quint8 bassChannel = 2;

    // Copies the template. A template below MIDI 36 is taken octaves higher,
    // where the octave count starts.
    explicit QRVBassFunctionalNote(const QRVMIDINoteData& midiNoteData);

    quint8 noteClassID = 0;
    quint8 octaveAbove36 = 0;
    bool isFirstNoteForFwi = false;

    // The bass note for the chord, on the bass channel, with this template's
    // velocity, position and duration. The first note of a chord and every
    // note over a pedal (inversion 4) sound the chord's real bass.
    virtual std::shared_ptr<QRVMIDINoteData> bassNote(const QRVStoredFunction& f, bool isFirstNoteForFwi);
    // The note of a pitch class in the bass register for a template octave:
    // octave 0 gives 43 (G) to 54 (F sharp).
    static quint8 bassMidiNote(quint8 noteClass, quint8 octaveAbove36);
};

// A note seen with its harmonic context (fields only).
class QRVFunctionalNote : public QRVMIDINoteData {
public:
    std::optional<QRVStoredDegreeNote> degreeNote;
    std::optional<QRVStoredStructureChordPair> pair;
    qint64 rootMod12 = 0;
    qint64 noteClassID = 0;
    std::vector<std::shared_ptr<QRVFunctionalNote>> verticalCompanions;
    std::shared_ptr<QRVFunctionalNote> nextLowestNote;
    std::shared_ptr<QRVFunctionalNote> prevLowestNote;
};
