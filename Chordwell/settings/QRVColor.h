#pragma once
#include "Chordwell/settings/QRVColorTheme.h"
#include "Platform/graphics/AttributedRun.h"

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

class QRVColorThemes;
class QRVColorGlobalSettings;

// The colour service: the current colour theme, colours by theme colour name,
// conversions between colours and "red,green,blue" texts, and derived colours.
// Graphics colours and view colours are both QColor; a conversion that goes
// through a component text gives an opaque colour.
class QRVColor {
public:
    // Takes the shared themes and settings and selects the stored theme
    // (theme 0 when the stored index is outside the themes).
    QRVColor();

    static QRVColor& sharedQRVColor();

    QRVColorThemes* colors;
    QRVColorGlobalSettings* cgs;
    bool colorCreatorBackgroundIsDark = false;
    qint64 curRow = 0;
    std::shared_ptr<QRVColorTheme> theme;

    qint64 themeIndex() const;
    // An index outside the themes selects theme 0; the store is not written.
    void setThemeIndex(qint64 index);

    // The next theme (after the last, theme 0), stored under "colorThemeIndex".
    void loadNextTheme();
    // The whole list as text: saved as "colors.xml", printed and/or put on
    // the clipboard.
    void updateXML(bool saveIt, bool printIt, bool copyToClipboard);

    QColor stringToCGColor(const QString& text) const;
    QColor stringToNSColor(const QString& text) const;
    QString getUIColorComponentsAsString(const QColor& color) const;
    QString getCGColorComponentsAsString(const QColor& color) const;
    // Hue, saturation, brightness (0-1) and alpha (always 1).
    std::vector<double> getCGColorAsArrayHueSatBrightnessAlpha(const QColor& color) const;
    QColor UIColorToCGColor(const QColor& color) const;
    QColor stringToUIColor(const QString& text) const;
    QColor CGColorToUIColor(const QColor& color) const;
    QColor inverseCGColorToUIColor(const QColor& color) const;
    QColor redishCGColorToUIColor(const QColor& color) const;
    // Each of red, green, blue becomes c + (b - c) * intensity; opaque.
    QColor offUIColor(const QColor& color, const QColor& bkgColor, double intensity) const;
    QColor shiftUIColor(const QColor& color, const QColor& to, double intensity) const;
    QColor offCGColor(const QColor& color, const QColor& bkgColor, double intensity) const;
    QColor darkerCGColor(const QColor& color, double howMuchDarker) const;
    QColor lighterGColor(const QColor& color, double howMuchDarker) const;
    QColor clear() const;
    // The current theme's colour of that name; opaque black when it lacks it.
    QColor cgcolorByName(const QString& name) const;
    QColor UIColorByName(const QString& name) const;
    void changeColor(const QString& name, const QString& componentString);
    void changeColor(const QString& name, const QColor& color);
    QColor randomCGColor() const;
    // The colour of a chord tone n semitones above the root: the root colour
    // for 0, a fixed colour at alpha 0.7 for 1 to 11 (n is taken mod 12).
    QColor KdegreeCGColor(qint64 semitonesAboveRoot, const QColor& KrootCGColor) const;
    // The text in that colour (alpha kept), in the drawing layer's font.
    plat::AttributedText colorize(const QString& text, const QColor& cgColor) const;

private:
    std::shared_ptr<QRVColorTheme> themeAt(qint64 index) const;
    std::shared_ptr<QRVColorTheme> fallbackTheme;
};
