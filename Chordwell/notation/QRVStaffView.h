#pragma once
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/graphics/AttributedRun.h"

class QRVAppColors;
class QRVColor;
class QRVGlobalStaffSettings;
class QRVKeySignature;
class QRVMusicMaster;
class QRVNotaFigureWithStartAndLength;
class QRVNotaStaff;
class QRVPlayNoteSet;
class QRVPureNote;
class QRVPureNotesList;
class QRVRhythmMaster;
class QRVStaffSignature;
class QRVTimeSignatureLayer;
class QRVStaffViewDelegate;

namespace plat {
class ImageLayer;
class Layer;
class ShapeLayer;
class TextLayer;
} // namespace plat

// The staff notation view: a treble, bass, alto or tenor staff, a grand staff
// (treble above bass) or a guitar tablature staff, drawn entirely with layers
// under its own backing layer: staff lines, clef images, key and time
// signature glyphs, one group of layers per note (glyphs, accidentals, ledger
// lines, ties and barlines), stems, beams, triplet marks and a
// performance-report overlay.
//
// The view knows no window: a host widget shows its backing layer at its
// frame and calls draw() before painting. Every length is a multiple of the
// line spacing L = (frame height - 2 x staffVerticalInset) / totalLineCount,
// recomputed from the current frame at each use. Staff rows k = 0 ...
// totalLineCount lie at y = staffVerticalInset + k L; with t top and b bottom
// ledger rows, the staff lines are rows t + 1 ... totalLineCount - b - 1
// (rows t + 6 to t + 8 form the gap of a grand staff).
//
// Sources by concern: QRVStaffView.cpp (fields and geometry),
// QRVStaffViewConstruction.cpp (creation, redraw, signatures, highlights),
// QRVStaffViewLayout.cpp (horizontal layout, barlines and ties),
// QRVStaffViewNotes.cpp (note layers, adding and removing notes),
// QRVStaffViewBeams.cpp (stems, beams, triplets), QRVStaffViewReport.cpp
// (performance report).
class QRVStaffView {
public:
    explicit QRVStaffView(const QRectF& frame = QRectF());
    virtual ~QRVStaffView();
    QRVStaffView(const QRVStaffView&) = delete;
    QRVStaffView& operator=(const QRVStaffView&) = delete;

    // --- The view ------------------------------------------------------
    std::shared_ptr<plat::Layer> layer() const { return backingLayer; }
    QRectF frame() const { return viewFrame; }
    // Sets the frame; the backing layer covers (0, 0, width, height).
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), viewFrame.size()); }
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    // The drawing entry: re-strokes the lines and re-places clefs,
    // signatures and title for the current frame.
    virtual void draw(const QRectF& rect);

    // --- Shared services -----------------------------------------------
    const std::shared_ptr<QRVMusicMaster> mm;
    QRVColor* const mColor;
    QRVRhythmMaster* const rm;
    QRVGlobalStaffSettings* const gstaffs;
    QRVAppColors* const appColors;

    // --- Fields ----------------------------------------------------------
    double noteSpacingFactor = 1.12;
    double minSpacingFactor = 2.0;
    double barlineSpacingFactor = 2.95;
    int realStaffStyle = 0;
    double staffVerticalInset = 10;
    bool isPartOfMulti = false;
    QRVStaffViewDelegate* delegate = nullptr;
    int indexInMultiStaff = 0;
    bool isFigureLess = false;
    std::vector<std::shared_ptr<QRVNotaFigureWithStartAndLength>> figuresArray;
    bool isLastStaff = false;
    const std::shared_ptr<plat::ShapeLayer> beamsLayer;
    const std::shared_ptr<plat::ShapeLayer> stemsLayer;
    const std::shared_ptr<plat::Layer> tripletsLayer;
    const std::shared_ptr<plat::Layer> notesLayer;
    const std::shared_ptr<plat::ShapeLayer> staffLinesLayer;
    QImage trebleImage;
    const std::shared_ptr<plat::ImageLayer> trebleLayer;
    bool markedForDeletion = false;
    bool acceptsHarmony = false;
    const std::shared_ptr<plat::ImageLayer> bassLayer;
    const std::shared_ptr<plat::ImageLayer> cClefLayer;
    QImage bassImage;
    QImage cClefImage;
    bool isGrand = false;
    int clefInt = 0;
    bool isGuitarTab = false;
    int topLedgerLinesCount = 2;
    int bottomLedgerLinesCount = 2;
    std::vector<std::shared_ptr<QRVNotaStaff>> notesArray;
    std::shared_ptr<QRVPureNotesList> pureNoteList;
    std::shared_ptr<QRVNotaStaff> leftNoteAtBeginning;
    std::vector<std::shared_ptr<QRVPlayNoteSet>> playingSetArray;
    std::shared_ptr<QRVStaffSignature> staffKeySignature;
    std::shared_ptr<QRVTimeSignatureLayer> timeSignatureLayer;
    bool ignoresTimeSignature = false;
    // The title shown above the staff (a text layer of the view).
    const std::shared_ptr<plat::TextLayer> title;
    bool realTitleIsOn = false;
    bool showsTimeSignature = false;
    bool overrideTimeSignature = false;
    double fixingNoteGapForBarlinesOnEndFactor = 0;
    std::optional<QPainterPath> beamsPath;
    std::optional<QPainterPath> stemsPath;
    const std::shared_ptr<plat::Layer> reportLayerContainer;

    // --- Styles and switches --------------------------------------------
    int staffStyleInt() const { return realStaffStyle; }
    // Stores the style and sets the three spacing factors (only 1, the
    // compressed style, differs from the normal values).
    void setStaffStyleInt(int style);
    bool titleIsOn() const { return realTitleIsOn; }
    void setTitleIsOn(bool on);
    bool detailedDrawingsIsHidden() const;
    void setDetailedDrawingsIsHidden(bool hidden);

    // --- Geometry (recomputed from the frame at each read) ---------------
    int totalLineCount() const;
    double staffHeight() const;
    double lineSpacing() const;
    double linewidth() const;
    double middleCY() const;
    double trebleProportion() const;
    double trebleHeight() const;
    double trebleWidth() const;
    QRectF trebleFrame() const;
    double bassProportion() const;
    double bassHeight() const;
    double bassWidth() const;
    QRectF bassFrame() const;
    double cClefProportion() const;
    double cClefHeight() const;
    double cClefWidth() const;
    QRectF cClefFrame() const;
    double clefWidths() const;
    double keySignatureMargin() const;
    double timeSignatureX() const;
    double notesStartMargin() const;
    double timeSignatureWidth() const { return 20; }
    double timeSignatureOpusFactor() const;
    double keySignatureAccSpacing() const;
    double keySignatureLeftMargin() const;
    double accSpacing() const;
    double notesXIndexSpacing() const;
    double chordSymbolTitleFontSize() const;
    double titleX() const;
    double titleY() const;
    QPointF titleOrigin() const;
    bool ignoresLeft() const;
    bool ignoresRight() const;
    int timeSignatureNominator() const;
    int timeSignatureDenominator() const;
    int timeSignatureInt() const;
    // y of staff row k (inset included).
    double rowY(double k) const;

    // --- Construction and redraw ------------------------------------------
    void setLayers();
    void createStaff(bool isGr, int clefId, bool isPartOfMultiple, bool showTSignature, bool ignoresTSignature,
                     int staffStyleID);
    void createGrandStaffWithLedgerLinesAbove(int howManyAbove, int howManyBellow, bool showTSignature,
                                              bool ignoresTSignature, int staffStyleID);
    void createSingleStaffWithLedgerLinesAbove(int howManyAbove, int howManyBellow, int clefId, bool showTSignature,
                                               bool ignoresTSignature, int staffStyleID);
    void resetAndClearStaffView();
    void reDrawStaff(bool overrideWidth, double expectedWidth);
    void reDrawClefsLayers();
    void reDrawDetails();
    virtual void reFrameStaff();
    void removeAllNotes();
    void addTitle(const plat::AttributedText& text);
    void removeTitle();
    void reDrawTitle();
    void unhighlightAllNotes();
    void unhighlightAllNotesAndHarmony();
    // Ignores an index outside the played-note sets.
    void highlightNoteSet(int at, bool on);
    // Empty for an index outside the played-note sets.
    std::vector<std::uint8_t> notesSetAsUInt8(int at) const;

    // --- Key and time signature --------------------------------------------
    void reDrawKeySignature();
    QPointF pointForAccInKeySignature(int atPosition, bool isLowGrand) const;
    void reDrawTimeSignature();
    QPointF pointForTimeSignatureNominator(bool isLowGrand) const;
    QPointF pointForTimeSignatureDenominator(bool isLowGrand) const;
    void newKeySignature(const std::shared_ptr<QRVKeySignature>& newKeySignature);

    // --- Horizontal layout ---------------------------------------------------
    void calculatePointsForNotes(bool overrideMargin, double margin);
    double calculatePointForNote(double accumX, QRVNotaStaff& nota);
    QPointF pointForNote(const QRVNotaStaff& nota) const;
    QPointF pointForHarmonyNote(const QRVNotaStaff& nota, int at) const;
    QPointF pointForLedgerLines(const QRVNotaStaff& nota) const;
    QPointF pointForHarmonyLedgerLines(const QRVNotaStaff& nota, int at) const;
    QPointF pointForAcc(const QRVNotaStaff& nota) const;
    QPointF pointForHarmonyAcc(const QRVNotaStaff& nota, int at) const;
    double lengthInSixteenthsWidth(int dur) const;
    double noteFiguraXDisplacement(const QRVNotaStaff& nota, int upTo, bool upToEnd,
                                   bool forStemsAndBeamsOnLeftNote) const;
    double figuraXDisplacement(const QRVNotaFigureWithStartAndLength& figuraWSL, int upTo, bool upToEnd,
                               bool forStemsAndBeamsOnLeftNote, bool forceLeftOnly, bool forceRightOnly) const;
    double barlineXDisplacement(const QRVNotaFigureWithStartAndLength& figuraWSL) const;
    std::pair<double, int> findLastXBarlineAndIndex() const;
    std::pair<double, int> findLFirstXBarlineAndIndex() const;
    int barlinesCount(int at) const;

    // --- Barlines and ties -----------------------------------------------------
    void reIndexNotes();
    int getLastNoteEndInTicks() const;
    double notasAccumX(const QRVNotaStaff& upTo) const;
    double completeFiguraXSpacing(const QRVNotaFigureWithStartAndLength& figuraWSL) const;
    double completeNoteXSpacing(const QRVNotaStaff& nota) const;
    void fixBarlineXGap();
    double pointXForBarline(const QRVNotaStaff& nota) const;
    void drawTiesAndBarline(QRVNotaStaff& nota);

    // --- Note, accidental and ledger-line layers ---------------------------
    void reDrawLedgerLines(QRVNotaStaff& nota);
    QString figuraNotationString(const QRVNotaStaff& nota, int index, int harmonyIndex) const;
    void reDrawNoteLayers(QRVNotaStaff& nota);
    void colorClashingAccidentals(QRVNotaStaff& nota);
    void printPositions(const QRVNotaStaff& nota) const;

    // --- Stems, beams and triplets --------------------------------------------
    struct StemPoints {
        QPointF notePoint;
        QPointF extremePoint;
    };
    StemPoints leftStemPoints(const QRVNotaStaff& nota, bool isStemUp, bool useLastFigure) const;
    int averageNoteLine(const std::vector<std::shared_ptr<QRVNotaStaff>>& notas) const;
    std::pair<std::shared_ptr<QRVNotaStaff>, int>
    highestNota(const std::vector<std::shared_ptr<QRVNotaStaff>>& in) const;
    std::pair<std::shared_ptr<QRVNotaStaff>, int>
    lowestNota(const std::vector<std::shared_ptr<QRVNotaStaff>>& in) const;
    double beamY(double at, const QPointF& pn1, const QPointF& pnlast, const QPointF& pm) const;
    std::shared_ptr<plat::TextLayer> tripletSymbol() const;
    std::pair<std::shared_ptr<QRVNotaStaff>, double>
    shortestStem(const std::vector<std::shared_ptr<QRVNotaStaff>>& beamedNotas, const QPointF& pn1, const QPointF& pn2,
                 bool isStemup, const QPointF& pmPoint) const;
    void reDrawBeam(const std::vector<std::shared_ptr<QRVNotaStaff>>& beamedNotas);
    void clearBeamsLayer();
    void reDrawBeams();

    // --- Adding and removing notes ----------------------------------------------
    void reDrawNotes();
    struct Fit {
        bool fits = false;
        bool leftSide = false;
    };
    Fit noteFitsInStaff(const QRVNotaStaff& nota) const;
    // Null for a pure note without a figure (nothing is added); a pure note
    // without exact notes becomes a staff note without a main note, drawn on
    // the rest line.
    std::shared_ptr<QRVNotaStaff> addPureNote(const std::shared_ptr<QRVPureNote>& pn);
    void addNote(const std::shared_ptr<QRVNotaStaff>& nota);
    void deleteFirstChordAndShiftRemainingLeft();
    std::vector<std::shared_ptr<QRVPlayNoteSet>> writtenPlaySet(bool addReverse);

    // --- Performance report ---------------------------------------------------
    void addReportLayer(bool clearNotesColors);
    void addReportSymbol(QRVNotaStaff& nota, double deltaInSixteenths, int colorId);
    void addNotaRhythmReport(QRVNotaStaff& nota, bool compareMidiNote);
    void addNotaRhythmHitReport(QRVNotaStaff& nota, bool didMissMidi);
    void colorNoteRhythmReport(QRVNotaStaff& nota);
    void removeReportLayer(bool clearNotesColors);

    // The clef stem threshold: a note's stem points up below this line.
    static int stemThreshold(int clefId);
    // The clef a note's stem direction and geometry are judged by.
    int stemClefOf(const QRVNotaStaff& nota) const;

private:
    void redrawNoteAndHarmonyLayers(QRVNotaStaff& nota, int at);
    void drawNoteOrHarmonyLedgerLines(QRVNotaStaff& nota, int at);
    // Steps 3 to 6 of one note's redraw.
    void redrawNoteSteps(QRVNotaStaff& nota);
    // The staff theme colour of notation.
    QColor staffColor() const;
    // The clefs' images as template images in the staff colour.
    void placeClefImage(const std::shared_ptr<plat::ImageLayer>& layer, const QImage& image);
    void placeTitle();
    // The x offset (in L) of shown figure i of the note.
    double displayedFigureOffset(const QRVNotaStaff& nota, int i) const;

    std::shared_ptr<plat::Layer> backingLayer;
    QRectF viewFrame;
};

// The owner of a staff view may listen to it; the framework stores it only.
class QRVStaffViewDelegate {
public:
    virtual ~QRVStaffViewDelegate() = default;
};
