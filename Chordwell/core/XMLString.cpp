/*
 * Appends text fragments to xmlString in call order. An element with attributes is built by
 * calling startTagThatHasAttributes, then addAnAttributeWithName once per attribute, then
 * closeAttributedTag; addCompleteTagWithOneAttribute runs that sequence for a single attribute.
 * Nothing checks nesting, so each openTag relies on the caller for its closeTag. Loading finds the
 * file through the shared data utility, while saving builds its path from the platform's
 * application support folder.
 */
#include "Chordwell/core/XMLString.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/StoragePaths.h"

#include <QDir>

// The builder points at the shared data utility without owning it, and uses it here to locate the
// file that loadXMLInSupportDirectory reads.
XMLString::XMLString()
    : datix(&QRVData::sharedQRVData())
{
}

void XMLString::addCompleteTag(const QString& tag, const QString& value)
{
    xmlString += QLatin1Char('<') + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag + QStringLiteral(">\n");
}

void XMLString::addCompleteTagWithOneAttribute(const QString& tag, const QString& attr, const QString& attrValue,
                                               const QString& tagValue)
{
    startTagThatHasAttributes(tag);
    addAnAttributeWithName(attr, attrValue);
    closeAttributedTag(tag, tagValue);
}

void XMLString::startTagThatHasAttributes(const QString& tag)
{
    xmlString += QLatin1Char('<') + tag + QLatin1Char(' ');
}

void XMLString::addAnAttributeWithName(const QString& attr, const QString& value)
{
    xmlString += attr + QStringLiteral("='") + value + QStringLiteral("' ");
}

void XMLString::startXml()
{
    xmlString.clear();
}

void XMLString::appendXML(const XMLString& cual)
{
    xmlString += cual.xmlString;
}

void XMLString::closeAttributedTag(const QString& tag, const QString& value)
{
    xmlString += QLatin1Char('>') + value + QStringLiteral("</") + tag + QStringLiteral(">\n");
}

void XMLString::openTag(const QString& tag)
{
    xmlString += QLatin1Char('<') + tag + QStringLiteral(">\n");
}

void XMLString::closeTag(const QString& tag)
{
    xmlString += QStringLiteral("</") + tag + QStringLiteral(">\n");
}

bool XMLString::loadXMLInSupportDirectory(const QString& xmltext)
{
    const auto location = datix->urlForDataStorage(xmltext, QString());
    QString text;
    // A missing location and a failed read take the same path, so the caller cannot tell them
    // apart from the false result.
    if (!location || !plat::FileManager::readText(*location, &text)) {
        plat::Console::error(QStringLiteral("No pude leer el archivo"));
        return false;
    }
    xmlString = text;
    return true;
}

bool XMLString::saveXML(const QString& nodeXMLString, const QString& archivoWithExtension)
{
    const QString folder = plat::StoragePaths::applicationSupportDir();
    // A name that could leave the folder is refused like a failed write.
    if (folder.isEmpty() || !plat::FileManager::isSafeFileName(archivoWithExtension) ||
        !plat::FileManager::writeText(QDir(folder).filePath(archivoWithExtension), nodeXMLString)) {
        plat::Console::error(QStringLiteral("COULDN't SAVE"));
        return false;
    }
    return true;
}
