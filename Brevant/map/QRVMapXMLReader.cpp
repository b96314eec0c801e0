/*
 * Runs the shared event parser over the map's XML files and resolves their bundle paths, warning
 * on the console when a resource is missing.
 */
#include "Brevant/map/QRVMapXMLReader.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/XMLParser.h"

bool QRVMapXMLReader::readFile(const QString& path, plat::XMLParserDelegate& delegate)
{
    std::unique_ptr<plat::XMLParser> parser = plat::XMLParser::fromFile(path);
    if (!parser)
        return false;
    parser->setDelegate(&delegate);
    // The parse result is not checked, so true means only that the file opened.
    parser->parse();
    return true;
}

bool QRVMapXMLReader::readResource(const QString& name, const QString& what, plat::XMLParserDelegate& delegate)
{
    const std::optional<QString> path = resourcePath(name, what);
    // When the path is absent, readFile is never called.
    return path && readFile(*path, delegate);
}

std::optional<QString> QRVMapXMLReader::resourcePath(const QString& name, const QString& what)
{
    const std::optional<QString> path = QRVData::sharedQRVData().bundleURL(name, QStringLiteral("xml"), false);
    if (!path)
        plat::Console::warning(QStringLiteral("%1 not found: %2.xml").arg(what, name));
    return path;
}
