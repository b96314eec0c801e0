#pragma once
#include "Chordwell/pitch/QRVStoredExactNote.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace plat {
class Layer;
class ShapeLayer;
class TextLayer;
} // namespace plat
class QRVAppColors;
class QRVColor;
class QRVGlobalMusicSettings;
class QRVGuitarChord;
class QRVMusicMaster;
class QRVStoredFunction;
class QRVUSTGlobalPreferences;

// One beat position of the lead sheet: a slash (or, in target-note mode, a
// note head with its accidental and ledger lines) with the rows of that
// position around it: chord symbol, upper-structure triad with its line,
// function, modulation label with its interval and bracket, chord-scale name,
// guitar chord diagram and a highlight band. Every layer lives under one
// container that the bar adds to its own layer and lays out with the row
// positions of its system. Sizes come from the line spacing and the settings'
// curDimension times the font factors.
//
// Sources by concern: QRVSlashNotaStaff.cpp (layers, colours and the figure
// rules), QRVSlashNotaStaffLayout.cpp (layout of the rows).
class QRVSlashNotaStaff : public std::enable_shared_from_this<QRVSlashNotaStaff> {
public:
    QRVSlashNotaStaff(qint64 globalIndex, qint64 indexInBar, qint64 indexOfMyBar);
    virtual ~QRVSlashNotaStaff();
    QRVSlashNotaStaff(const QRVSlashNotaStaff&) = delete;
    QRVSlashNotaStaff& operator=(const QRVSlashNotaStaff&) = delete;

    const std::shared_ptr<QRVMusicMaster> mm;
    QRVColor& mColor;
    QRVAppColors& appColors;
    const std::shared_ptr<QRVGlobalMusicSettings> gms;
    QRVUSTGlobalPreferences& gusts;
    const std::shared_ptr<plat::Layer> containerLayer;
    const std::shared_ptr<plat::Layer> highlightLayer;
    const std::shared_ptr<plat::TextLayer> figuraLayer;
    const std::shared_ptr<plat::ShapeLayer> ledgerLayer;
    const std::shared_ptr<plat::TextLayer> chordLayer;
    const std::shared_ptr<plat::TextLayer> functionLayer;
    const std::shared_ptr<plat::TextLayer> scaleLayer;
    const std::shared_ptr<plat::TextLayer> modulationLayer;
    const std::shared_ptr<plat::TextLayer> modulationIntervalLayer;
    const std::shared_ptr<plat::ShapeLayer> modulationBracket;
    const std::shared_ptr<plat::TextLayer> accidentalLayer;
    const std::shared_ptr<plat::TextLayer> ustLayer;
    const std::shared_ptr<plat::ShapeLayer> ustLineLayer;
    std::unique_ptr<QRVGuitarChord> guitarChord;
    qint64 printPageNumber = 0;
    bool showSlash = false;
    bool isInsideSecondEnding = false;
    bool isInsideFirstEnding = false;
    qint64 repeatArrowAndBracketID = -1;
    std::shared_ptr<QRVStoredFunction> functionWI;
    std::weak_ptr<QRVSlashNotaStaff> previousNonNilNota;
    std::weak_ptr<QRVSlashNotaStaff> nextNonNilNota;
    QString overrideSymbol;
    qint64 indexInBar = 0;
    qint64 indexOfMyBar = 0;
    qint64 globalIndex = 0;
    qint64 staffIndexInProgression = 0;
    double yadjustmentFactor = 0.5;
    double lineWidthFactor = 0.12;
    double ledgerLineXMarginFactor = 0.8;
    bool isMarkedForModulation = false;
    QString modulationIntervalString;
    bool isHighlighted = false;
    double arrowsXMarginFactor = 0.05;
    double headlessArrowsXMarginFactor = 0.1;
    double arrowsYMarginFactor = 0.3;
    double bracketsYMarginFactor = -0.12;
    double noteInkPenFactor = 3.2;
    double accidentalInkPenFactorFactor = 0.9;
    double accidentalDistanceInkPenFactor = 0.04;
    double accidentalYShiftFactor = 2.0;
    double noteShiftYFactor = 0.9;
    double shiftXFactor = 1.0;
    double curStaffY = 10;
    double curChordsY = 10;
    double curUstsY = 10;
    double ustShiftYFactor = 0.5;
    double curFunctionsY = 10;
    double ustLineFactor = 0.28;
    double curScaleY = 10;
    bool noSpace = false;
    double curLineSpacing = 1.0;
    // The form of the scale name (QRVScaleNameForms) its system chose so
    // that every name of the system fits under its chord; -1 until the
    // system chose one: the strong form when the next beat holds a chord.
    int scaleNameLevel = -1;
    // The scale name of the chord in a form, and the box of the glyphs it
    // draws at the scale row's size, from the note's left edge (empty
    // without a chord): two names are kept apart by their ink, which may
    // reach past the text's advance.
    QString scaleNameInForm(int level) const;
    QRectF scaleNameInk(int level) const;
    // The room kept between two neighbouring scale names so that they read
    // as two: a word space, a quarter of the names' size.
    double scaleNameWordSpace() const;
    // Sets the scale name in that form, where it stands.
    void setScaleNameLevel(int level);

    // --- Layout (QRVSlashNotaStaffLayout.cpp) ---------------------------
    virtual void layoutLayers(bool noSpace, bool shift, double lineSpacing, double chordsY, double functionsY,
                              double scalesY, double staffY, double ustsY);
    // Replaces the chord and lays the note out again with the remembered
    // rows, always with the start-repeat shift.
    virtual void setFunction(const std::shared_ptr<QRVStoredFunction>& function);
    virtual void setHighlighted(bool on, bool playing);
    virtual void applyColors();
    virtual void removeAllLayers();

    // --- Figure rules --------------------------------------------------
    // The target note shown here: the chord's own, or for an empty beat the
    // nearest earlier chord's (unless target notes are stemless).
    std::optional<QRVStoredExactNote> effectiveTargetNote() const;
    bool drawsSlash() const;
    // Staff step of the target note, 0 being middle C (0 without one).
    int targetStaffStep() const;
    int ledgerLineCount() const;
    double targetNoteYOffset(double lineSpacing) const;
    // Distance of a staff step's line or space below the staff's top line.
    double staffStepY(int step, double lineSpacing) const;
    bool targetStemsDown() const;
    // The note figure (notation-font glyphs, stem up) of a target note that
    // lasts `lengthInTicks`: the rhythm vocabulary's plain or dotted note of
    // that length, else the longest one shorter than it (a quarter when none
    // is).
    static QString targetNoteFigure(qint64 lengthInTicks);
    QString figureText() const;
    QString accidentalText() const;
    QString modulationText() const;

    // Links every note of a sheet to the nearest notes with a chord before
    // and after it.
    static void linkChordNeighbours(const std::vector<std::shared_ptr<QRVSlashNotaStaff>>& notes);

    // The colours of the function and scale rows for the colour switch.
    static QColor functionColor(bool colorIsOn);
    QColor scaleColor(bool colorIsOn) const;

private:
    bool targetNotesOn() const;
    int clefClass() const;
    QString keyNameOfChord() const;
    void layoutChord(double chordsY, bool shift);
    void layoutFunction(double functionsY);
    void layoutModulation(double functionsY);
    void layoutModulationInterval();
    void layoutModulationBracket();
    void layoutScale(double scalesY);
    // The scale name of the chord in a form, and the width it takes at the
    // scale row's size (0 without a chord).
    void layoutUst(double ustsY, bool shift);
    // The line between triad and chord symbol at `y`, spanning the ink of
    // both (`symbols`).
    void layoutUstLine(bool shift, double y, const QRectF& symbols);
    // Staff spaces: the least height of the triad's letters, and the gap
    // between the line and each symbol's ink.
    static constexpr double kUstLetterHeight = 1.3;
    static constexpr double kUstLineGap = 0.35;
    void layoutFigure(double lineSpacing, double staffY);
    void layoutLedgerLines(double lineSpacing);
    // Moves a notation glyph's layer up or down so that the glyph's origin
    // (the middle of a note head or an accidental) lies at `y`.
    static void placeGlyphOrigin(plat::TextLayer& layer, double y);
    void layoutGuitarChord();
};
