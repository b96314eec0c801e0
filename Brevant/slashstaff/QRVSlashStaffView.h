#pragma once
#include "Brevant/slashstaff/QRVStaffLines.h"
#include "Chordwell/notation/QRVTimeSignatureLayer.h"

#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plat {
class Layer;
class ShapeLayer;
} // namespace plat
class QRVSmuflGlyphLayer;
class QRVAppColors;
class QRVColor;
class QRVMusicMaster;
class QRVSlashBarStaff;

// What the lead-sheet view is told by a system (nothing calls it yet).
class QRVSlashStaffDelegate {
public:
    virtual ~QRVSlashStaffDelegate() = default;
};

// One system of the lead sheet: a row of bars over staff lines (five, six
// tab lines or a grand staff) with the time signature at its left. It turns
// the settings' layout factors into the Y of each row, spreads its bars over
// its width (equally, or by how many chords each holds) and finds the bar
// and side under a touch. Like the framework's staff view it knows no window:
// a host shows its layer at its frame.
class QRVSlashStaffView {
public:
    QRVSlashStaffView(qint64 barCount, const QRectF& frame);
    virtual ~QRVSlashStaffView();
    QRVSlashStaffView(const QRVSlashStaffView&) = delete;
    QRVSlashStaffView& operator=(const QRVSlashStaffView&) = delete;

    // --- The view ------------------------------------------------------
    std::shared_ptr<plat::Layer> layer() const { return viewLayer; }
    QRectF frame() const { return viewFrame; }
    // The layer covers (0, 0, width, height); the frame's origin places the
    // view in its host.
    void setFrame(const QRectF& frame);
    // Only the base view's drawing: the layers draw themselves.
    virtual void draw(const QRectF& rect);

    QRVAppColors& appColors;
    const std::shared_ptr<QRVMusicMaster> mm;
    QRVColor& mColor;
    QRVSlashStaffDelegate* delegate = nullptr;
    qint64 printPageNumber = 0;
    qint64 totalPageCount = 1;
    QRVTimeSignatureLayer timeSignatureContainer;
    QRVStaffLines staffLines;
    std::vector<std::shared_ptr<QRVSlashBarStaff>> barArray;
    double timeSignatureLeftInsetFactor = 2.2;
    double timeSignatureInsetFactor = 3.65;
    double timeSignatureWidthFactor = 0.04;
    // Compared by the bar layout's skip test; never recorded, so the test
    // never skips a real layout.
    QRectF previousBarFrame{0, 0, 1, 1};
    double topMarginFactor = 0.01;
    double bottomMarginFactor = 0.01;
    double leftRightMarginsFactor = 0.03;
    double arrowsBracketMarginOutFactor = 0.8;
    double leftMarginWidth = 1;
    double scalesY = 1;
    double functionsY = 1;
    double staffY = 1;
    double staffHeight = 10;
    double chordsY = 1;
    double barNumbersY = 1;
    qint64 creationBarCount = 4;

    // What stands at the start of the system, before its first bar: the
    // brace and the line that join the two staves of a grand staff, the
    // clefs (a treble and a bass clef on a grand staff; the settings' clef
    // on a staff of target notes) and, on the first system, the time
    // signature. The first bar starts `startWidth` right of the staff's left
    // end, so that its left barline (a start repeat) follows them.
    const std::shared_ptr<QRVSmuflGlyphLayer> braceLayer;
    const std::shared_ptr<QRVSmuflGlyphLayer> trebleClefLayer;
    const std::shared_ptr<QRVSmuflGlyphLayer> bassClefLayer;
    const std::shared_ptr<plat::ShapeLayer> openingBarlineLayer;
    double startWidth = 0;

    virtual void layoutTimeSignature(double lineSpacing);
    virtual void layoutTimeSignatureFrame(double lineSpacing);
    virtual double equalBarWidth() const;
    virtual double proportionalBarWidth(const QRVSlashBarStaff& bar) const;
    virtual void appendNewBar();
    virtual void addBar(const std::shared_ptr<QRVSlashBarStaff>& bar);
    // Adds the bars as addBar does one after another, laying the system out
    // once when all are in instead of once per bar.
    void addBars(const std::vector<std::shared_ptr<QRVSlashBarStaff>>& bars);
    virtual void removeBars(qint64 after);
    virtual void removeAllBars();
    // Takes the system off its sheet: its notes' layers, its bars, staff
    // lines and time signature go, and its own layer leaves its parent.
    void detachFromSheet();
    virtual void layoutBars(bool onlyIfFrameChanged);
    virtual void computeRowPositions();
    virtual void layoutStaff(bool showTimeSignature);
    virtual void setup(qint64 barCount);
    // (bar's global index, left side) of the barline strip or the first or
    // last slash note under a point of the view; none elsewhere.
    virtual std::optional<std::pair<qint64, bool>> barIndex(const QPointF& point) const;

    // staffHeight / 12.1 on a grand staff, else / 4.1.
    double lineSpacing() const;
    // How much taller a system of the current layout is than a system of
    // one five-line staff with the same rows: a grand staff holds two full
    // staves at the staff space of one, so its system grows by the second
    // staff and the gap (nine staff spaces). Hosts give a system this many
    // times their system height; the rows above the staff keep their place
    // and the rows below it move down by the growth.
    static double systemHeightRatio();
    // The height the layout factors apply to: the frame's height divided by
    // systemHeightRatio().
    double rowsHeight() const;
    // The width the bars share: the usable width less the start of the system.
    double barsWidth() const;
    // Occupied positions (a chord or the first of the bar) plus
    // emptyNoteProportion times the others.
    static double barWeight(const QRVSlashBarStaff& bar);
    // Whether bars are spread by their weights in the current settings.
    bool usesProportionalWidths() const;

    // --- Spacing by content (QRVSlashStaffViewSpacing.cpp) ---------------
    // Staff spaces every beat of a bar takes at the least, so that its
    // slashes stand apart and clear of the barlines.
    static constexpr double minimumBeatSpaces = 3.5;
    // The bar count of the sheet's fullest system, set by the host on a
    // system that holds fewer bars: its bars then take about the width they
    // would have in a full system instead of spreading over the whole line.
    // 0: the bars fill the line.
    qint64 fullBarCount = 0;
    // The system holds the bars of the line before it that did not fit
    // there: the song breaks no line at its start, and the sheet joins it
    // back to that line before it spreads the bars again.
    bool continuesLine = false;
    // Sets fullBarCount on a sheet's systems: on each one that holds fewer
    // bars than the fullest, 0 elsewhere.
    static void markShortSystems(const std::vector<std::unique_ptr<QRVSlashStaffView>>& systems);
    // The width a bar needs for what it holds: each chord's beats (up to the
    // next chord or the bar's end) as wide as its chord symbol, function,
    // diagram or triad and its scale name in the shortest form, each with a
    // gap; every beat at least minimumBeatSpaces.
    double neededBarWidth(const QRVSlashBarStaff& bar, double lineSpacing) const;
    // The bars' widths: spread by their weights (proportional) or equally,
    // each raised to the width it needs, the others sharing what is left; a
    // short last system keeps a full system's widths.
    std::vector<double> barWidths(double lineSpacing) const;
    // The width the bars take together after barWidths (the line's bars
    // width, or less on a short last system).
    double usedBarsWidth() const { return barsUsedWidth; }
    // Picks, for the whole system, the longest form of the scale names in
    // which each name fits between its chord and the next chord or the end
    // of its bar, and sets the names in it.
    void fitScaleNames();
    double usableWidth() const;

private:
    double barsUsedWidth = 0;
    void attachBar(const std::shared_ptr<QRVSlashBarStaff>& bar, bool beneath);
    // attachBar without laying the bars out.
    void insertBar(const std::shared_ptr<QRVSlashBarStaff>& bar, bool beneath);
    // Places brace, opening line, clefs and time signature; sets startWidth.
    void layoutSystemStart(bool showTimeSignature, double lineSpacing);
    // The width of a time-signature number drawn at a staff space of one.
    static double timeSignatureNumberWidth(int value);

    const std::shared_ptr<plat::Layer> viewLayer;
    QRectF viewFrame;
};
