#pragma once
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <QtGlobal>

// Reads only the version ("ver") of a song book.
class QRVBookVersionParesr : public plat::XMLParserDelegate {
public:
    QString currentContent;
    // -1 without a "ver" element or when its text is not a whole decimal
    // integer; the last "ver" counts.
    qint64 curBookVersion = -1;

    // The version of the book at the path; -1 when it cannot be read.
    qint64 readVersion(const QString& path);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;
};
