/*
 * Serves colours from the selected theme of the shared theme list, and converts colours to and
 * from "red,green,blue" text. The settings hold the selected index. setThemeIndex and
 * loadNextTheme move that index and repoint theme, and cgcolorByName then reads from theme. Any
 * conversion that passes through component text drops alpha. The blend helpers mix channels
 * linearly and always return opaque colours.
 */
#include "Chordwell/settings/QRVColor.h"

#include "Chordwell/core/PitchClass.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/settings/QRVColorGlobalSettings.h"
#include "Chordwell/settings/QRVColorThemes.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/RandomSource.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Mixes each channel linearly in RGB, so colours of other specs mix correctly, and ignores the
// alpha of both inputs. Example: red to blue at t 0.25 gives 0.75,0,0.25.
QColor blend(const QColor& from, const QColor& to, double t)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    auto mix = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()), 1.0f);
}

// Chord tones 1 to 11 semitones above the root, from orange-red to blue.
const char* const kDegreeColors[12] = {
    nullptr,
    "0.945,0.373,0.046",
    "0.897,0.674,0.09",
    "0.791,0.846,0.121",
    "0.518,0.8,0.166",
    "0.306,0.75,0.19",
    "0.213,0.703,0.294",
    "0.227,0.651,0.448",
    "0.237,0.599,0.557",
    "0.247,0.48,0.55",
    "0.251,0.35,0.507",
    "0.247,0.255,0.448",
};

} // namespace

QRVColor::QRVColor()
    : colors(&QRVColorThemes::sharedColorThemes())
    , cgs(&QRVColorGlobalSettings::sharedColorGlobalSettings())
    , fallbackTheme(std::make_shared<QRVColorTheme>())
{
    // Without any theme in the list every colour is looked up in an empty
    // theme (opaque black) instead of failing.
    if (colors->colorThemes.empty())
        plat::Console::warning(QStringLiteral("colors.xml holds no colour theme: every theme colour is black"));
    // A stored index outside the list still selects theme 0 here, but the stored value is left as
    // read, so themeIndex reports it until setThemeIndex runs.
    theme = themeAt(cgs->colorThemeIndex);
}

QRVColor& QRVColor::sharedQRVColor()
{
    static QRVColor shared;
    return shared;
}

// An empty list gives the empty fallback, so callers always get a theme. Any other index outside
// the list gives the first theme.
std::shared_ptr<QRVColorTheme> QRVColor::themeAt(qint64 index) const
{
    const auto& list = colors->colorThemes;
    if (list.empty())
        return fallbackTheme;
    if (index < 0 || index >= static_cast<qint64>(list.size()))
        return list.front();
    return list[static_cast<std::size_t>(index)];
}

qint64 QRVColor::themeIndex() const
{
    return cgs->colorThemeIndex;
}

void QRVColor::setThemeIndex(qint64 index)
{
    const qint64 count = static_cast<qint64>(colors->colorThemes.size());
    // With three themes, both 3 and -1 become 0. With no themes the count is 0, so every index
    // becomes 0.
    const qint64 newIndex = (index >= 0 && index < count) ? index : 0;
    cgs->colorThemeIndex = newIndex;
    theme = themeAt(newIndex);
}

void QRVColor::loadNextTheme()
{
    // Wraps through the clamp in setThemeIndex: with three themes, index 2 goes to 3, which
    // becomes 0, and that 0 is then stored.
    setThemeIndex(cgs->colorThemeIndex + 1);
    cgs->saveDatos();
}

void QRVColor::updateXML(bool saveIt, bool printIt, bool copyToClipboard)
{
    // Builds the text once from every theme, and all three outputs share it. With every flag
    // false, the text is built and nothing else happens.
    const QString text = colors->createXMLString();
    if (saveIt)
        colors->saveColors(text);
    if (printIt)
        plat::Console::log(text + QLatin1Char('\n'));
    if (copyToClipboard) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    }
}

QColor QRVColor::stringToCGColor(const QString& text) const
{
    return QRVColorThemes::stringToCGColor(text);
}

QColor QRVColor::stringToNSColor(const QString& text) const
{
    return QRVColorThemes::stringToNSColor(text);
}

QColor QRVColor::stringToUIColor(const QString& text) const
{
    return QRVColorThemes::stringToCGColor(text);
}

QString QRVColor::getUIColorComponentsAsString(const QColor& color) const
{
    return QRVColorTheme::getCGColorComponentsAsString(color);
}

QString QRVColor::getCGColorComponentsAsString(const QColor& color) const
{
    return QRVColorTheme::getCGColorComponentsAsString(color);
}

std::vector<double> QRVColor::getCGColorAsArrayHueSatBrightnessAlpha(const QColor& color) const
{
    // The text round trip drops alpha and rounds the channels, so the HSV values describe that
    // opaque colour.
    const QColor opaque = CGColorToUIColor(color);
    float hue = 0, saturation = 0, brightness = 0;
    opaque.getHsvF(&hue, &saturation, &brightness);
    // A grey has no hue: report 0.
    if (hue < 0)
        hue = 0;
    return {hue, saturation, brightness, 1.0};
}

QColor QRVColor::UIColorToCGColor(const QColor& color) const
{
    return color;
}

QColor QRVColor::CGColorToUIColor(const QColor& color) const
{
    // Goes through component text, so (1,0.25,0,0.5) becomes "1.0,0.25,0.0" and then the opaque
    // colour (1,0.25,0).
    return stringToUIColor(getCGColorComponentsAsString(color));
}

QColor QRVColor::inverseCGColorToUIColor(const QColor& color) const
{
    return inverseColor(CGColorToUIColor(color));
}

QColor QRVColor::redishCGColorToUIColor(const QColor& color) const
{
    // Red moves 40% of the way to 1, and green and blue lose a fifth: grey 0.5 becomes
    // 0.7,0.4,0.4, opaque.
    const QColor c = color.toRgb();
    return QColor::fromRgbF(static_cast<float>(c.redF() + (1.0 - c.redF()) * 0.4), static_cast<float>(c.greenF() * 0.8),
                            static_cast<float>(c.blueF() * 0.8), 1.0f);
}

QColor QRVColor::offUIColor(const QColor& color, const QColor& bkgColor, double intensity) const
{
    return blend(color, bkgColor, intensity);
}

QColor QRVColor::shiftUIColor(const QColor& color, const QColor& to, double intensity) const
{
    return blend(color, to, intensity);
}

QColor QRVColor::offCGColor(const QColor& color, const QColor& bkgColor, double intensity) const
{
    return blend(color, bkgColor, intensity);
}

QColor QRVColor::darkerCGColor(const QColor& color, double howMuchDarker) const
{
    // Blends toward black, so 0.2 takes grey 0.5 to 0.4. lighterGColor blends toward white in the
    // same way and gives 0.6.
    return blend(color, QColor::fromRgbF(0, 0, 0, 1), howMuchDarker);
}

QColor QRVColor::lighterGColor(const QColor& color, double howMuchDarker) const
{
    return blend(color, QColor::fromRgbF(1, 1, 1, 1), howMuchDarker);
}

QColor QRVColor::clear() const
{
    return QColor::fromRgbF(0, 0, 0, 0);
}

QColor QRVColor::cgcolorByName(const QString& name) const
{
    // Reads the map rather than the ordered list, so for a name read twice the last value wins.
    const auto it = theme->colorDict.constFind(name);
    if (it == theme->colorDict.constEnd())
        return QColor::fromRgbF(0, 0, 0, 1);
    return it.value();
}

QColor QRVColor::UIColorByName(const QString& name) const
{
    return CGColorToUIColor(cgcolorByName(name));
}

void QRVColor::changeColor(const QString& name, const QString& componentString)
{
    changeColor(name, stringToCGColor(componentString));
}

void QRVColor::changeColor(const QString& name, const QColor& color)
{
    // Changes only the current theme, in memory. The colour list file is written by updateXML when
    // saveIt is set.
    theme->changeColor(name, color);
}

QColor QRVColor::randomCGColor() const
{
    const double red = plat::RandomSource::unit();
    const double green = plat::RandomSource::unit();
    const double blue = plat::RandomSource::unit();
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1.0f);
}

QColor QRVColor::KdegreeCGColor(qint64 semitonesAboveRoot, const QColor& KrootCGColor) const
{
    // Example: 14 semitones gives pitch class 2, which takes that row of the table at alpha 0.7.
    // 12 semitones returns the root colour with its own alpha.
    const int n = midiPitchClass(semitonesAboveRoot);
    if (n == 0)
        return KrootCGColor;
    QColor color = stringToCGColor(QString::fromLatin1(kDegreeColors[n]));
    color.setAlphaF(0.7f);
    return color;
}

plat::AttributedText QRVColor::colorize(const QString& text, const QColor& cgColor) const
{
    plat::AttributedRun run;
    run.text = text;
    run.color = UIColorToCGColor(cgColor);
    return {run};
}
