/*
 * Draws a horizontal guitar neck as a tree of layers, with all geometry derived from the widget's
 * current size and from the shared guitar settings' margins and fret count. setFretCount stores
 * the clamped count, hides all dots, re-adds the six layers under the root layer and draws them;
 * until then the root layer is empty and resizes draw nothing. showChord marks the shape's
 * positions in guitarNotes and keeps the shape for the barre. The dots get their place and colour
 * only from drawNotes, so redraw must follow showChord. Every draw method clears or replaces what
 * it drew before, so redraw can run again and again.
 */
#include "Brevant/instruments/ui/QRVGuitarView.h"

#include "Brevant/instruments/QRVDotColor.h"
#include "Brevant/instruments/QRVGlobalGuitarSettings.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"

#include <QPainterPath>
#include <algorithm>

namespace {

// Fret space of marker 1-6, and the strings it lies between.
constexpr qint64 kMarkerFrets[6] = {3, 5, 7, 12, 12, 15};

// Markers 4 and 5 share fret 12 and sit between strings 2 and 3 and between strings 4 and 5; every
// other marker sits between strings 3 and 4.
double markerCentreY(const QRVGuitarView& view, qint64 marker)
{
    if (marker == 4)
        return (view.stringY(2) + view.stringY(3)) / 2;
    if (marker == 5)
        return (view.stringY(4) + view.stringY(5)) / 2;
    return (view.stringY(3) + view.stringY(4)) / 2;
}

// A stroked segment with no fill, used for the frets and the strings.
std::shared_ptr<plat::ShapeLayer> line(const QPointF& from, const QPointF& to, double width, const QColor& color)
{
    auto layer = std::make_shared<plat::ShapeLayer>();
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    layer->setPath(path);
    layer->setLineWidth(width);
    layer->setStrokeColor(color);
    layer->setFillColor(Qt::transparent);
    return layer;
}

} // namespace

QRVGuitarView::QRVGuitarView(QWidget* parent)
    : plat::LayerHostView(parent)
    , appColors(QRVAppColors::sharedAppColors())
    , ggs(QRVGlobalGuitarSettings::sharedGlobalGuitarSettings())
    , mcolor(QRVColor::sharedQRVColor())
    , boardLayer(std::make_shared<plat::ShapeLayer>())
    , barLayer(std::make_shared<plat::ShapeLayer>())
    , fretboardLayer(std::make_shared<plat::Layer>())
    , dotsLayer(std::make_shared<plat::ShapeLayer>())
    , stringsLayer(std::make_shared<plat::Layer>())
    , notesLayer(std::make_shared<plat::Layer>())
{
    // Fills the note table before any lookup or hiding of dots.
    guitarNotes.fillNotes();
    rootLayer()->setBackgroundColor(Qt::transparent);
    barLayer->setContentsScale(iOSX().screenContentScale());
    barLayer->setStrokeColor(Qt::transparent);
    barLayer->setLineWidth(0.1);
    barLayer->setFillColor(Qt::yellow);
    for (const auto& layer : {std::shared_ptr<plat::Layer>(boardLayer), std::shared_ptr<plat::Layer>(barLayer),
                              fretboardLayer, std::shared_ptr<plat::Layer>(dotsLayer), stringsLayer, notesLayer})
        layer->setAnchorPoint(QPointF(0, 0));
}

double QRVGuitarView::stringSpacing() const
{
    // Seven spacings fill the height inside the margins, with strings 1 to 6 at one to six
    // spacings. A height of 140 with no margin gives spacing 20, string 1 at y 20 and string 6 at
    // y 120.
    return (height() - 2 * ggs.yGuitarInsetMargin) / 7.0;
}

double QRVGuitarView::stringY(qint64 string) const
{
    return stringSpacing() * double(string) + ggs.yGuitarInsetMargin;
}

double QRVGuitarView::fretX(qint64 lineIndex) const
{
    const double spacing = (width() - 2 * ggs.xGuitarInsetMargin) / double(ggs.fretCount + 1);
    return spacing * double(lineIndex + 1) + ggs.xGuitarInsetMargin;
}

double QRVGuitarView::fretLineWidth() const
{
    // This is 3 for any width above 15.
    return std::min(0.2 * width(), 3.0);
}

double QRVGuitarView::nutX() const
{
    return fretX(0) - fretLineWidth();
}

double QRVGuitarView::fretSpaceCentre(qint64 fret) const
{
    // The open space, fret 0 or below, is centred between the left margin and the nut.
    if (fret <= 0)
        return (ggs.xGuitarInsetMargin + nutX()) / 2;
    // Space n lies between lines n minus 1 and n, and space 1 starts at the nut.
    const double left = fret == 1 ? nutX() : fretX(fret - 1);
    return (left + fretX(fret)) / 2;
}

double QRVGuitarView::markerX(qint64 marker) const
{
    const qint64 a = kMarkerFrets[std::clamp<qint64>(marker, 1, 6) - 1];
    return (fretX(a - 1) + fretX(a)) / 2 - stringSpacing() / 6;
}

double QRVGuitarView::markerY(qint64 marker) const
{
    return markerCentreY(*this, std::clamp<qint64>(marker, 1, 6)) - stringSpacing() / 6;
}

void QRVGuitarView::setFretCount(qint64 count)
{
    // The count is kept between 3 and 21: 2 becomes 3, 25 becomes 21 and 14 stays. It is written
    // into the shared settings, not into the view.
    ggs.fretCount = count > 21 ? 21 : count <= 2 ? 3 : count;
    for (const auto& group : guitarNotes.guitarNotesArray)
        for (const auto& note : group.nameNotesArray)
            note->dot->setHidden(true);
    // The sublayers go in from board to barre. drawBarre is not run here, so the barre waits for
    // redraw.
    rootLayer()->removeAllSublayers();
    rootLayer()->addSublayer(boardLayer);
    rootLayer()->addSublayer(fretboardLayer);
    rootLayer()->addSublayer(stringsLayer);
    rootLayer()->addSublayer(dotsLayer);
    rootLayer()->addSublayer(notesLayer);
    rootLayer()->addSublayer(barLayer);
    drawBoard();
    drawFrets();
    drawStrings();
    drawMarkers();
    drawNotes();
}

double QRVGuitarView::boardOverhang() const
{
    // Half a string spacing beyond each outer string: room for a whole dot
    // (0.75 of a spacing wide) on the first and the lowest string.
    return stringSpacing() / 2;
}

void QRVGuitarView::drawBoard()
{
    QPainterPath path;
    const double overhang = boardOverhang();
    // The board spans the full width, from string 1 minus the overhang to string 6 plus the
    // overhang.
    path.addRect(QRectF(0, stringY(1) - overhang, width(), stringY(6) - stringY(1) + 2 * overhang));
    boardLayer->setPath(path);
    boardLayer->setFillColor(appColors.boardCGColor());
    boardLayer->setStrokeColor(Qt::transparent);
}

void QRVGuitarView::drawFrets()
{
    fretboardLayer->removeAllSublayers();
    const double m = fretLineWidth();
    for (qint64 i = 0; i <= ggs.fretCount; ++i) {
        const double x = i == 0 ? nutX() : fretX(i);
        fretboardLayer->addSublayer(
            line(QPointF(x, stringY(1) - boardOverhang()), QPointF(x, stringY(6) + boardOverhang()), i == 0 ? 2 * m : m,
                 appColors.fretsCGColor()));
    }
}

void QRVGuitarView::drawStrings()
{
    stringsLayer->removeAllSublayers();
    // The widths grow by a quarter per string, from 1.0 for string 1 to 2.25 for string 6.
    for (qint64 k = 1; k <= 6; ++k)
        stringsLayer->addSublayer(line(QPointF(0, stringY(k)), QPointF(width(), stringY(k)),
                                       std::min(1.0 + 0.25 * double(k - 1), 3.0), appColors.guitarStringsCGColor()));
}

void QRVGuitarView::drawMarkers()
{
    QPainterPath path;
    const double d = stringSpacing() / 3;
    for (qint64 i = 1; i <= 6; ++i)
        path.addEllipse(QRectF(markerX(i), markerY(i), d, d));
    dotsLayer->setPath(path);
    dotsLayer->setStrokeColor(appColors.fretboardDotsCGColor());
    dotsLayer->setFillColor(appColors.fretboardDotsCGColor());
}

std::vector<std::shared_ptr<QRVGuitarNote>> QRVGuitarView::shownNotes() const
{
    std::vector<std::shared_ptr<QRVGuitarNote>> shown;
    for (const auto& group : guitarNotes.guitarNotesArray)
        for (const auto& note : group.nameNotesArray)
            if (note->isInStructure)
                shown.push_back(note);
    return shown;
}

void QRVGuitarView::drawNotes()
{
    // Dots are re-added on each call, so only the notes still in the structure appear.
    notesLayer->removeAllSublayers();
    QRVDotColor& dotColor = QRVDotColor::sharedDotColor();
    dotColor.refreshColors(); // the theme's colours, once for every dot
    const QRVGlobalStructuresSettings& settings = QRVGlobalStructuresSettings::sharedGStructuresS();
    const double sp = stringSpacing();
    for (const auto& note : shownNotes()) {
        // Optional notes get half-size dots.
        const double d = note->isOptional ? 0.375 * sp : 0.75 * sp;
        QPainterPath path;
        path.addEllipse(QRectF(fretSpaceCentre(note->fretNum) - d / 2, stringY(note->stringNum) - d / 2, d, d));
        note->dot->setPath(path);
        notesLayer->addSublayer(note->dot);
        // The tension colour wins when tensions are on, then the degree colours when degrees are
        // on, then the root colour for the root's pitch class, and otherwise the normal colour.
        qint64 kind = QRVDotColor::Knormal;
        if (note->isTension && settings.isTensionsOn())
            kind = QRVDotColor::Ktension;
        else if (settings.isDegreesOn())
            kind = QRVDotColor::Kdegrees;
        else if (note->realRoot == note->midiNote % 12)
            kind = QRVDotColor::Kroot;
        // A kind missing from the dictionary falls back to the playing colour.
        QColor color = dotColor.colorsDict.value(kind, appColors.GdotPlayingCGColor());
        if (kind == QRVDotColor::Kdegrees) {
            // This is the pitch class above the root, wrapped into 0 to 11: E (4) over A (9) gives
            // -5, which becomes 7.
            qint64 interval = note->midiNote % 12 - note->realRoot;
            if (interval < 0)
                interval += 12;
            color = mcolor.KdegreeCGColor(interval, appColors.GrootCGColor());
        }
        note->dot->setStrokeColor(color);
        note->dot->setFillColor(color);
        note->dot->setHidden(false);
    }
}

void QRVGuitarView::clearChord()
{
    curCGData.reset();
    for (const auto& group : guitarNotes.guitarNotesArray)
        for (const auto& note : group.nameNotesArray) {
            note->isInStructure = false;
            note->isOptional = false;
            note->dot->setHidden(true);
        }
}

void QRVGuitarView::showChord(const QRVGuitarChordData& shape, qint64 rootMidi)
{
    // The previous chord's dots and barre shape are cleared first.
    clearChord();
    curRootMidiMod12 = rootMidi;
    curCGData = shape;
    const std::vector<qint64> frets = shape.frets(rootMidi);
    for (qint64 k = 1; k <= 6; ++k) {
        const QRVGuitarNoteData& string = shape.noteDataArray[size_t(k - 1)];
        // A string whose relative fret is 0 gets no dot.
        if (string.relativeFretNum == 0)
            continue;
        // A position the note table lacks gets no dot.
        if (const auto note = guitarNotes.note(k, frets[size_t(k - 1)])) {
            // The root is normalised to 0 to 11 even when negative: -3 gives 9.
            note->realRoot = ((rootMidi % 12) + 12) % 12;
            note->isTension = false;
            note->isOptional = string.typeID == QLatin1String("2");
            note->isInStructure = true;
            note->dot->setHidden(false);
        }
    }
}

void QRVGuitarView::drawBarre()
{
    // The barre is hidden and emptied first, so no shape or no bar leaves no crescent.
    barLayer->setHidden(true);
    barLayer->setPath(QPainterPath());
    if (!curCGData)
        return;
    const QRVGuitarChordData& shape = *curCGData;
    if (shape.bar.fretNum == -1)
        return;
    barLayer->setHidden(false);
    const qint64 rr = shape.noteDataArray[size_t(shape.cuerdaRoot - 1)].relativeFretNum;
    // The bar's fret is moved by the root: bar fret 1, root-string relative fret 1 and
    // fretOnRootString 5 give fret space 5.
    const qint64 fb = shape.bar.fretNum + shape.fretOnRootString(curRootMidiMod12) - rr;
    const double sp = stringSpacing();
    const double xc = fretSpaceCentre(fb) - 0.6 * sp;
    const double yA = stringY(shape.bar.fromCuerda);
    const double yB = stringY(shape.bar.toCuerda);
    QPainterPath path;
    path.moveTo(xc, yA);
    // Two curves run between the bar's end strings, the outer bulging 0.75 and the inner 0.375 of
    // a spacing to the left, and close into a crescent.
    path.quadTo(xc - 0.75 * sp, (yA + yB) / 2, xc, yB);
    path.quadTo(xc - 0.375 * sp, (yA + yB) / 2, xc, yA);
    path.closeSubpath();
    barLayer->setPath(path);
}

void QRVGuitarView::redraw()
{
    drawBoard();
    drawFrets();
    drawStrings();
    drawMarkers();
    drawNotes();
    drawBarre();
}

void QRVGuitarView::resizeEvent(QResizeEvent* event)
{
    plat::LayerHostView::resizeEvent(event);
    // Before the first setFretCount the root layer has no sublayers, so a resize draws nothing.
    if (!rootLayer()->sublayers().empty())
        redraw();
}
