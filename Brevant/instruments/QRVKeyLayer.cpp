/*
 * Draws one keyboard key as a shape layer. The constructor fixes the key's MIDI note, colour and
 * outline. setMarks stores the marks and repaints. currentColor turns the marks into a colour
 * kind, which the shared key colour table maps to a colour for a black or white key.
 */
#include "Brevant/instruments/QRVKeyLayer.h"

#include "Brevant/instruments/QRVKeyColor.h"

#include <QPainterPath>

QRVKeyLayer::QRVKeyLayer(qint64 keyboardRoot, qint64 indice, const QRectF& rect)
    : ckm(QRVKeyColor::shared())
    , layer(std::make_shared<plat::ShapeLayer>())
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
    return QRVKeyColor::shared().isBlackPitchClass(pitchClass);
}

bool QRVKeyLayer::isBlack() const
{
    return isBlackPitchClass(midi());
}

void QRVKeyLayer::setMarks(bool tension, bool root, bool avoid, bool marked)
{
    // Saved before isMarked is overwritten, so it holds the marked state as it stood before this
    // call.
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
    return QRVKeyColor::shared().color(forType, black);
}

QColor QRVKeyLayer::currentColor() const
{
    // Unmarked keys stay normal (0) whatever their flags. For a marked key the root wins; tension
    // or avoid count only while isShowingTension, avoid beating tension; any other marked key is
    // selected (1).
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
    // Middle C (MIDI 60) gets a small circle, a tenth of the width across, with its left edge at
    // the rectangle's centre and its top at 0.9 times rect.bottom.
    if (isMiddleC)
        path.addEllipse(QRectF(rect.center().x(), 0.9 * rect.bottom(), 0.1 * rect.width(), 0.1 * rect.width()));
    layer->setPath(path);
}

bool QRVKeyLayer::containsPoint(const QPointF& at) const
{
    // The rectangle and middle C's circle run the same way round, so under
    // the non-zero rule the circle belongs to the key (under the even-odd
    // rule it would be a hole where a touch finds no key).
    QPainterPath path = layer->path();
    path.setFillRule(Qt::WindingFill);
    return path.contains(at);
}
