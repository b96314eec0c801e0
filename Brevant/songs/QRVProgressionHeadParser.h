#pragma once
#include "Platform/foundation/XMLParser.h"

#include <QString>

// Takes the header record (the "h" element) out of one song file.
class QRVProgressionHeadParser : public plat::XMLParserDelegate {
public:
    QString currentContent;
    QString hString;

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;
};
