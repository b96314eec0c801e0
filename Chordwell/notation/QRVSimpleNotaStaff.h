#pragma once
#include "Chordwell/pitch/QRVNodeNoteAcc.h"

#include <QColor>
#include <memory>

class QRVAppColors;
class QRVGlobalSimpleStaffSettings;

namespace plat {
class ShapeLayer;
class TextLayer;
} // namespace plat

// A single note of a chord structure drawn on a staff with its own layers
// (glyph, accidental, caption, ledger lines): it knows its staff line, its
// staff (treble or bass, by the split point on a grand staff), its ledger
// lines and its colour by role (root, approach note, first of a pattern).
// Lines count diatonic steps from middle C (line 0).
class QRVSimpleNotaStaff : public QRVNodeNoteAcc {
public:
    QRVSimpleNotaStaff(const QRVNodeNoteAcc& nodeNoteAcc, bool isTrb, bool isNegra, bool accShiftL, bool noteShiftR,
                       bool isInGrand);
    virtual ~QRVSimpleNotaStaff() = default;

    QRVAppColors* const colors;
    QRVGlobalSimpleStaffSettings* const gSStaffS;
    const std::shared_ptr<plat::TextLayer> figuraLayer;
    const std::shared_ptr<plat::TextLayer> accLayer;
    const std::shared_ptr<plat::TextLayer> captionLayer;
    const std::shared_ptr<plat::ShapeLayer> ledgerLinesLayer;
    int xIndex = 0;
    int multiStaffXIndex = 0;
    int preXIndex = 0;
    bool isInGrandStaff = false;
    bool realIsTreble = false;
    bool accNeedsShiftLeft = false;
    bool figureNeedsShiftRight = false;
    bool isNegrita = false;

    int noteLine() const;
    bool isTreble() const;
    void setIsTreble(bool treble) { realIsTreble = treble; }
    bool needsLedgerLines() const;
    int ledgerLinesCount() const;
    bool isHigh() const;
    bool isLineNote() const;
    QColor noteColor() const;
    // The glyph in the highlight colour, or back in its role colour.
    void highlight(bool on);

private:
    // The treble or the bass clef index of the note's staff.
    int staffClef() const;
};

// The same note on a guitar tablature staff, at a string and fret.
class QRVTabNotaStaff : public QRVSimpleNotaStaff {
public:
    explicit QRVTabNotaStaff(const QRVNodeNoteAcc& nodeNoteAcc);

    int fret = 0;
    int string = 0;
};
