/*
 * One map theme reads its eleven colours by name from one stored theme of the theme files and
 * writes them back the same way. Loading and storing both walk a single name list in stored order,
 * and colorOfName maps each name to the member it fills, so the name list and that table must keep
 * the same order. Separately, setColor and color address the colours by numeric ids whose order
 * differs from the name order, and the cadence-off colour has no id.
 */
#include "Brevant/map/QRVBRVColorTheme.h"

#include "Brevant/map/QRVBRVColorThemeMaster.h"
#include "Chordwell/settings/QRVColorTheme.h"

QRVBRVColorTheme::QRVBRVColorTheme(qint64 themeIndex, QRVBRVColorThemeMaster* themeFiles)
    : myThemeIndex(themeIndex)
    , themeFiles(themeFiles ? themeFiles : &QRVBRVColorThemeMaster::sharedColorThemeMaster())
{
    // Colours and image names are set at once, so a new theme is usable before any reset.
    loadColors(themeIndex);
}

const QStringList& QRVBRVColorTheme::mapColorNames()
{
    static const QStringList names{QStringLiteral("outsideColor"),       QStringLiteral("insideColor"),
                                   QStringLiteral("twofiveInsideColor"), QStringLiteral("twofiveOutsideColor"),
                                   QStringLiteral("subtwofiveColor"),    QStringLiteral("cadenceOffColor"),
                                   QStringLiteral("mainCadenceColor"),   QStringLiteral("secondCadenceColor"),
                                   QStringLiteral("thirdCadenceColor"),  QStringLiteral("pathsColor"),
                                   QStringLiteral("spriteColor")};
    return names;
}

QColor* QRVBRVColorTheme::colorOfName(const QString& name)
{
    const int index = mapColorNames().indexOf(name);
    // Same order as mapColorNames: "mainCadenceColor", at index 6, fills cadenceOnColorsArray[0];
    // an unknown name gives null.
    QColor* fields[] = {&outsideColor,
                        &insideColor,
                        &twofiveInsideColor,
                        &twofiveOutsideColor,
                        &subtwofiveColor,
                        &cadenceOffColor,
                        &cadenceOnColorsArray[0],
                        &cadenceOnColorsArray[1],
                        &cadenceOnColorsArray[2],
                        &pathsColor,
                        &spriteColor};
    return index < 0 ? nullptr : fields[index];
}

void QRVBRVColorTheme::loadColors(qint64 themeIndex)
{
    const auto& themes = themeFiles->colorThemes;
    // A theme index outside the stored list leaves every colour black, as does a name the stored
    // theme lacks.
    const std::shared_ptr<QRVColorTheme> stored =
        themeIndex >= 0 && themeIndex < qint64(themes.size()) ? themes[size_t(themeIndex)] : nullptr;
    for (const QString& name : mapColorNames()) {
        const QColor color = stored ? stored->colorDict.value(name, QColor(Qt::black)) : QColor(Qt::black);
        // Taken over through its text, so that its alpha becomes 1.
        *colorOfName(name) = uiColorFromComponents(QRVColorTheme::getCGColorComponentsAsString(color));
    }
    // The image names follow the index passed in, not myThemeIndex.
    const auto [major, minor] = backgroundImageNames(themeIndex);
    mapaMajorImageNamesArray = major;
    mapaMinorImageNamesArray = minor;
}

void QRVBRVColorTheme::storeColors()
{
    QRVBRVColorThemeMaster& master = *themeFiles;
    // A theme index with no stored theme writes nothing.
    if (myThemeIndex < 0 || myThemeIndex >= qint64(master.colorThemes.size()))
        return;
    const std::shared_ptr<QRVColorTheme>& stored = master.colorThemes[size_t(myThemeIndex)];
    for (const QString& name : mapColorNames())
        stored->changeColor(name, *colorOfName(name));
    // Every colour is changed first and the stored theme saved once after.
    master.saveTheme(myThemeIndex);
}

void QRVBRVColorTheme::setColor(qint64 id, const QColor& color)
{
    switch (id) {
    case 0:
        outsideColor = color;
        break;
    case 1:
        insideColor = color;
        break;
    case 2:
        twofiveOutsideColor = color;
        break;
    case 3:
        subtwofiveColor = color;
        break;
    case 4:
        twofiveInsideColor = color;
        break;
    case 5:
        spriteColor = color;
        break;
    case 6:
        pathsColor = color;
        break;
    case 7:
        cadenceOnColorsArray[0] = color;
        break;
    case 8:
        cadenceOnColorsArray[1] = color;
        break;
    case 9:
        cadenceOnColorsArray[2] = color;
        break;
    default:
        break;
    }
}

QColor QRVBRVColorTheme::color(qint64 id) const
{
    // Id 0 falls to the default branch, which also serves every unknown id.
    switch (id) {
    case 1:
        return insideColor;
    case 2:
        return twofiveOutsideColor;
    case 3:
        return subtwofiveColor;
    case 4:
        return twofiveInsideColor;
    case 5:
        return spriteColor;
    case 6:
        return pathsColor;
    case 7:
        return cadenceOnColorsArray[0];
    case 8:
        return cadenceOnColorsArray[1];
    case 9:
        return cadenceOnColorsArray[2];
    default:
        return outsideColor;
    }
}
