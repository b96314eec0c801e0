/*
 * Parses the bundled colour list into themes through the XML parser's callbacks, and writes the
 * list back in the same format for saving. Each opening "theme" tag appends a new theme, which
 * later colour and "name" elements fill. Text is gathered per element and cleared at every start
 * and end tag.
 */
#include "Chordwell/settings/QRVColorThemes.h"

#include "Chordwell/core/QRVData.h"

#include <QStringList>

QRVColorThemes::QRVColorThemes()
    : datix(&QRVData::sharedQRVData())
{
    const auto path = datix->bundleURL(QStringLiteral("colors"), QStringLiteral(".xml"), false);
    if (path)
        readColorList(*path);
}

QRVColorThemes& QRVColorThemes::sharedColorThemes()
{
    static QRVColorThemes shared;
    return shared;
}

bool QRVColorThemes::readColorList(const QString& path)
{
    // Clears any earlier themes first, so a re-read replaces the list. When the file cannot be
    // opened, the list stays empty.
    colorThemes.clear();
    curColorTheme.reset();
    currentContent.clear();
    std::unique_ptr<plat::XMLParser> reader = plat::XMLParser::fromFile(path);
    if (!reader)
        return false;
    reader->setDelegate(this);
    // Themes read before a syntax error stay in the list.
    reader->parse();
    // No theme stays open after parsing, so later callbacks cannot add to the last theme read.
    curColorTheme.reset();
    return true;
}

QString QRVColorThemes::createXMLString() const
{
    XMLString xml;
    xml.openTag(QStringLiteral("mcolors"));
    for (const auto& theme : colorThemes)
        xml.appendXML(theme->createThemeXml());
    xml.closeTag(QStringLiteral("mcolors"));
    return xml.xmlString;
}

bool QRVColorThemes::saveColors(const QString& xmlString) const
{
    return datix->saveXML(xmlString, QStringLiteral("colors.xml"));
}

void QRVColorThemes::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    currentContent.clear();
    if (name == QLatin1String("theme")) {
        curColorTheme = std::make_shared<QRVColorTheme>();
        // The theme is appended at its start tag, so a theme cut off partway through parsing is
        // still kept.
        colorThemes.push_back(curColorTheme);
    }
}

void QRVColorThemes::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVColorThemes::didEndElement(const QString& name)
{
    // A "name" or colour outside any "theme" has no theme to go to.
    if (name == QLatin1String("name")) {
        if (curColorTheme)
            curColorTheme->name = currentContent;
    } else if (name != QLatin1String("theme") && name != QLatin1String("mcolors")) {
        if (curColorTheme) {
            const QColor color = stringToCGColor(currentContent);
            curColorTheme->colores.push_back(std::make_shared<QRVColorName>(name, color));
            curColorTheme->colorDict.insert(name, color);
        }
    }
    currentContent.clear();
}

QColor QRVColorThemes::stringToCGColor(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    double components[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        bool ok = false;
        const double value = part.toDouble(&ok);
        // The whole part must be the number: no spaces around it.
        if (ok && part == part.trimmed())
            components[i] = value;
    }
    return QColor::fromRgbF(static_cast<float>(components[0]), static_cast<float>(components[1]),
                            static_cast<float>(components[2]), 1.0f);
}

QColor QRVColorThemes::stringToNSColor(const QString& text)
{
    return stringToCGColor(text);
}
