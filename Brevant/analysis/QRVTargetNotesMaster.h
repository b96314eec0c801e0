#pragma once
#include "Chordwell/pitch/QRVStoredDegreeNote.h"
#include "Chordwell/pitch/QRVStoredExactNote.h"

#include <QString>

#include <memory>
#include <optional>

class QRVGlobalMusicSettings;
class QRVStoredFunction;
struct QRVStoredStructureChordPair;

// Chooses the one note written on each chord for the target-note practice: a
// chord tone, a tension, the next note of a smooth line or a random note of
// the chord's chord-scale, as the lead-sheet settings' targetNoteID says
// (1-7 single notes, 8-10 lines, 11-13 random notes; 0 or less off), in the
// treble (60-77) or bass (40-58) register. It keeps nothing between calls:
// lines continue through the previous targets the caller passes back in.
class QRVTargetNotesMaster {
public:
    std::shared_ptr<QRVGlobalMusicSettings> gms;

    QRVTargetNotesMaster();
    static QRVTargetNotesMaster& sharedTargetNotesMaster();

    // The target of a chord (its derived values refreshed for the shown key),
    // given the targets of the previous chord with a function and of the one
    // before it. Always a real note of the chord.
    std::optional<QRVStoredExactNote> targetNote(const QRVStoredFunction& function,
                                                 const std::optional<QRVStoredExactNote>& previous,
                                                 const std::optional<QRVStoredExactNote>& beforePrevious,
                                                 bool keyTableAccidentals) const;
    // 1 single notes, 2 random notes, 3 lines; 0 off or unknown.
    qint64 targetNoteGroup() const;
    QString targetNoteName() const;
    // The degree of the pair for the current kind; the root when the pair
    // lacks that degree.
    QRVStoredDegreeNote targetDegree(const QRVStoredStructureChordPair& pair) const;
    // The single kinds' smooth choice between the degree's pitch nearest the
    // previous target and the one nearest the target two back.
    QRVStoredExactNote smoothedTarget(const QRVStoredFunction& function, const QRVStoredExactNote& previous,
                                      const QRVStoredExactNote& beforePrevious) const;

    static QString targetNoteName(qint64 kind);
    static qint64 targetNoteGroup(qint64 kind);
    // Whether the pair's ninth comes in two alterations (b9 and #9 among its
    // non-avoid tensions, no natural ninth): kind 5 then tosses between them.
    static bool hasAlteredNinthsOnly(const QRVStoredStructureChordPair& pair);
    // The chord's seventh or sixth when it has one (a quartal chord's too),
    // else its root.
    static QRVStoredDegreeNote seventhOrSixth(const QRVStoredStructureChordPair& pair);

    // Register windows: from, up to but not including.
    static constexpr int trebleLow = 60;
    static constexpr int trebleHigh = 78;
    static constexpr int bassLow = 40;
    static constexpr int bassHigh = 59;

private:
    // The degree the current kind names, valid or not.
    QRVStoredDegreeNote chosenDegree(const QRVStoredStructureChordPair& pair) const;
};
