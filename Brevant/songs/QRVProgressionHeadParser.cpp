/*
 * Gathers the text of each element as the parser streams it, and keeps the content of the last
 * closed "h" element in hString; the text of every other element is dropped.
 */
#include "Brevant/songs/QRVProgressionHeadParser.h"

void QRVProgressionHeadParser::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    currentContent.clear();
    if (name == QLatin1String("h"))
        hString.clear();
}

void QRVProgressionHeadParser::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVProgressionHeadParser::didEndElement(const QString& name)
{
    if (name == QLatin1String("h"))
        hString = currentContent;
    currentContent.clear();
}
