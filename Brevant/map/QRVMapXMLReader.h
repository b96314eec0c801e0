#pragma once
#include <QString>

#include <optional>

namespace plat {
class XMLParserDelegate;
}

// How the map's XML resources are read: the event-driven reader runs over one
// file with the given delegate, synchronously; a file that breaks off keeps
// the events delivered before the break.
struct QRVMapXMLReader {
    // False when the file cannot be opened.
    static bool readFile(const QString& path, plat::XMLParserDelegate& delegate);
    // The application bundle's resource "name.xml"; false, with a console line
    // starting with `what`, when the bundle has no such resource.
    static bool readResource(const QString& name, const QString& what, plat::XMLParserDelegate& delegate);
    // The path of the bundle's resource "name.xml"; absent, with the same
    // console line as readResource, when the bundle has no such resource.
    static std::optional<QString> resourcePath(const QString& name, const QString& what);
};
