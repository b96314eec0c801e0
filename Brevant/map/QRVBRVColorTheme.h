#pragma once
#include "Brevant/map/QRVBRVColorFunctions.h"

#include <QColor>
#include <QStringList>
#include <array>

class QRVBRVColorThemeMaster;

// One map theme: the eleven map colours, the background image names by key
// mode and level band, and the index of the stored theme it reads from and
// writes back to.
class QRVBRVColorTheme {
public:
    QColor outsideColor;
    QColor insideColor;
    QColor twofiveOutsideColor;
    QColor twofiveInsideColor;
    QColor subtwofiveColor;
    QColor cadenceOffColor;
    std::array<QColor, 3> cadenceOnColorsArray;
    QColor spriteColor;
    QColor pathsColor;
    QStringList mapaMajorImageNamesArray;
    QStringList mapaMinorImageNamesArray;
    qint64 myThemeIndex = 0;

    // The theme reads from and writes to the shared theme files unless it is
    // given another reader of them.
    explicit QRVBRVColorTheme(qint64 themeIndex, QRVBRVColorThemeMaster* themeFiles = nullptr);
    virtual ~QRVBRVColorTheme() = default;

    virtual void loadColors(qint64 themeIndex);
    virtual void storeColors();
    // Ids 0 to 9 (outside, inside, two-five outside, substitute two-five,
    // two-five inside, sprite, paths, the three cadence colours); other ids
    // change nothing / give outsideColor.
    virtual void setColor(qint64 id, const QColor& color);
    virtual QColor color(qint64 id) const;

    // The eleven colour names of a map theme, in the order they are stored.
    static const QStringList& mapColorNames();

private:
    QRVBRVColorThemeMaster* themeFiles;
    QColor* colorOfName(const QString& name);
};
