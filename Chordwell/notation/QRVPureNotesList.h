#pragma once
#include "Chordwell/pitch/QRVStoredExactNote.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class QRVGlobalRhythmSettings;
class QRVNotaFigureWithStartAndLength;
class QRVPureNote;

// The time line of one staff before it is drawn: pure notes laid end to end
// from a start tick. The usual order of use: add the chords, ask the rhythm
// master for their figures (getFiguraWSLArray), hand the figures back
// (addFWSLs), set staff and clef, then give the notes to a staff view.
class QRVPureNotesList {
public:
    explicit QRVPureNotesList(qint64 startTicks);

    QRVGlobalRhythmSettings& grms() const { return *grms_; }

    std::vector<std::shared_ptr<QRVPureNote>> list;
    qint64 startInTicks = 0;

    double startInSixteenths() const;

    void removeAll();
    // Appends one note starting where the previous one ends (the first at the
    // list's start).
    void addEnotes(const std::vector<QRVStoredExactNote>& eNotes, qint64 durTicks, qint64 staffStyleID,
                   const QString& chordSymbol, const QString& functionSymbol, const QString& chordScaleName,
                   qint64 arrowBracketid);
    // The i-th note gets the i-th figure; extra figures (the rest completing
    // the last bar) are ignored, notes beyond the figures keep theirs.
    void addFWSLs(const std::vector<std::shared_ptr<QRVNotaFigureWithStartAndLength>>& figuresArray);
    void setStaff(bool asGrand, qint64 clefId);
    // Drops the rests at the end. A note whose figure is missing or has no
    // left element does not count as a rest.
    void removeAllRestsAtEnd();
    // The MIDI numbers of each chord joined by "-", chords joined by " ".
    QString midiString() const;
    // Each note's length in ticks ("960.0"), joined by blanks. The swing
    // percentage does not alter the written lengths.
    QString durationsString(qint64 swingPercentage) const;
    // End of the last note's figure, in sixteenths; 0 for an empty list or a
    // last note without figure.
    double totalDurationInSixteenths() const;
    double totalDurationInSeconds() const;

private:
    QRVGlobalRhythmSettings* grms_;
};
