#pragma once
#include "Chordwell/pitch/QRVStoredExactNote.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

class QRVGlobalRhythmSettings;
class QRVGlobalStaffSettings;
class QRVNotaFigureWithStartAndLength;

// One note or chord of a staff line before anything is drawn: the spelled
// notes that sound together (the first carries the figure, the others are its
// chord notes), its start and length in ticks, its notated figure, the staff
// and clef it sits on, the texts written with it and the horizontal spacing
// factors of its staff style. A list of pure notes (QRVPureNotesList) is the
// model of a staff line; the staff view builds its drawn notes from them.
class QRVPureNote {
public:
    // With createFigurlessFWSL the note gets a figure of one quarter-long
    // "figureLess" element at tick 0 (whatever its own start and length);
    // otherwise its figure is given later by its list.
    QRVPureNote(const std::vector<QRVStoredExactNote>& eNs, qint64 startTicks, qint64 durInTicks,
                bool createFigurlessFWSL, qint64 staffStyleID, const QString& chordSymbol,
                const QString& functionSymbol, const QString& chordScaleName, qint64 arrowBracketid);

    QRVGlobalRhythmSettings& grms() const { return *grms_; }
    QRVGlobalStaffSettings& gstaffs() const { return *gstaffs_; }

    std::vector<QRVStoredExactNote> enotas;
    qint64 durationInTicks = 0;
    qint64 startInTicks = 0;
    std::shared_ptr<QRVNotaFigureWithStartAndLength> fwsl;
    bool isInGrandStaff = false;
    // KStaff clef id.
    qint64 clefInt = 0;
    QString functionSymbol;
    QString chordSymbol;
    QString chordScale;
    // Arrow or bracket style drawn from this note (KStaff ids); -1 none.
    qint64 arrowBracketID = -1;
    // Position in its staff; -1 marks the note that begins a staff line.
    qint64 indexInStaff = 0;
    qint64 staffIndexInMultiStaff = 0;
    bool splitsInTwoStaffs = false;
    // Rhythm-report value handed to the staff note; -1 none.
    qint64 reportInt = -1;
    double minSpacingFactor = 2.0;
    double noteSpacingFactor = 1.12;
    double barlineSpacingFactor = 2.95;
    qint64 realStaffStyle = 0;

    // Writing the style sets the three spacing factors of the style.
    qint64 staffStyleInt() const { return realStaffStyle; }
    void setStaffStyleInt(qint64 style);

    double durationInSixteenths() const;
    double startInSixteenths() const;
    // The lowest note (the first given among equal MIDI numbers); absent for
    // a note without exact notes.
    std::optional<QRVStoredExactNote> bassENote() const;
    // The note stands for a rest: its first exact note has MIDI number 0, or
    // it has no exact note.
    bool isRestNote() const;

private:
    QRVGlobalRhythmSettings* grms_;
    QRVGlobalStaffSettings* gstaffs_;
};
