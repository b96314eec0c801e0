/*
 * Holds one colour theme for each name in archivosArrayNoExtension, in that order, by parsing each
 * theme's XML copy in data storage with this object as the parser delegate. The constructor loads
 * the themes index by index. When a file yields no theme, it restores the delivered file and tries
 * again. It then pads or trims colorThemes so that slot i always holds theme i. During a parse,
 * didStartElement creates or reuses a theme depending on loadThemeIndex, foundCharacters gathers
 * the text, and didEndElement turns each closing element into the theme's name or one named
 * colour. themeXMLString and saveTheme write a theme back under the same file name.
 */
#include "Brevant/map/QRVBRVColorThemeMaster.h"

#include "Brevant/map/QRVBRVColorTheme.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"
#include "Platform/foundation/Console.h"

QRVBRVColorThemeMaster& QRVBRVColorThemeMaster::sharedColorThemeMaster()
{
    // A function-local static, built on the first call, so every theme file is read once, when the
    // master is first asked for.
    static QRVBRVColorThemeMaster shared;
    return shared;
}

QRVBRVColorThemeMaster::QRVBRVColorThemeMaster()
    : datix(&QRVData::sharedQRVData())
{
    // With loadThemeIndex at -1, each "theme" element parsed appends a new theme. Comparing the
    // count with `before` therefore shows whether this file added anything.
    for (qint64 index = 0; index < archivosArrayNoExtension.size(); ++index) {
        const size_t before = colorThemes.size();
        loadTheme(index);
        // A storage copy that yields no theme (damaged or emptied) would
        // shift every later theme and leave the map without its colours:
        // the delivered file is put back and read instead.
        if (colorThemes.size() == before) {
            plat::Console::warning(QStringLiteral("Colour theme %1 unreadable; restoring the delivered file")
                                       .arg(archivosArrayNoExtension.at(int(index))));
            if (restoreDeliveredTheme(index))
                loadTheme(index);
        }
        // If the restored file also yields nothing, a default theme fills the slot so that later
        // indices stay aligned with their file names.
        if (colorThemes.size() == before)
            colorThemes.push_back(std::make_shared<QRVColorTheme>());
        // A file holding several "theme" elements appends one theme per element, and the extras
        // are dropped here. For example, a second file with two themes leaves the size at 3, which
        // is popped back to 2.
        while (colorThemes.size() > size_t(index) + 1)
            colorThemes.pop_back();
    }
}

bool QRVBRVColorThemeMaster::restoreDeliveredTheme(qint64 index) const
{
    // Copies the delivered "<name>.xml" into subDir and answers the copy's result. The constructor
    // reparses only when this answers true.
    return datix->copyFileToDataStorage(archivosArrayNoExtension.at(int(index)), QStringLiteral("xml"), subDir, true,
                                        false);
}

void QRVBRVColorThemeMaster::loadTheme(qint64 index)
{
    const QString file = archivosArrayNoExtension.at(int(index)) + QStringLiteral(".xml");
    // A missing storage copy is first created from the delivered file. The copy's result is not
    // checked here, so a failed copy shows up as a parse that adds no theme.
    if (!datix->fileExistsInDataStorage(file, subDir))
        restoreDeliveredTheme(index);
    parseStorageCopy(index);
}

bool QRVBRVColorThemeMaster::parseStorageCopy(qint64 index)
{
    const std::optional<QString> path =
        datix->urlForDataStorage(archivosArrayNoExtension.at(int(index)) + QStringLiteral(".xml"), subDir);
    // With no storage path or no parser, nothing is parsed and colorThemes is left as it was.
    if (!path)
        return false;
    std::unique_ptr<plat::XMLParser> parser = plat::XMLParser::fromFile(*path);
    if (!parser)
        return false;
    // The parser calls the three delegate methods below on this object, so all parse state lives
    // in members such as curColorTheme and currentContent.
    parser->setDelegate(this);
    return parser->parse();
}

QString QRVBRVColorThemeMaster::themeXMLString(qint64 index) const
{
    XMLString xml;
    // An index outside colorThemes gives the text of an empty XMLString instead of a theme.
    if (index >= 0 && index < qint64(colorThemes.size()))
        xml.appendXML(colorThemes[size_t(index)]->createThemeXml());
    return xml.xmlString;
}

void QRVBRVColorThemeMaster::saveTheme(qint64 index) const
{
    datix->saveXMLToDataStorage(themeXMLString(index), archivosArrayNoExtension.at(int(index)) + QStringLiteral(".xml"),
                                subDir);
}

void QRVBRVColorThemeMaster::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    // The text is reset at every opening tag, so a closing tag sees only the text read since the
    // most recent opening tag.
    currentContent.clear();
    if (name != QLatin1String("theme"))
        return;
    // At -1 a new theme is appended. A valid index reuses that theme and clears its colours, so
    // the file's entries replace the old ones instead of adding to them. Any other value leaves
    // curColorTheme unchanged.
    if (loadThemeIndex == -1) {
        curColorTheme = std::make_shared<QRVColorTheme>();
        colorThemes.push_back(curColorTheme);
    } else if (loadThemeIndex >= 0 && loadThemeIndex < qint64(colorThemes.size())) {
        curColorTheme = colorThemes[size_t(loadThemeIndex)];
        curColorTheme->colores.clear();
        curColorTheme->colorDict.clear();
    }
}

void QRVBRVColorThemeMaster::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVBRVColorThemeMaster::didEndElement(const QString& name)
{
    // "name" sets the theme's name. Every element other than "theme" and "mcolors" is read as a
    // colour named after its tag. Elements that close before the first "theme" element are skipped
    // while curColorTheme is still null.
    if (name == QLatin1String("name")) {
        if (curColorTheme)
            curColorTheme->name = currentContent;
    } else if (name != QLatin1String("theme") && name != QLatin1String("mcolors") && curColorTheme) {
        const QColor color = uiColorFromComponents(currentContent);
        // Each colour goes both into the ordered list and into the lookup by name. A repeated tag
        // adds a second list entry but overwrites the lookup value.
        curColorTheme->colores.push_back(std::make_shared<QRVColorName>(name, color));
        curColorTheme->colorDict.insert(name, color);
    }
    currentContent.clear();
}
