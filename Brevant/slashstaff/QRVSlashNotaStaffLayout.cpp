// Layout of the rows of a slash note: chord, function, modulation, scale,
// upper structure, figure with accidental and ledger lines, guitar diagram.
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/instruments/QRVGuitarChord.h"
#include "Brevant/slashstaff/QRVChordSymbolSetting.h"
#include "Brevant/slashstaff/QRVScaleNameForms.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/K.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/notation/QRVEngravingDefaults.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

QString inkpen()
{
    return K::inkpenCGFont().value_or(QStringLiteral("Inkpen2Chords-Normal"));
}

QString times()
{
    return K::timesCGFont().value_or(QStringLiteral("Times New Roman"));
}

QString opus()
{
    return KStaff::opusCGFont().value_or(QStringLiteral("Opus"));
}

// Sets a text layer's text, bounds (measured at `measureSize`) and font size.
void setText(plat::TextLayer& layer, const QString& text, const QString& font, double measureSize, double fontSize,
             double taller, double wider)
{
    layer.setString(text);
    layer.setBounds(layerBounds(text, font, measureSize, taller, wider));
    layer.setFontSize(fontSize);
}

// The smallest size of a text: `staffSpaces` capitals tall, and on the
// printed page at least `points` on paper.
double textFloor(const QString& font, double staffSpaces, double lineSpacing, double points)
{
    const double floor = QRVChordSymbolSetting::atLeast(0, font, staffSpaces, lineSpacing);
    return settings().isForPrintableStaff ? std::max(floor, QRVChordSymbolSetting::onPaper(points)) : floor;
}

// The size of a chord or function symbol in the chord font. A long symbol
// shrinks so that it keeps about the width of `keep` characters: at `from`
// characters or more (counting `wide` as two), and only when the base size is
// above 24; the ratio's square root is taken in single precision.
double symbolSize(const QString& text, double base, const QString& wide, qsizetype from, double keep)
{
    const qsizetype count = QString(text).replace(wide, QStringLiteral("su")).size();
    if (count >= from && base > 24)
        return base * double(std::sqrt(float(keep) / float(count)));
    return base;
}

// A function symbol in the chord font, never smaller than the text floor in
// staff spaces. Returns how much taller the layer is than at the base size,
// by which it is raised.
double setSymbol(plat::TextLayer& layer, const QString& text, double base, const QString& wide, qsizetype from,
                 double keep, double lineSpacing)
{
    const double floor = textFloor(inkpen(), QRVChordSymbolSetting::textFloor, lineSpacing,
                                   QRVChordSymbolSetting::printedTextPoints);
    const double size = std::max(symbolSize(text, base, wide, from, keep), floor);
    setText(layer, text, inkpen(), size, size, 1.5, 1.0);
    return layer.bounds().height() - layerBounds(text, inkpen(), std::max(base, floor), 1.5, 1.0).height();
}

// The size of the scale names: the layout's, never under the text floor.
double scaleNameSize(double lineSpacing)
{
    const auto& s = settings();
    return std::max(s.curDimension * s.scaleTimesPenFactor,
                    textFloor(times(), QRVChordSymbolSetting::textFloor, lineSpacing,
                              QRVChordSymbolSetting::printedTextPoints));
}

} // namespace

void QRVSlashNotaStaff::layoutLayers(bool noSpace, bool shift, double lineSpacing, double chordsY, double functionsY,
                                     double scalesY, double staffY, double ustsY)
{
    const auto& s = settings();
    const double L = lineSpacing;
    curLineSpacing = L;
    if (guitarChord)
        guitarChord->guitarContainerLayer->setHidden(!(s.showGuitarChords && !s.editModeIsOn));

    scaleLayer->setHidden(!s.showScales);
    chordLayer->setHidden(!s.showChords);
    ustLayer->setHidden(!gusts.showUsts);
    ustLineLayer->setHidden(!gusts.showUsts);
    for (const std::shared_ptr<plat::Layer>& layer :
         {std::static_pointer_cast<plat::Layer>(functionLayer), std::static_pointer_cast<plat::Layer>(modulationLayer),
          std::static_pointer_cast<plat::Layer>(modulationIntervalLayer),
          std::static_pointer_cast<plat::Layer>(modulationBracket)})
        layer->setHidden(!s.showFunctions);
    const bool figureHidden = (drawsSlash() && !showSlash && s.targetNoteID >= 1) ? true : s.hideSlashes;
    figuraLayer->setHidden(figureHidden);
    ledgerLayer->setHidden(figureHidden);
    accidentalLayer->setHidden(figureHidden);

    if (s.showFunctions) {
        layoutFunction(functionsY);
        layoutModulation(functionsY);
    }
    if (s.showScales) {
        this->noSpace = noSpace;
        layoutScale(scalesY);
    }
    layoutChord(chordsY, shift);
    if (s.showGuitarChords && !s.editModeIsOn)
        layoutGuitarChord();
    if (gusts.showUsts)
        layoutUst(ustsY, shift);
    if (!figuraLayer->isHidden())
        layoutFigure(L, staffY);

    highlightLayer->setBounds(QRectF(0, 0, containerLayer->bounds().width(), 4 * L));
    highlightLayer->setPosition(QPointF(0, staffY));
    curStaffY = staffY;
    curFunctionsY = functionsY;
    curScaleY = scalesY;
    curUstsY = ustsY;
}

void QRVSlashNotaStaff::setFunction(const std::shared_ptr<QRVStoredFunction>& function)
{
    functionWI = function;
    layoutLayers(noSpace, true, curLineSpacing, curChordsY, curFunctionsY, curScaleY, curStaffY, curUstsY);
}

void QRVSlashNotaStaff::layoutChord(double chordsY, bool shift)
{
    curChordsY = chordsY;
    const auto& s = settings();
    const QString text = functionWI ? functionWI->chordSymbol : QStringLiteral(" ");
    // Never smaller than the chord floor in staff spaces; a long symbol
    // ("sus" is one glyph that takes the room of two characters) shrinks
    // down to it.
    const double floor = textFloor(inkpen(), QRVChordSymbolSetting::chordFloor, curLineSpacing,
                                   QRVChordSymbolSetting::printedChordPoints);
    const double base = std::max(s.curDimension * s.chordInkPenFactor, floor);
    const double size = std::max(symbolSize(text, base, QStringLiteral("\u201C"), 5, 4), floor);
    // Extensions raised, as lead sheets set them; the layer is raised by how
    // much taller it is than at the base size. The box is the drawn height:
    // the chord font's own line already stands well above its capitals.
    QRVChordSymbolSetting::apply(*chordLayer, text, inkpen(), base, 1.0, 1.0);
    const double baseHeight = chordLayer->bounds().height();
    if (size != base)
        QRVChordSymbolSetting::apply(*chordLayer, text, inkpen(), size, 1.0, 1.0);
    const double drop = chordLayer->bounds().height() - baseHeight;
    chordLayer->setPosition(QPointF(shift ? 0.2 * s.curDimension : 0, chordsY - drop));
}

void QRVSlashNotaStaff::layoutFunction(double functionsY)
{
    curFunctionsY = functionsY;
    const auto& s = settings();
    const QString text = functionWI ? functionWI->funcionalChordSymbol : QStringLiteral(" ");
    // "sub" is one glyph that takes the room of two characters.
    const double drop = setSymbol(*functionLayer, text, s.curDimension * s.functionInkPenFactor, QStringLiteral("w"),
                                  8, 7, curLineSpacing);
    functionLayer->setPosition(QPointF(0.56 * curLineSpacing, functionsY - drop));
}

namespace {

// The box of the glyphs a one-font text layer draws, in its superlayer's
// coordinates (the layer sets its first baseline one ascent below its top
// and aligns the line across its bounds).
QRectF inkFrame(const plat::TextLayer& layer)
{
    const QFont font = plat::FontRegistry::shared()
                           .font(layer.fontName(), layer.fontSize())
                           .value_or(plat::FontRegistry::systemFont(layer.fontSize()));
    const QString drawn = plat::FontRegistry::shared().remapText(layer.fontName(), layer.string());
    const QFontMetricsF m = plat::FontRegistry::layerMetrics(font);
    const QRectF box = layer.bounds();
    double x = box.left();
    if (layer.alignmentMode() == plat::TextLayer::Alignment::center)
        x += (box.width() - m.horizontalAdvance(drawn)) / 2;
    else if (layer.alignmentMode() == plat::TextLayer::Alignment::right)
        x += box.width() - m.horizontalAdvance(drawn);
    return m.tightBoundingRect(drawn).translated(x, box.top() + m.ascent()).translated(layer.frame().topLeft() -
                                                                                         box.topLeft());
}

// The box of the glyphs a left-aligned one-line text draws, from the point
// its layer's top left corner stands at.
QRectF glyphBox(const QString& text, const QString& fontName, double fontSize)
{
    const QFont font =
        plat::FontRegistry::shared().font(fontName, fontSize).value_or(plat::FontRegistry::systemFont(fontSize));
    const QFontMetricsF m = plat::FontRegistry::layerMetrics(font);
    return m.tightBoundingRect(plat::FontRegistry::shared().remapText(fontName, text)).translated(0, m.ascent());
}

// Moves a text layer so that its glyphs' box starts at `topLeft`.
void placeInk(plat::TextLayer& layer, const QPointF& topLeft)
{
    layer.setPosition(layer.position() + topLeft - inkFrame(layer).topLeft());
}

// Room between a modulation label, its function and their bracket, in line
// spacings.
constexpr double labelClearance = 0.3;

} // namespace

void QRVSlashNotaStaff::layoutModulation(double functionsY)
{
    curFunctionsY = functionsY;
    const auto& s = settings();
    const double size =
        std::max(s.curDimension * s.functionInkPenFactor,
                 textFloor(inkpen(), QRVChordSymbolSetting::textFloor, curLineSpacing,
                           QRVChordSymbolSetting::printedTextPoints));
    const QString text = modulationText();
    QRectF bounds = layerBounds(text, inkpen(), size, 1, 1);
    bounds.setHeight(bounds.height() * 1.5);
    modulationLayer->setString(text);
    modulationLayer->setBounds(bounds);
    modulationLayer->setFontSize(size);
    modulationLayer->setHidden(!functionWI);
    const bool inked = !text.trimmed().isEmpty() && !functionLayer->string().trimmed().isEmpty();
    if (functionWI && functionWI->realPivotF) {
        modulationLayer->setAnchorPoint(QPointF(0, 0));
        modulationLayer->setAlignmentMode(plat::TextLayer::Alignment::left);
        modulationLayer->setPosition(
            QPointF(0.65 * curLineSpacing, functionsY + functionLayer->bounds().height() - 0.65 * curLineSpacing));
        // The function in the new key stands under the function in the old
        // one, the bracket's line between them with room on either side.
        if (inked) {
            const double gap = labelClearance * curLineSpacing;
            const double line = inkFrame(*functionLayer).bottom() + gap + modulationBracket->lineWidth() / 2;
            placeInk(*modulationLayer, QPointF(inkFrame(*modulationLayer).left(),
                                               line + modulationBracket->lineWidth() / 2 + gap));
        }
    } else {
        modulationLayer->setAnchorPoint(QPointF(1, 0));
        modulationLayer->setAlignmentMode(plat::TextLayer::Alignment::right);
        modulationLayer->setPosition(QPointF(0.65 * curLineSpacing, functionsY));
        // The key's name ends just before the function it names.
        if (inked) {
            const QRectF label = inkFrame(*modulationLayer);
            const QRectF function = inkFrame(*functionLayer);
            placeInk(*modulationLayer,
                     QPointF(function.left() - labelClearance * curLineSpacing - label.width(), label.top()));
        }
    }
    layoutModulationInterval();
    layoutModulationBracket();
}

void QRVSlashNotaStaff::layoutModulationInterval()
{
    const auto& s = settings();
    // The interval is a small note beside the label: a staff space tall at
    // the least.
    const double size = std::max(s.curDimension * s.scaleTimesPenFactor * 0.89,
                                 textFloor(times(), 1.0, curLineSpacing, QRVChordSymbolSetting::printedTextPoints));
    QRectF bounds = layerBounds(modulationIntervalString, times(),
                                std::max(s.curDimension * s.functionInkPenFactor, size), 1, 1);
    bounds.setHeight(bounds.height() * 1.5);
    modulationIntervalLayer->setString(modulationIntervalString);
    modulationIntervalLayer->setBounds(bounds);
    modulationIntervalLayer->setFontSize(size);
    modulationIntervalLayer->setHidden(!functionWI);
    const QPointF label = modulationLayer->position();
    const bool pivot = functionWI && functionWI->realPivotF;
    const double x =
        pivot ? label.x() - 0.75 * curLineSpacing : label.x() - modulationLayer->frame().width() - 0.22 * curLineSpacing;
    modulationIntervalLayer->setPosition(QPointF(x, label.y() + 3.5 * curLineSpacing));
    // A pivot's interval stands under its label in the new key, clear of
    // the bracket that joins the two functions.
    if (pivot && !modulationIntervalString.trimmed().isEmpty() && !modulationLayer->string().trimmed().isEmpty()) {
        const QRectF key = inkFrame(*modulationLayer);
        placeInk(*modulationIntervalLayer, QPointF(key.left(), key.bottom() + labelClearance * curLineSpacing));
    }
}

void QRVSlashNotaStaff::layoutModulationBracket()
{
    const bool shown = functionWI && functionWI->realPivotF && settings().showFunctions;
    modulationBracket->setHidden(!shown);
    if (!shown)
        return;
    if (modulationLayer->string().trimmed().isEmpty() || functionLayer->string().trimmed().isEmpty()) {
        modulationBracket->setPath(QPainterPath());
        return;
    }
    // From beside the middle of the function in the old key down to a line
    // under it, along the line and down beside the middle of the function
    // in the new key; each stroke a clearance away from the glyphs.
    const double gap = labelClearance * curLineSpacing;
    const double half = modulationBracket->lineWidth() / 2;
    const QRectF function = inkFrame(*functionLayer);
    const QRectF key = inkFrame(*modulationLayer);
    const double line = function.bottom() + gap + half;
    const double left = key.left() - gap - half;
    const double right = std::max(function.right() + gap + half, left + 3 * curLineSpacing);
    QPainterPath path;
    path.moveTo(left, key.center().y());
    path.lineTo(left, line);
    path.lineTo(right, line);
    path.lineTo(right, function.center().y());
    modulationBracket->setAnchorPoint(QPointF(0, 0));
    modulationBracket->setBounds(QRectF());
    modulationBracket->setPath(path);
    modulationBracket->setPosition(QPointF(0, 0));
}

void QRVSlashNotaStaff::layoutScale(double scalesY)
{
    curScaleY = scalesY;
    const auto& s = settings();
    const int level = scaleNameLevel >= 0 ? scaleNameLevel : (noSpace || s.abreviateScales ? 1 : 0);
    const QString text = functionWI ? scaleNameInForm(level) : QStringLiteral(" ");
    const double size = scaleNameSize(curLineSpacing);
    setText(*scaleLayer, text, times(), size, size, 1, 1);
    scaleLayer->setPosition(QPointF(0, scalesY));
}

QString QRVSlashNotaStaff::scaleNameInForm(int level) const
{
    if (!functionWI)
        return QString();
    return QRVScaleNameForms::form(*mm, functionWI->scaleName, std::max(level, settings().abreviateScales ? 1 : 0));
}

void QRVSlashNotaStaff::setScaleNameLevel(int level)
{
    if (scaleNameLevel == level)
        return;
    scaleNameLevel = level;
    if (functionWI && settings().showScales)
        layoutScale(curScaleY);
}

QRectF QRVSlashNotaStaff::scaleNameInk(int level) const
{
    const QString text = scaleNameInForm(level);
    if (text.trimmed().isEmpty())
        return QRectF();
    // The name's layer stands at the note's left edge, its text aligned left.
    return glyphBox(text, times(), scaleNameSize(curLineSpacing));
}

double QRVSlashNotaStaff::scaleNameWordSpace() const
{
    return scaleNameSize(curLineSpacing) / 4;
}

namespace {

// The box of the ink a text layer draws, in its own coordinates (empty when
// it draws none): the layer's content is drawn alone, finely, with room
// around its bounds, and the box read from the pixels it covers. Metrics
// would miss the glyphs a fallback font draws (a flat sign) or a smaller run.
QRectF drawnInk(const plat::TextLayer& layer)
{
    constexpr double scale = 3;
    const QRectF bounds = layer.bounds();
    const double margin = bounds.height() / 2 + 2;
    const QSize pixels(int(std::ceil((bounds.width() + 3 * margin) * scale)),
                       int(std::ceil((bounds.height() + 2 * margin) * scale)));
    if (pixels.isEmpty() || layer.string().trimmed().isEmpty())
        return QRectF();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.translate(margin - bounds.left(), margin - bounds.top());
        layer.drawContent(painter);
    }
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return QRectF();
    const QPointF shift(margin - bounds.left(), margin - bounds.top());
    return QRectF(QPointF(left / scale, top / scale) - shift,
                  QPointF((right + 1) / scale, (bottom + 1) / scale) - shift);
}

// The ink of a text layer in its superlayer's coordinates.
QRectF drawnInkInSuperlayer(const plat::TextLayer& layer)
{
    const QRectF ink = drawnInk(layer);
    if (ink.isEmpty())
        return ink;
    return ink.translated(layer.frame().topLeft() - layer.bounds().topLeft());
}

} // namespace

void QRVSlashNotaStaff::layoutUst(double ustsY, bool shift)
{
    curUstsY = ustsY;
    const auto& s = settings();
    QString text = QStringLiteral(" ");
    if (functionWI) {
        text.clear();
        if (functionWI->curUst) {
            text = functionWI->curUst->ustChordSymbol(functionWI->myRoot, int(functionWI->rootNoteValue(true, false)),
                                                      true);
            if (gms->isBerkleeOn)
                text.replace(QLatin1Char('.'), QLatin1Char('-'));
        }
    }
    // The triad is written over the chord symbol as over a fraction bar: the
    // chord's size, but never with its letters under 1.3 staff spaces.
    const double L = curLineSpacing;
    double size = s.curDimension * s.chordInkPenFactor;
    setText(*ustLayer, text, inkpen(), size, size, 1.5, 1.0);
    // Drawn text snaps to whole pixels, so the size grows until the drawn
    // letters are tall enough (a few steps at most).
    for (int step = 0; step < 8; ++step) {
        const double inkHeight = drawnInk(*ustLayer).height();
        if (inkHeight <= 0 || inkHeight >= kUstLetterHeight * L)
            break;
        size = std::max(size * kUstLetterHeight * L / inkHeight, size + 0.5);
        setText(*ustLayer, text, inkpen(), size, size, 1.5, 1.0);
    }
    const double x0 = shift ? 0.2 * s.curDimension : 0;
    ustLayer->setPosition(QPointF(x0, 0));
    if (text.trimmed().isEmpty()) {
        ustLayer->setPosition(QPointF(x0, ustsY - ustLayer->bounds().height() / 2));
        ustLineLayer->setHidden(true);
        return;
    }
    // The bottom of the triad's ink keeps a gap over the line, the line a gap
    // over the chord symbol's ink.
    const QRectF chordInk = drawnInkInSuperlayer(*chordLayer);
    const double lineY = (chordInk.isEmpty() ? chordLayer->frame().top() : chordInk.top()) - kUstLineGap * L;
    QRectF ustInk = drawnInkInSuperlayer(*ustLayer);
    ustLayer->setPosition(QPointF(x0, lineY - kUstLineGap * L - ustInk.bottom()));
    ustInk.translate(0, lineY - kUstLineGap * L - ustInk.bottom());
    layoutUstLine(shift, lineY, chordInk.united(ustInk));
}

void QRVSlashNotaStaff::layoutUstLine(bool shift, double y, const QRectF& symbols)
{
    const auto& s = settings();
    const bool shown = functionWI && gusts.showUsts;
    ustLineLayer->setHidden(!shown);
    const double L = curLineSpacing;
    const double x0 = shift ? 0.2 * s.curDimension : 0;
    // As wide as the wider of the two symbols, reaching a little past both.
    const double overhang = 0.25 * L;
    QPainterPath path;
    path.moveTo(std::min(x0, symbols.left()) - overhang, 0);
    path.lineTo(std::max(x0, symbols.right()) + overhang, 0);
    ustLineLayer->setPath(path);
    ustLineLayer->setLineWidth(QRVEngravingDefaults::shared().textEnclosureThickness * L);
    ustLineLayer->setPosition(QPointF(0, y));
}

void QRVSlashNotaStaff::layoutFigure(double lineSpacing, double staffY)
{
    const auto& s = settings();
    const double L = lineSpacing;
    const bool targets = s.targetNoteID >= 1;
    const bool slash = drawsSlash();
    ledgerLayer->setHidden(true);
    accidentalLayer->setHidden(!(slash && targets));
    if (slash && targets) {
        figuraLayer->setHidden(!showSlash && indexInBar != 0);
    } else {
        figuraLayer->setHidden(false);
        figuraLayer->setOpacity(1);
    }
    double e = 0;
    if (!figuraLayer->isHidden()) {
        figuraLayer->setFontName(opus());
        // The substitute notation font draws a slash two spaces tall at a
        // size of four spaces (the size the original font reached at 2.2).
        noteInkPenFactor = slash ? 4.0 : 3.7;
        curStaffY = staffY;
        e = slash ? 0 : targetNoteYOffset(L);
        const QString text = figureText();
        figuraLayer->setString(text);
        figuraLayer->setFontSize(noteInkPenFactor * L);
        figuraLayer->setBounds(layerBounds(text, inkpen(), noteInkPenFactor * L, 2.0, 1.4));
        noteShiftYFactor = slash ? 4.5 : 4.2;
        figuraLayer->setPosition(QPointF(shiftXFactor * L, staffY + e - 2.5 * L + noteShiftYFactor * L));
        // A target note's head sits on its line or space, a slash on the
        // middle line: the notation font draws both centred on the glyph's
        // origin.
        placeGlyphOrigin(*figuraLayer, slash ? staffY + 2 * L : staffY + staffStepY(targetStaffStep(), L));
    }
    if (targets && (!slash || !showSlash)) {
        accidentalLayer->setHidden(false);
        const QString text = accidentalText();
        accidentalLayer->setString(text);
        accidentalLayer->setFontSize(noteInkPenFactor * L * accidentalInkPenFactorFactor);
        accidentalLayer->setBounds(layerBounds(text, opus(), noteInkPenFactor * L, 1, 1));
        accidentalLayer->setPosition(QPointF((shiftXFactor - accidentalDistanceInkPenFactor) * L,
                                             staffY + e - 2.5 * L + (accidentalYShiftFactor + 1.5) * L));
        if (!slash)
            placeGlyphOrigin(*accidentalLayer, staffY + staffStepY(targetStaffStep(), L));
        layoutLedgerLines(L);
    } else {
        accidentalLayer->setHidden(true);
        ledgerLayer->setHidden(true);
    }
}

void QRVSlashNotaStaff::layoutLedgerLines(double lineSpacing)
{
    const double L = lineSpacing;
    if (drawsSlash() || showSlash) {
        ledgerLayer->setPath(QPainterPath());
        ledgerLayer->setHidden(true);
        return;
    }
    const int n = ledgerLineCount();
    if (n <= 0) {
        ledgerLayer->setHidden(true);
        return;
    }
    ledgerLayer->setHidden(false);
    ledgerLayer->setBounds(figuraLayer->bounds());
    // Weight and length from the music font: a ledger line is as wide as the
    // notehead and reaches past it on both sides by the font's extension.
    const auto& engraving = QRVEngravingDefaults::shared();
    ledgerLayer->setLineWidth(engraving.legerLineThickness * L);
    ledgerLayer->setPosition(
        QPointF((shiftXFactor + ledgerLineXMarginFactor) * L, 5.85 * L + targetNoteYOffset(L) + curStaffY));
    const QString figure = figuraLayer->string();
    const bool whole = figure.startsWith(QLatin1Char('w')) || figure.startsWith(QLatin1Char('W'));
    const QRectF head = engraving.glyphBox(whole ? QStringLiteral("noteheadWhole") : QStringLiteral("noteheadBlack"))
                            .value_or(QRectF(0, -0.5, whole ? 1.69 : 1.18, 1));
    // The notehead is the figure's first glyph, drawn from the figure
    // layer's left edge; its centre in the ledger layer's coordinates.
    const double headCentre = figuraLayer->frame().left() + (head.left() + head.width() / 2) * L;
    const double m = headCentre - ledgerLayer->frame().left() + ledgerLayer->bounds().left();
    const double half = (head.width() / 2 + engraving.legerLineExtension) * L;
    // One line on every line step between the staff and the note: above the
    // staff from the first line over it upwards, below it downwards.
    const double top = ledgerLayer->frame().top() - ledgerLayer->bounds().top();
    const int step = targetStaffStep();
    const int upper = clefClass() == 0 ? 12 : 0;
    const int lower = clefClass() == 0 ? 0 : -12;
    const int first = step >= upper ? upper : lower;
    const int direction = step >= upper ? 2 : -2;
    QPainterPath path;
    for (int i = 0; i < n; ++i) {
        const double y = curStaffY + staffStepY(first + i * direction, L) - top;
        path.moveTo(m - half, y);
        path.lineTo(m + half, y);
    }
    ledgerLayer->setPath(path);
}

void QRVSlashNotaStaff::placeGlyphOrigin(plat::TextLayer& layer, double y)
{
    const QFont font = plat::FontRegistry::shared()
                           .font(layer.fontName(), layer.fontSize())
                           .value_or(plat::FontRegistry::systemFont(layer.fontSize()));
    // The layer draws its first line's baseline one ascent below its top.
    const double baseline = layer.frame().top() + plat::FontRegistry::layerMetrics(font).ascent();
    layer.setPosition(layer.position() + QPointF(0, y - baseline));
}

void QRVSlashNotaStaff::layoutGuitarChord()
{
    if (!guitarChord)
        return;
    const auto& s = settings();
    QRVGuitarChord& g = *guitarChord;
    if (!functionWI) {
        g.glayer->setHidden(true);
        g.realIsHidden = true;
        return;
    }
    g.glayer->setHidden(false);
    g.realIsHidden = false;
    const double h = curLineSpacing * s.guitarChordsFactor * 10;
    g.realHeight = h;
    const double w = 1.25 * h;
    g.guitarContainerLayer->setBounds(QRectF(0, 0, w, h));
    g.curY = curChordsY + curLineSpacing * s.guitarChordsYFactor * 10;
    g.glayer->setPath(QRVGuitarChord::gridPath(w, h));
    g.guitarDots.smallestFretLabelSize = QRVChordSymbolSetting::printedAtLeast(0, QRVChordSymbolSetting::printedTextPoints);
    g.guitarDots.placeDots(w, h);
    g.guitarContainerLayer->setPosition(QPointF(chordLayer->frame().center().x(), g.curY));
}
