/*
 * Builds and lays out the barline group at one edge of a bar. The constructor creates every
 * sublayer, and setUp styles them and stacks them in containerLayer; only a left group adds the
 * section letter, the bar number and the section box. drawBarline clears the shape path, and the
 * draw methods then append filled rectangles and repeat dots to that one path through addBar and
 * addDots. marksBottomY must be set before the text setters run. On a left group, setSectionText
 * must run before setFormText, because the signs start after the box's path. formMarksReach and
 * drawnWidth report how far the marks and strokes reach into the bar.
 */
#include "Brevant/slashstaff/QRVBarlineLayer.h"
#include "Brevant/slashstaff/QRVChordSymbolSetting.h"

#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/core/K.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/notation/QRVEngravingDefaults.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QPainterPath>
#include <algorithm>
#include <vector>

namespace {

// Read anew on each call, so every size follows the current dimension and flags.
QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

// Falls back to the family name "Opus" when KStaff gives no font name.
QString opus()
{
    return KStaff::opusCGFont().value_or(QStringLiteral("Opus"));
}

QString times()
{
    return K::timesCGFont().value_or(QStringLiteral("Times New Roman"));
}

} // namespace

// Every layer is created even on a right group. setUp runs from the body, after isLeft is stored,
// because it reads isLeft to choose the alignment and which layers to add.
QRVBarlineLayer::QRVBarlineLayer(bool isLeft)
    : mm(QRVMusicMaster::sharedMusicMaster())
    , mColor(QRVColor::sharedQRVColor())
    , appColors(QRVAppColors::sharedAppColors())
    , containerLayer(std::make_shared<plat::Layer>())
    , barlineLayer(std::make_shared<plat::TextLayer>())
    , grandBarlineShapeLayer(std::make_shared<plat::ShapeLayer>())
    , formTextLayer(std::make_shared<plat::TextLayer>())
    , sectionTextLayer(std::make_shared<plat::TextLayer>())
    , barNumberTextLayer(std::make_shared<plat::TextLayer>())
    , segnoLayer(std::make_shared<plat::TextLayer>())
    , codaLayer(std::make_shared<plat::TextLayer>())
    , sectionBoxLayer(std::make_shared<plat::ShapeLayer>())
    , isLeft(isLeft)
{
    setUp();
}

void QRVBarlineLayer::setUp()
{
    using A = plat::TextLayer::Alignment;
    // Each layer renders at the screen's content scale, so text and shapes stay sharp on dense
    // displays.
    const double scale = iOSX().screenContentScale();
    const QColor clear = mColor.clear();
    const QColor ink = appColors.normalNoteStaffCGColor();
    containerLayer->setBackgroundColor(clear);
    containerLayer->setMasksToBounds(false);
    containerLayer->setContentsScale(scale);

    barlineLayer->setBackgroundColor(clear);
    barlineLayer->setFontName(opus());
    barlineLayer->setContentsScale(scale);
    barlineLayer->setForegroundColor(ink);
    barlineLayer->setAlignmentMode(isLeft ? A::left : A::right);
    // Anchored at the middle of the side that faces the bar's edge: the left-middle on a left
    // group, the right-middle on a right one.
    barlineLayer->setAnchorPoint(isLeft ? QPointF(0, 0.5) : QPointF(1, 0.5));
    containerLayer->addSublayer(barlineLayer);

    // The barlines are filled strokes of the music font's weights; no
    // outline widens them. Filled in the barline's own colour, so that they
    // show on a dark background too.
    grandBarlineShapeLayer->setLineWidth(0);
    grandBarlineShapeLayer->setStrokeColor(appColors.normalNoteStaff());
    grandBarlineShapeLayer->setFillColor(appColors.normalNoteStaff());
    grandBarlineShapeLayer->setContentsScale(scale);
    containerLayer->addSublayer(grandBarlineShapeLayer);

    // Every mark is placed by its top-left corner.
    const auto text = [&](const std::shared_ptr<plat::TextLayer>& layer, const QString& font) {
        layer->setFontName(font);
        layer->setContentsScale(scale);
        layer->setBackgroundColor(clear);
        layer->setForegroundColor(ink);
        layer->setAlignmentMode(A::left);
        layer->setAnchorPoint(QPointF(0, 0));
        containerLayer->addSublayer(layer);
    };
    // The words use the text font in italics. The segno and coda use the music font and stay
    // hidden until setFormText shows them.
    text(formTextLayer, times());
    formTextLayer->setItalic(true);
    text(segnoLayer, opus());
    text(codaLayer, opus());
    segnoLayer->setHidden(true);
    codaLayer->setHidden(true);
    // On a right group these three layers are never added to the container, so the setters below
    // change nothing that is drawn there.
    if (isLeft) {
        text(sectionTextLayer, times());
        text(barNumberTextLayer, times());
        sectionBoxLayer->setAnchorPoint(QPointF(0, 0));
        sectionBoxLayer->setFillColor(Qt::transparent);
        sectionBoxLayer->setStrokeColor(appColors.normalNoteStaff());
        sectionBoxLayer->setContentsScale(scale);
        // Hidden until setSectionText receives a non-empty letter on a left group.
        sectionBoxLayer->setHidden(true);
        containerLayer->addSublayer(sectionBoxLayer);
    }
}

// Measures the cap height at size 100 and scales it linearly. For example, a cap of 70 at size 100
// gives 0.7, so 12 px capitals need size 12 / 0.7 ≈ 17.1. The italic flag matters because the
// italic face can report a different cap height.
double QRVBarlineLayer::fontSizeForCapHeight(const QString& font, double capHeight, bool italic)
{
    auto f = plat::FontRegistry::shared().font(font, 100);
    double cap = 0;
    if (f) {
        f->setItalic(italic);
        cap = plat::FontRegistry::layerMetrics(*f).capHeight() / 100;
    }
    // A font without the metric: the usual cap height of a serif.
    return capHeight / (cap > 0 ? cap : 0.66);
}

// Returns the width the sign takes, so the caller can move x past it. A hidden sign returns 0 and
// clears its string, so formMarksReach, which skips blank layers, does not count an old frame.
double QRVBarlineLayer::setSign(plat::TextLayer& layer, const QString& sign, const QString& smuflName, bool shown,
                                double x, double lineSpacing)
{
    layer.setHidden(!shown);
    if (!shown) {
        layer.setString(QString());
        return 0;
    }
    const auto& s = settings();
    // The glyph's box in staff spaces at the font's own size, an em of four
    // staff spaces.
    const QRectF box = QRVEngravingDefaults::shared().glyphBox(smuflName).value_or(QRectF(0, 0, 2.5, 3.5));
    // With an em of four staff spaces, the glyph's ink is box.height() × size / 4 tall. Solving
    // for minSignHeight staff spaces gives this floor. For example, L = 10 and a box height of 3.5
    // give 4 × 4 × 10 / 3.5 ≈ 45.7, which makes the ink 40 px, that is four spaces.
    const double size = std::max(s.curDimension * s.formFontFactor, 4 * minSignHeight * lineSpacing / box.height());
    layer.setString(sign);
    layer.setFontSize(size);
    const QRectF bounds = layerBounds(sign, opus(), size, 1, 1);
    layer.setBounds(bounds);
    // The ink's bottom (the box's south edge) on the marks' line.
    const auto font = plat::FontRegistry::shared().font(opus(), size);
    const double ascent = font ? plat::FontRegistry::layerMetrics(*font).ascent() : size;
    const double baseline = marksBottomY + box.top() * size / 4;
    // The layer's top is the baseline minus the ascent, because the layer is placed by its
    // top-left corner. On a right group the sign ends at x instead of starting there.
    layer.setPosition(QPointF(isLeft ? x : x - bounds.width(), baseline - ascent));
    return bounds.width();
}

void QRVBarlineLayer::setFormText(const QString& text, double lineSpacing)
{
    const auto& s = settings();
    const double L = lineSpacing;
    const QString segno = KStaff::opusSegnoSign();
    const QString coda = KStaff::opusCodaSign();
    QString words = text;
    // The signs are removed from the words here, but which signs to show is checked on the
    // original text below.
    words.remove(segno);
    words.remove(coda);
    words = words.trimmed();
    const double gap = 0.5 * L;

    // Left: after the section box, the segno, the coda sign, then the words.
    // Right: from the barline leftwards, the coda sign, then the words.
    // A little clear of the barline, so that the marks at the end of a bar
    // and those at the start of the next keep apart.
    const double clear = 0.25 * L;
    // Depends on the section box already being set: a left group starts clear of it, or at least
    // `clear` from the edge. A right group works leftwards from its right edge.
    double x = isLeft ? std::max(leftMarksRightOfSection(L), clear) : width() - clear;
    const double step = isLeft ? 1 : -1;
    const bool hasSegno = text.contains(segno);
    const bool hasCoda = text.contains(coda);
    if (isLeft) {
        const double w = setSign(*segnoLayer, segno, QStringLiteral("segno"), hasSegno, x, L);
        // A hidden sign's width is already 0, but the gap must also be skipped, so x moves only
        // when the sign is shown.
        x += hasSegno ? w + gap : 0;
        const double c = setSign(*codaLayer, coda, QStringLiteral("coda"), hasCoda, x, L);
        x += hasCoda ? c + gap : 0;
    } else {
        // A right group never shows the segno; this call hides the layer and clears its string.
        setSign(*segnoLayer, segno, QStringLiteral("segno"), false, x, L);
        const double c = setSign(*codaLayer, coda, QStringLiteral("coda"), hasCoda, x, L);
        x -= hasCoda ? c + gap : 0;
    }

    // The larger of the setting's size and the size that makes the italic capitals
    // minWordsCapHeight staff spaces tall. For printing, this is then raised to the printed
    // minimum.
    const double size = QRVChordSymbolSetting::printedAtLeast(
        std::max(s.curDimension * s.formFontFactor, fontSizeForCapHeight(times(), minWordsCapHeight * L, true)),
        QRVChordSymbolSetting::printedFormPoints);
    formTextLayer->setString(words);
    formTextLayer->setFontName(times());
    formTextLayer->setItalic(true);
    formTextLayer->setFontSize(size);
    formTextLayer->setHidden(words.isEmpty());
    auto font = plat::FontRegistry::shared().font(times(), size);
    // Fallbacks for a font the registry cannot supply: an ascent of 0.9 of the size, and the
    // advance from the layer's measured bounds.
    double ascent = size * 0.9;
    double advance = layerBounds(words, times(), size, 1, 1).width();
    if (font) {
        font->setItalic(true);
        const QFontMetricsF m = plat::FontRegistry::layerMetrics(*font);
        ascent = m.ascent();
        advance = m.horizontalAdvance(words);
    }
    // The italic leans past its advance: a little room on the right.
    const QRectF bounds(0, 0, advance + 0.2 * size, layerBounds(words, times(), size, 1, 1).height());
    formTextLayer->setBounds(bounds);
    // The words' baseline sits on marksBottomY, so descenders hang below it. On a right group,
    // step × width moves the words left so that they end at x, just before the coda sign.
    formTextLayer->setPosition(QPointF(isLeft ? x : x + step * bounds.width(), marksBottomY - ascent));
}

void QRVBarlineLayer::setSectionText(const QString& text, double lineSpacing)
{
    const auto& s = settings();
    const double L = lineSpacing;
    // Only a left group shows a letter. Empty text hides the box and clears its path, so
    // leftMarksRightOfSection then returns 0.
    const bool shown = !text.isEmpty() && isLeft;
    sectionTextLayer->setHidden(!shown);
    sectionBoxLayer->setHidden(!shown);
    sectionTextLayer->setString(shown ? text : QString());
    if (!shown) {
        sectionBoxLayer->setPath(QPainterPath());
        return;
    }
    const double size = QRVChordSymbolSetting::printedAtLeast(
        std::max(s.curDimension * s.sectionFontFactor, fontSizeForCapHeight(times(), minSectionCapHeight * L)),
        QRVChordSymbolSetting::printedFormPoints);
    sectionTextLayer->setFontName(times());
    sectionTextLayer->setFontSize(size);
    const QRectF bounds = layerBounds(text, times(), size, 1, 1);
    sectionTextLayer->setBounds(bounds);
    const auto font = plat::FontRegistry::shared().font(times(), size);
    double ascent = size * 0.9;
    // The fallback cap is the required minimum in pixels, so the box still fits a letter of the
    // smallest readable size.
    double cap = minSectionCapHeight * L;
    if (font) {
        const QFontMetricsF m = plat::FontRegistry::layerMetrics(*font);
        ascent = m.ascent();
        cap = m.capHeight();
    }
    // The letter in a box of the font's enclosure weight, a padding around
    // its capital; the box stands on the marks' line from the barline on.
    const double pad = 0.4 * L;
    const double thickness = QRVEngravingDefaults::shared().textEnclosureThickness * L;
    // The box's left side is inset by half a stroke, so its stroke starts at x = 0. Its bottom is
    // exactly marksBottomY. For example, with L = 10 and cap 16, pad is 4, so the box spans from
    // marksBottomY − 24 to marksBottomY.
    const QRectF box(thickness / 2, marksBottomY - 2 * pad - cap, bounds.width() + 2 * pad, cap + 2 * pad);
    // The letter's baseline sits pad above the box's bottom, and its capitals rise cap above that,
    // leaving pad to the box's top.
    sectionTextLayer->setPosition(QPointF(box.left() + pad, box.bottom() - pad - ascent));
    QPainterPath path;
    path.addRect(box);
    sectionBoxLayer->setLineWidth(thickness);
    sectionBoxLayer->setPath(path);
}

double QRVBarlineLayer::leftMarksRightOfSection(double lineSpacing) const
{
    // The path's rectangle leaves out the outer half of the stroke, and half a staff space of air
    // follows it. For example, a 12 px letter with pad 4, thickness 1 and L = 10 ends at 0.5 + 20
    // + 5 = 25.5.
    if (sectionBoxLayer->isHidden() || sectionBoxLayer->path().isEmpty())
        return 0;
    return sectionBoxLayer->path().boundingRect().right() + 0.5 * lineSpacing;
}

void QRVBarlineLayer::setBarNumber(const QString& text, double lineSpacing)
{
    const auto& s = settings();
    const double size = QRVChordSymbolSetting::printedAtLeast(
        std::max(s.curDimension * s.barNumberFontFactor, fontSizeForCapHeight(times(), minBarNumberCapHeight * lineSpacing)),
        QRVChordSymbolSetting::printedTextPoints);
    barNumberTextLayer->setString(text);
    barNumberTextLayer->setBounds(layerBounds(text, times(), size, 1, 1));
    barNumberTextLayer->setFontSize(size);
    barNumberTextLayer->setPosition(QPointF(0, s.curDimension * s.barNumberYFactor));
    // Shown only when all four hold: the settings show bar numbers, edit mode is off, the bar
    // opens a system, and the text is not empty.
    barNumberTextLayer->setHidden(!(s.showBarNumbers && !s.editModeIsOn && isFirstInSystem && !text.isEmpty()));
}

double QRVBarlineLayer::barlineSpan(bool isGrand)
{
    // Tablature is checked first, so a grand staff on tab lines still spans 5.
    if (settings().isGuitarTab)
        return 5;
    return isGrand ? 13 : 4;
}

double QRVBarlineLayer::width() const
{
    return containerLayer->bounds().width();
}

double QRVBarlineLayer::top(double lineSpacing, double staffY) const
{
    // Raised by half a staff-line thickness, while height adds a full thickness, so the stroke
    // covers the outer halves of the top and bottom lines. For example, L = 10 and a thickness of
    // 0.1 give a top of staffY − 0.5 and a height of 41 on one staff.
    return staffY - QRVEngravingDefaults::shared().staffLineThickness * lineSpacing / 2;
}

double QRVBarlineLayer::height(bool isGrand, double lineSpacing) const
{
    return (barlineSpan(isGrand) + QRVEngravingDefaults::shared().staffLineThickness) * lineSpacing;
}

void QRVBarlineLayer::addBar(double x, double barWidth, double y, double barHeight)
{
    // Appends to the current path, so the strokes of one barline build up; only drawBarline clears
    // the path.
    QPainterPath path = grandBarlineShapeLayer->path();
    path.addRect(QRectF(x, y, barWidth, barHeight));
    grandBarlineShapeLayer->setPath(path);
}

void QRVBarlineLayer::addDots(double x, bool isGrand, double lineSpacing, double staffY)
{
    const double L = lineSpacing;
    const QRectF box = QRVEngravingDefaults::shared().glyphBox(QStringLiteral("repeatDot")).value_or(QRectF(0, -0.2, 0.4, 0.4));
    const double w = box.width() * L;
    const double h = box.height() * L;
    // The dots stand in the second and third spaces of a staff, of each staff
    // of a grand staff, and around the middle line of tablature.
    std::vector<double> centres{1.5, 2.5};
    if (settings().isGuitarTab)
        centres = {1.5, 3.5};
    else if (isGrand)
        centres = {1.5, 2.5, 10.5, 11.5};
    QPainterPath path = grandBarlineShapeLayer->path();
    for (double c : centres)
        path.addEllipse(QRectF(x, staffY + c * L - h / 2, w, h));
    grandBarlineShapeLayer->setPath(path);
}

void QRVBarlineLayer::drawBarline(qint64 type, bool isGrand, double lineSpacing, double staffY)
{
    // Both are cleared before drawing, so a redraw replaces the old barline, and an unknown type
    // leaves nothing.
    grandBarlineShapeLayer->setPath(QPainterPath());
    barlineLayer->setString(QString());
    switch (type) {
    case 0:
        drawSingleBarline(isGrand, lineSpacing, staffY);
        break;
    case 1:
        drawRepeatBarline(isGrand, lineSpacing, staffY);
        break;
    case 2:
        drawDoubleBarline(isGrand, lineSpacing, staffY);
        break;
    case 3:
        drawFinalBarline(isGrand, lineSpacing, staffY);
        break;
    default:
        break;
    }
}

double QRVBarlineLayer::formMarksReach() const
{
    double reach = 0;
    const double edge = isLeft ? 0 : containerLayer->bounds().width();
    const auto take = [&](double left, double right) {
        // Measured from the group's own edge: rightwards from 0 on a left group, leftwards from
        // the container's right edge on a right one. The farthest mark wins.
        reach = std::max(reach, isLeft ? right - edge : edge - left);
    };
    for (const auto& text : {formTextLayer, segnoLayer, codaLayer, sectionTextLayer})
        if (!text->isHidden() && !text->string().trimmed().isEmpty())
            take(text->frame().left(), text->frame().right());
    if (!sectionBoxLayer->isHidden() && !sectionBoxLayer->path().isEmpty()) {
        const QRectF box = sectionBoxLayer->path().boundingRect();
        // The box's path is in the layer's own coordinates. It is shifted by the layer's frame
        // offset and widened by half the line width, because the stroke straddles the path.
        const double offset = sectionBoxLayer->frame().left() - sectionBoxLayer->bounds().left();
        const double half = sectionBoxLayer->lineWidth() / 2;
        take(offset + box.left() - half, offset + box.right() + half);
    }
    return reach;
}

double QRVBarlineLayer::drawnWidth(qint64 type, double lineSpacing)
{
    const auto& e = QRVEngravingDefaults::shared();
    const double L = lineSpacing;
    const double thin = e.thinBarlineThickness * L;
    // Mirrors the draw methods. The thin / 2 subtracted is the part of the outer stroke that lies
    // outside the bar's edge. For example, with L = 10, thin 1.6, thick 5 and separation 4, a
    // final barline reaches 5 + 4 + 1.6 − 0.8 = 9.8. Type 0 and every unlisted type count as a
    // single barline.
    switch (type) {
    case 1:
        return e.thickBarlineThickness * L + e.barlineSeparation * L + thin + e.repeatBarlineDotSeparation * L +
            e.glyphBox(QStringLiteral("repeatDot")).value_or(QRectF(0, -0.2, 0.4, 0.4)).width() * L - thin / 2;
    case 2:
        return thin / 2 + thin + e.barlineSeparation * L;
    case 3:
        return e.thickBarlineThickness * L + e.barlineSeparation * L + thin - thin / 2;
    default:
        return thin / 2;
    }
}

// Every barline's strokes are laid from the bar's edge inwards: a single
// barline is centred on the edge, and the outer stroke of a double, final or
// repeat barline covers the same place, so that a neighbour's single barline
// does not widen it.

void QRVBarlineLayer::drawSingleBarline(bool isGrand, double lineSpacing, double staffY)
{
    const double thin = QRVEngravingDefaults::shared().thinBarlineThickness * lineSpacing;
    // Centred on the edge: half the stroke lies inside the bar and half outside.
    addBar((isLeft ? 0 : width()) - thin / 2, thin, top(lineSpacing, staffY), height(isGrand, lineSpacing));
}

void QRVBarlineLayer::drawDoubleBarline(bool isGrand, double lineSpacing, double staffY)
{
    const auto& e = QRVEngravingDefaults::shared();
    const double thin = e.thinBarlineThickness * lineSpacing;
    const double separation = e.barlineSeparation * lineSpacing;
    const double y = top(lineSpacing, staffY);
    const double h = height(isGrand, lineSpacing);
    // `edge` is the outer side of the outer stroke, half a stroke beyond the bar's edge, so the
    // outer stroke covers the place where a neighbour's single barline falls. On the right, edge −
    // thin is that stroke's left side.
    const double edge = isLeft ? -thin / 2 : width() + thin / 2;
    const double in = isLeft ? 1 : -1;
    addBar(isLeft ? edge : edge - thin, thin, y, h);
    // One stroke and one separation inwards, in the direction `in` gives.
    const double inner = edge + in * (thin + separation);
    addBar(isLeft ? inner : inner - thin, thin, y, h);
}

void QRVBarlineLayer::drawRepeatBarline(bool isGrand, double lineSpacing, double staffY)
{
    const auto& e = QRVEngravingDefaults::shared();
    const double L = lineSpacing;
    const double thin = e.thinBarlineThickness * L;
    const double thick = e.thickBarlineThickness * L;
    const double separation = e.barlineSeparation * L;
    const double dotGap = e.repeatBarlineDotSeparation * L;
    const double dotWidth = e.glyphBox(QStringLiteral("repeatDot")).value_or(QRectF(0, -0.2, 0.4, 0.4)).width() * L;
    const double y = top(L, staffY);
    const double h = height(isGrand, L);
    if (isLeft) {
        // Thick at the edge, thin, then the dots.
        const double edge = -thin / 2;
        addBar(edge, thick, y, h);
        const double thinX = edge + thick + separation;
        addBar(thinX, thin, y, h);
        addDots(thinX + thin + dotGap, isGrand, L, staffY);
    } else {
        // The dots, thin, then thick at the edge.
        const double edge = width() + thin / 2;
        addBar(edge - thick, thick, y, h);
        const double thinX = edge - thick - separation - thin;
        addBar(thinX, thin, y, h);
        // The dots' left edge, chosen so that the dots end dotGap before the thin stroke.
        addDots(thinX - dotGap - dotWidth, isGrand, L, staffY);
    }
}

void QRVBarlineLayer::drawFinalBarline(bool isGrand, double lineSpacing, double staffY)
{
    const auto& e = QRVEngravingDefaults::shared();
    const double thin = e.thinBarlineThickness * lineSpacing;
    const double thick = e.thickBarlineThickness * lineSpacing;
    const double separation = e.barlineSeparation * lineSpacing;
    const double y = top(lineSpacing, staffY);
    const double h = height(isGrand, lineSpacing);
    // Laid from the right edge inwards whichever side the group is on: the thick stroke outermost,
    // then the separation, then the thin stroke.
    const double edge = width() + thin / 2;
    addBar(edge - thick, thick, y, h);
    addBar(edge - thick - separation - thin, thin, y, h);
}
