#pragma once
#include "Brevant/slashstaff/QRVStaffPreferencesTemplate.h"
#include "Platform/foundation/XMLParser.h"

#include <memory>

// Reads the "t" elements of template XML: one template file, or (with
// `collectAll`) the resource's "ts" list. Names come back decoded.
class QRVStaffTemplateParser : public plat::XMLParserDelegate {
public:
    QRVStaffTemplateParser() = default;

    // The template of the last "t" element read.
    std::shared_ptr<QRVStaffPreferencesTemplate> curTemplate;
    QString currentContent;
    // Every template read, in document order.
    std::vector<std::shared_ptr<QRVStaffPreferencesTemplate>> templates;

    // Forgets what an earlier reading left.
    void reset();
    // Reads a document (a file, or text from the resource); false when the
    // XML is malformed.
    bool read(plat::XMLParser& parser);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;
};
