#pragma once
#include "Chordwell/pitch/QRVStoredExactNote.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QRVAppColors;
class QRVColor;
class QRVGlobalMusicSettings;
class QRVGlobalStaffSettings;
class QRVMusicMaster;
class QRVNotaFiguraContainer;
class QRVNotaFigureWithStartAndLength;
class QRVNotaTiedFigurasContainer;
class QRVPureNote;

// One note or chord placed on a staff view: the main note and its chord
// (harmony) notes, the figure that carries them (tied figures, possibly split
// by a barline), the layer containers that draw them, the point the layout
// gives them, the texts written with them and the performance-report fields.
//
// Vertical places are counted in lines: diatonic steps from middle C (line
// 0); even lines lie on staff or ledger lines. Clef indexes: 0 treble,
// 1 bass, 2 alto, 3 tenor; on a grand staff a note at or above the staff
// settings' split point stands on the upper (treble) staff.
class QRVNotaStaff {
public:
    // Builds the note from a pure note: a copy of its figure (split over two
    // staves when asked), its first exact note as the main note and the
    // others as chord notes, its texts and staff style. A pure note without
    // a figure gives a note without figure layers; one without exact notes
    // a note without a main note (drawn as nothing).
    explicit QRVNotaStaff(const QRVPureNote& pn);

    QRVGlobalStaffSettings* const gstaffs;
    QRVColor* const colors;
    QRVAppColors* const appColors;
    std::shared_ptr<QRVNotaTiedFigurasContainer> tiedFigurasContainer;
    const std::shared_ptr<QRVGlobalMusicSettings> gms;
    std::optional<QRVStoredExactNote> exactNote;
    std::vector<std::shared_ptr<QRVNotaTiedFigurasContainer>> harmonyFigurasContainers;
    std::vector<QRVStoredExactNote> harmonyENotes;
    double minSpacingFactor = 2.0;
    double noteSpacingFactor = 1.12;
    double barlineSpacingFactor = 2.95;
    int realStaffStyle = 0;
    bool isLastNote = false;
    int printPageNumber = 0;
    double assignedRDelta = 0;
    std::vector<double> rDeltas;
    bool reportDidMissed = false;
    int reportStart = 0;
    int reportPitchShift = 0;
    bool reportWasWobly = false;
    int reportColorId = 0;
    QString functionSymbol;
    QString chordSymbol;
    QString chordScale;
    int arrowBracketID = -1;
    int multiStaffXIndex = 0;
    int staffIndexInMultiStaff = 0;
    int indexInStaff = 0;
    std::shared_ptr<QRVNotaFigureWithStartAndLength> figuraWSL;
    QPointF pointForNote;
    int xIndex = 0;
    const std::shared_ptr<QRVMusicMaster> mm;
    bool isTiedNoteStemUp = false;
    bool isInGrandStaff = false;
    int realClefInt = 0;
    bool isFigureLess = false;
    double accShiftLeft = 0;
    bool figureNeedsShiftRight = false;
    bool isNegrita = false;
    bool isStandingAlone = true;
    double widthSpanNeeded = 10.0;
    int reportInt = -1;

    int staffStyleInt() const { return realStaffStyle; }
    void setStaffStyleInt(int style);
    bool hasHarmonyNotes() const { return !harmonyFigurasContainers.empty(); }
    int clefInt() const;
    void setClefInt(int clef) { realClefInt = clef; }
    bool isTreble() const;
    bool ignoresLeft() const;
    void setIgnoresLeft(bool ignores);
    bool ignoresRight() const;
    void setIgnoresRight(bool ignores);
    int activeFigureCount() const;
    bool rightSideIsEmpty() const;
    double noteLengthInSixteenths() const;
    int lengthInSixteenths() const;
    int startInSixteenths() const;
    int noteLine() const;
    bool needsLedgerLines() const;
    int ledgerLinesCount() const;
    bool isHigh() const;
    bool isStemUp() const;
    bool isLineNote() const;
    bool needsStem() const;
    bool isRest() const;
    bool needsBarline() const;
    QColor noteColor() const;
    QString chordMidiString() const;

    int harmonyNoteLine(int at) const;
    bool harmonyIsLineNote(int at) const;
    bool harmonyIsTreble(int at) const;
    int harmonyClefInt(int at) const;
    bool harmonyIsHigh(int at) const;
    bool harmonyNoteNeedsLedgerLines(int at) const;
    int harmonyLedgerLinesCount(int at) const;
    bool harmonyNoteNeedsRightShift(int at) const;
    double harmonyAccidentalLeftShift(int at) const;
    // Null for indexes outside the note's figures or chord.
    std::shared_ptr<QRVNotaFiguraContainer> activeFiguraLayer(int at, int harmonyIndex) const;
    double figuraLengthInSixteenths(int upTo) const;
    double figureLengthInSixteenths(int at) const;

    void addHarmonyNote(const QRVStoredExactNote& enota);
    void removeLayersForDeletion();
    void highlight(bool on, int reportColorId);
    void highlightAndHarmony(bool on, int reportColorId);

    // Performance report.
    QColor reportColor(int colorId) const;
    QString reportLengthSymbol() const;
    void clearReportInfo();

    // Line of a spelled note (diatonic steps from middle C) in the current
    // spelling.
    static int lineOf(const QRVStoredExactNote& note);

    // Ledger lines of a line under a clef index, and whether the line lies
    // at or beyond the first ledger line above (high) or below (low).
    static int ledgerCount(int line, int clef);
    static bool highFor(int line, int clef);
    static bool lowFor(int line, int clef);
    // The middle line of a clef's staff: a note below it has its stem up.
    static int middleLine(int clef);
    // The index of a clef into the per-clef tables (treble, bass, alto,
    // tenor); an unknown clef counts as treble.
    static int clefRow(int clef);

private:
    int splitPoint() const;
    void colorContainer(QRVNotaTiedFigurasContainer& container, const QColor& color, bool setReport, int id);
};
