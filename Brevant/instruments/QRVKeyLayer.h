#pragma once
#include "Platform/graphics/ShapeLayer.h"

#include <QColor>
#include <QRectF>
#include <memory>

class QRVKeyColor;

// One key of an on-screen keyboard: its shape and what it shows (normal,
// selected, root, tension, avoid note).
class QRVKeyLayer {
public:
    QRVKeyColor& ckm;
    std::shared_ptr<plat::ShapeLayer> layer;
    bool isTension = false;
    bool isRoot = false;
    bool isAvoid = false;
    bool isMarked = false;
    bool isMiddleC = false;
    qint64 indice = 0;
    qint64 keyboardRoot = 0;
    bool isShowingTension = false;
    bool wasMarked = false;

    QRVKeyLayer(qint64 keyboardRoot, qint64 indice, const QRectF& rect);

    qint64 midi() const { return keyboardRoot + indice; }
    bool isBlack() const;
    // Whether a pitch class lies on a black key.
    static bool isBlackPitchClass(qint64 pitchClass);
    void setMarks(bool isTension, bool isRoot, bool isAvoid, bool isMarked);
    void refreshColor();
    QColor currentColor() const;
    void reshape(const QRectF& rect);
    // Whether a point of the keyboard lies on the key (non-zero rule).
    bool containsPoint(const QPointF& at) const;

    // The colour of a kind (0 normal, 1 selected, 2 tension, 3 playing, 4
    // root, 5 avoid) on a black or white key, from the current theme.
    static QColor color(qint64 forType, bool isBlack);
};
