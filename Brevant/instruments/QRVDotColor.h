#pragma once
#include <QColor>
#include <QHash>

class QRVColor;
class QRVAppColors;

// The colour kinds of fretboard dots (0 normal, 2 tension, 3 playing, 4 root,
// 5 degree colours) and the theme colours of the first four.
class QRVDotColor {
public:
    static QRVDotColor& sharedDotColor();
    virtual ~QRVDotColor() = default;

    static constexpr qint64 Knormal = 0;
    static constexpr qint64 Ktension = 2;
    static constexpr qint64 Kplaying = 3;
    static constexpr qint64 Kroot = 4;
    static constexpr qint64 Kdegrees = 5;
    QRVColor& colors;
    QRVAppColors& appColors;
    QHash<qint64, QColor> colorsDict;

    virtual void refreshColors();

protected:
    QRVDotColor();
};
