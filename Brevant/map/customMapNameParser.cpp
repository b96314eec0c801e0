/*
 * Collects the title and description of each style map from its XML for the map-choice lists.
 * Every start tag empties the text buffer, character data is appended to it, and a closing "title"
 * keeps the text as the current title. A closing "descripcion" then stores the description with
 * the last title seen, so in each map the title must come before the description. Other closing
 * tags leave the buffer as it is.
 */
#include "Brevant/map/customMapNameParser.h"

#include "Brevant/map/QRVMapXMLReader.h"

#include "Chordwell/core/QRVData.h"

customMapNameParser& customMapNameParser::shared()
{
    // A function-local static, so the ten maps are read once, on the first call, and the same
    // parser is returned after that.
    static customMapNameParser instance(
        QStringList{"mapa1", "mapa2", "mapa3", "mapa4", "mapa5", "mapa6", "mapa7", "mapa8", "mapa9", "mapa10"});
    return instance;
}

customMapNameParser::customMapNameParser(const QStringList& mapFileNames)
    : datix(&QRVData::sharedQRVData())
{
    for (const QString& name : mapFileNames)
        QRVMapXMLReader::readResource(name, QStringLiteral("Style map"), *this);
}

void customMapNameParser::readFile(const QString& path)
{
    QRVMapXMLReader::readFile(path, *this);
}

void customMapNameParser::didStartElement(const QString&, const QMap<QString, QString>&)
{
    currentContent.clear();
}

void customMapNameParser::foundCharacters(const QString& text)
{
    currentContent += text;
}

void customMapNameParser::didEndElement(const QString& name)
{
    if (name == QLatin1String("title")) {
        curTitle = currentContent;
    } else if (name == QLatin1String("descripcion")) {
        mapTitles.push_back({currentContent, curTitle});
    } else {
        return;
    }
    currentContent.clear();
}
