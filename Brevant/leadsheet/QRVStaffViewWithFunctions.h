#pragma once
#include "Chordwell/notation/QRVStaffView.h"

#include <QPointF>
#include <memory>
#include <optional>

class QRVNotaStaff;
class QRVPureNotesList;
class QRVStaffViewWithFunctionsDelegate;

// A single staff (usually grand) that writes, besides the notes of its
// chords, three rows of harmonic text for every chord: the chord symbol near
// the top, the chord-scale just under it and the roman-numeral function near
// the bottom, and joins neighbouring chords with the analysis marks of kinds
// 0 to 4 (curved arrows, brackets, a line with a tick; kinds 1 and 3 dotted).
// Each text layer carries the value "index", its chord's staff note, so a
// tap on any of a chord's texts selects that chord.
//
// Every draw() rebuilds notes, texts and marks of the list drawn last.
class QRVStaffViewWithFunctions : public QRVStaffView {
public:
    explicit QRVStaffViewWithFunctions(const QRectF& frame = QRectF());
    ~QRVStaffViewWithFunctions() override;

    // --- Fields -----------------------------------------------------------
    // Not owned; the owner clears it when it goes.
    QRVStaffViewWithFunctionsDelegate* staffWithFunctionsdelegate = nullptr;
    double xShiftChordSymbolFactor = 2.0;
    const std::shared_ptr<plat::Layer> chordsLayerContainer;
    const std::shared_ptr<plat::Layer> functionalLayerContainer;
    const std::shared_ptr<plat::Layer> scaleLayerContainer;
    const std::shared_ptr<plat::ShapeLayer> arrowsAndBracketsContainer;
    const std::shared_ptr<plat::ShapeLayer> dottedArrowsAndBracketsContainer;
    double chordsYFactor = 0.06;
    double scalesYFactor = 0.17;
    double functionsYFactor = 0.9;
    std::shared_ptr<QRVPureNotesList> curPureNoteList;
    bool metronomeCountOffIsDone = false;
    int curPlayingNoteIndex = 0;

    // --- Operations -----------------------------------------------------------
    // Shows or hides the rows: arrows and brackets (both layers), chord-scales,
    // functions, chord symbols.
    virtual void setLayersVisible(bool arrowsAndBrackets, bool scales, bool functions, bool chordSymbols);
    virtual void styleArrowsLayer();
    virtual void styleDottedArrowsLayer();
    virtual void attachLayerContainers();
    virtual void detachLayerContainers();
    // The chord whose text lies under the point (view coordinates): chord
    // symbols first, then functions, then chord-scales.
    virtual std::optional<int> textLayerIndex(const QPointF& at);
    // A tap at the location (view coordinates): lights the tapped chord and
    // tells the delegate. A tap beside every text does nothing.
    virtual void handleTap(const QPointF& location);
    virtual void drawChordTexts(const QRVNotaStaff& note);
    virtual void drawArrowsAndBrackets();
    // Empties the staff: texts, marks, notes and the remembered list.
    virtual void clearStaff();
    // Lays out and draws the list and remembers it; an empty list leaves the
    // staff as it was. With overrideTimeSignature the list is drawn in 4/4 and
    // the rhythm settings get their meter back afterwards.
    virtual void drawPureNoteList(const std::shared_ptr<QRVPureNotesList>& list);
    // Loads the staff's chords into the playback engine as whole notes on the
    // piano track with one index event per chord; does not start playback.
    void playStaff();
    // The bracket anchors of a chord symbol: near its right end and at its
    // centre, just under the text.
    QPointF chordSymbolRightAnchor(const QRVNotaStaff& of) const;
    QPointF chordSymbolCentreAnchor(const QRVNotaStaff& of) const;

    // --- Overrides of the staff view -----------------------------------------
    void draw(const QRectF& rect) override;
    // The staff keeps its frame: nothing to do.
    void reFrameStaff() override;

private:
    // Clear background and fill, the staff's note colour, 0.32 line spacings.
    void styleMarksLayer(plat::ShapeLayer& layer) const;
    // x where a note's texts start (its point less two line spacings).
    double textsX(const QRVNotaStaff& note) const;
    double chordSymbolWidth(const QRVNotaStaff& note) const;
    // The glyph box of a note's text in one of the text containers, in the
    // marks' coordinates; none when it draws nothing.
    std::optional<QRectF> textInk(const plat::Layer& container, const QRVNotaStaff& of) const;
};
