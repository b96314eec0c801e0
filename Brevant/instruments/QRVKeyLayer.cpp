#include "Brevant/instruments/QRVKeyLayer.h"

#include "Chordwell/settings/QRVAppColors.h"

#include <QPainterPath>

namespace {
constexpr bool kBlackKeysFromC[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
}

QRVKeyLayer::QRVKeyLayer(qint64 keyboardRoot, qint64 indice, const QRectF& rect)
    : layer(std::make_shared<plat::ShapeLayer>())
    , isMiddleC(keyboardRoot + indice == 60)
    , indice(indice)
    , keyboardRoot(keyboardRoot)
{
    layer->setFillColor(currentColor());
    reshape(rect);
    layer->setValue(QStringLiteral("index"), midi());
}

bool QRVKeyLayer::isBlackPitchClass(qint64 pitchClass)
{
    return kBlackKeysFromC[((pitchClass % 12) + 12) % 12];
}

bool QRVKeyLayer::isBlack() const
{
    return isBlackPitchClass(midi());
}

void QRVKeyLayer::setMarks(bool tension, bool root, bool avoid, bool marked)
{
    wasMarked = isMarked;
    isTension = tension;
    isRoot = root;
    isAvoid = avoid;
    isMarked = marked;
    refreshColor();
}

void QRVKeyLayer::refreshColor()
{
    layer->setFillColor(currentColor());
}

QColor QRVKeyLayer::color(qint64 forType, bool black)
{
    const QRVAppColors& colors = QRVAppColors::sharedAppColors();
    switch (forType) {
    case 1:
        return black ? colors.KselectedBlackCGColor() : colors.KselectedWhiteCGColor();
    case 2:
        return black ? colors.KtensionBlackCGColor() : colors.KtensionWhiteCGColor();
    case 3:
        return colors.KplayingCGColor();
    case 4:
        return QColor::fromRgbF(0.4f, 0.4f, 0.7f, 1.0f);
    case 5:
        return black ? colors.KavoidBlackCGColor() : colors.KavoidWhiteCGColor();
    case 0:
        return black ? colors.KnormalBlackCGColor() : colors.KnormalWhiteCGColor();
    default:
        return colors.KnormalWhiteCGColor();
    }
}

QColor QRVKeyLayer::currentColor() const
{
    qint64 kind = 0;
    if (isMarked) {
        if (isRoot)
            kind = 4;
        else if (isShowingTension && (isTension || isAvoid))
            kind = isAvoid ? 5 : 2;
        else
            kind = 1;
    }
    return color(kind, isBlack());
}

void QRVKeyLayer::reshape(const QRectF& rect)
{
    layer->setLineWidth(1.1);
    layer->setStrokeColor(Qt::black);
    QPainterPath path;
    path.addRect(rect);
    if (isMiddleC)
        path.addEllipse(QRectF(rect.center().x(), 0.9 * rect.bottom(), 0.1 * rect.width(), 0.1 * rect.width()));
    layer->setPath(path);
}
