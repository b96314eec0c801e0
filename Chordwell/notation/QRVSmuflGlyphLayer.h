#pragma once
#include "Platform/graphics/Layer.h"

#include <QColor>
#include <QRectF>
#include <QString>

// One glyph of the music font, drawn at the size of a staff: the font's em
// is four staff spaces (the music-font convention), so a glyph drawn for a
// staff space L is as tall as the font's metadata box says, times L. The
// layer's bounds are that box (the glyph's ink, from the metadata), so a
// layout or a test reads where the glyph is from the layer's frame.
//
// `scale` stretches a glyph beyond its staff size, as a brace that spans a
// whole grand staff.
class QRVSmuflGlyphLayer : public plat::Layer {
public:
    QRVSmuflGlyphLayer();

    // The glyph named as the font's metadata names it ("gClef", "brace"...)
    // with its code point. Without a metadata box the glyph keeps a box one
    // staff space square above its origin.
    void setGlyph(const QString& smuflName, char16_t codePoint);
    void setStaffSpace(double staffSpace, double scale = 1.0);
    void setColor(const QColor& color);

    QString glyphName() const { return name; }
    char16_t codePoint() const { return code; }
    double staffSpace() const { return space; }
    double glyphScale() const { return stretch; }
    QColor color() const { return ink; }

    // The glyph's box in staff spaces, y up from the origin (the metadata's
    // south-west to north-east corners).
    QRectF glyphBox() const { return box; }
    // Width of the drawn glyph in layer units.
    double inkWidth() const;
    // Moves the layer so that the glyph's origin (its baseline at x = 0)
    // lies on `origin` of the superlayer.
    void placeOrigin(const QPointF& origin);
    // The origin, in the superlayer's coordinates.
    QPointF origin() const;

    void drawContent(QPainter& painter) const override;

private:
    void updateBounds();

    QString name;
    char16_t code = 0;
    QRectF box{0, 0, 1, 1};
    double space = 1.0;
    double stretch = 1.0;
    QColor ink{Qt::black};
};
