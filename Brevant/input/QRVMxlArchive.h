#pragma once
#include "Platform/foundation/XMLParser.h"

#include <QByteArray>
#include <QString>

// A compressed MusicXML file (.mxl): a zip archive whose
// "META-INF/container.xml" names the score file. Only that one entry is
// unpacked, into memory; no entry name ever becomes a path on disk.
class QRVMxlArchive : public plat::XMLParserDelegate {
public:
    static constexpr qint64 kMaxUnpackedBytes = 64 * 1024 * 1024;
    static constexpr qint64 kMaxEntries = 10000;
    static constexpr qint64 kMaxContainerBytes = 1024 * 1024;

    // Whether the bytes start as a zip archive does.
    static bool looksLikeZip(const QByteArray& head);

    // The score file of the archive. A container that cannot be read (a
    // malformed one, or none) falls back to the one score file the archive
    // holds. False with a reason in error when the archive cannot be read,
    // holds no score, or the score unpacks to more than kMaxUnpackedBytes.
    static bool extractScore(const QString& path, QByteArray* score, QString* error);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;

private:
    QString rootFile;
};
