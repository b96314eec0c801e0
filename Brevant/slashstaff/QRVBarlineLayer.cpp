#include "Brevant/slashstaff/QRVBarlineLayer.h"

#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/core/K.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QPainterPath>

namespace {

QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

QString opus()
{
    return KStaff::opusCGFont().value_or(QStringLiteral("Opus"));
}

} // namespace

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
    , isLeft(isLeft)
{
    setUp();
}

void QRVBarlineLayer::setUp()
{
    using A = plat::TextLayer::Alignment;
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
    barlineLayer->setAnchorPoint(isLeft ? QPointF(0, 0.5) : QPointF(1, 0.5));
    containerLayer->addSublayer(barlineLayer);

    grandBarlineShapeLayer->setLineWidth(2);
    grandBarlineShapeLayer->setStrokeColor(appColors.normalNoteStaff());
    // Thick bars and repeat dots are filled in the barline's own colour, so
    // that they show on a dark background too.
    grandBarlineShapeLayer->setFillColor(appColors.normalNoteStaff());
    grandBarlineShapeLayer->setContentsScale(scale);
    containerLayer->addSublayer(grandBarlineShapeLayer);

    formTextLayer->setFontName(opus());
    formTextLayer->setContentsScale(scale);
    formTextLayer->setBackgroundColor(clear);
    formTextLayer->setForegroundColor(ink);
    containerLayer->addSublayer(formTextLayer);
    if (isLeft) {
        formTextLayer->setAlignmentMode(A::left);
        formTextLayer->setAnchorPoint(QPointF(0, 0));
        const auto text = [&](const std::shared_ptr<plat::TextLayer>& layer, const QString& font) {
            layer->setFontName(font);
            layer->setContentsScale(scale);
            layer->setBackgroundColor(clear);
            layer->setForegroundColor(ink);
            layer->setAlignmentMode(A::left);
            layer->setAnchorPoint(QPointF(0, 0));
            containerLayer->addSublayer(layer);
        };
        text(sectionTextLayer, K::finaleCGFont().value_or(QStringLiteral("FinaleMisc")));
        text(barNumberTextLayer, K::timesCGFont().value_or(QStringLiteral("Times New Roman")));
    } else {
        formTextLayer->setAlignmentMode(A::right);
        formTextLayer->setAnchorPoint(QPointF(1, 0));
    }
}

void QRVBarlineLayer::setFormText(const QString& text, double lineSpacing)
{
    const auto& s = settings();
    const double size = s.curDimension * s.formFontFactor;
    formTextLayer->setString(text);
    formTextLayer->setBounds(layerBounds(text, opus(), size, 1, 1));
    formTextLayer->setFontSize(size);
    // The segno and coda signs alone stand left of the line and higher.
    if (text == KStaff::opusSegnoSign() || text == KStaff::opusCodaSign())
        formTextLayer->setPosition(QPointF(-0.9 * size, -2 * lineSpacing + s.curDimension * s.formYFactor));
    else
        formTextLayer->setPosition(QPointF(0, s.curDimension * s.formYFactor));
}

void QRVBarlineLayer::setSectionText(const QString& text, double lineSpacing)
{
    const auto& s = settings();
    const double size = s.curDimension * s.sectionFontFactor;
    sectionTextLayer->setString(text);
    sectionTextLayer->setBounds(
        layerBounds(text, K::finaleCGFont().value_or(QStringLiteral("FinaleMisc")), size, 1, 1));
    sectionTextLayer->setFontSize(size);
    sectionTextLayer->setPosition(
        QPointF(-0.7 * s.curDimension * s.formFontFactor, s.curDimension * s.sectionYFactor - 0.75 * lineSpacing));
}

void QRVBarlineLayer::setBarNumber(const QString& text)
{
    const auto& s = settings();
    barNumberTextLayer->setString(text);
    barNumberTextLayer->setBounds(layerBounds(text, K::timesCGFont().value_or(QStringLiteral("Times New Roman")),
                                              s.curDimension * s.sectionFontFactor, 1, 1));
    barNumberTextLayer->setFontSize(s.curDimension * s.barNumberFontFactor);
    barNumberTextLayer->setPosition(QPointF(0, s.curDimension * s.barNumberYFactor));
    barNumberTextLayer->setHidden(!(s.showBarNumbers && !s.editModeIsOn));
}

double QRVBarlineLayer::barlineSpan(bool isGrand)
{
    if (settings().isGuitarTab)
        return 5;
    return isGrand ? 13 : 4;
}

double QRVBarlineLayer::width() const
{
    return containerLayer->bounds().width();
}

void QRVBarlineLayer::addLine(double x, double y0, double y1)
{
    QPainterPath path = grandBarlineShapeLayer->path();
    path.moveTo(x, y0);
    path.lineTo(x, y1);
    grandBarlineShapeLayer->setPath(path);
}

void QRVBarlineLayer::addBar(double x, double barWidth, double y, double height)
{
    QPainterPath path = grandBarlineShapeLayer->path();
    path.addRect(QRectF(x, y, barWidth, height));
    grandBarlineShapeLayer->setPath(path);
}

void QRVBarlineLayer::drawBarline(qint64 type, bool isGrand, double lineSpacing, double staffY)
{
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

void QRVBarlineLayer::drawSingleBarline(bool isGrand, double lineSpacing, double staffY)
{
    addLine(isLeft ? 0 : width(), staffY, staffY + barlineSpan(isGrand) * lineSpacing);
}

void QRVBarlineLayer::drawDoubleBarline(bool isGrand, double lineSpacing, double staffY)
{
    const double bottom = staffY + barlineSpan(isGrand) * lineSpacing;
    addLine(width() - 0.5 * lineSpacing, staffY, bottom);
    addLine(width(), staffY, bottom);
}

void QRVBarlineLayer::drawRepeatBarline(bool isGrand, double lineSpacing, double staffY)
{
    const double L = lineSpacing;
    const double span = barlineSpan(isGrand) * L;
    const double t = 0.3 * L;
    const double g = 0.4 * L;
    const double w = width();
    const double thinX = isLeft ? t + g : w - g - t;
    const double thickX = isLeft ? 0 : w - t;
    const double dotsX = isLeft ? 2 * g + t : w - g - t - 1.5 * g;
    addLine(thinX, staffY, staffY + span);
    addBar(thickX, t, staffY, span);
    const double m = isGrand ? 5.7 : 1.45;
    QPainterPath path = grandBarlineShapeLayer->path();
    path.addEllipse(QRectF(dotsX, staffY + m * L, t, t));
    path.addEllipse(QRectF(dotsX, staffY + (m + 1) * L, t, t));
    grandBarlineShapeLayer->setPath(path);
}

void QRVBarlineLayer::drawFinalBarline(bool isGrand, double lineSpacing, double staffY)
{
    const double span = barlineSpan(isGrand) * lineSpacing;
    addLine(width() - lineSpacing, staffY, staffY + span);
    addBar(width() - 0.5 * lineSpacing, 0.5 * lineSpacing, staffY, span);
}
