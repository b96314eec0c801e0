#pragma once
#include "Brevant/songs/QRVFormLayout.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>

#include <memory>
#include <vector>

class QRVData;

// The form templates, read once from the application resource "formlayouts"
// (one "flayout" element per template). A template's position in the list is
// its row in the pickers.
class QRVFormLayouts : public plat::XMLParserDelegate {
public:
    QRVFormLayouts();
    // Created on first use; creating it reads the resource.
    static QRVFormLayouts& shared();

    QRVData* datix;
    std::vector<std::shared_ptr<QRVFormLayout>> formLayouts;
    QString currentContent;
    std::shared_ptr<QRVFormLayout> curLayout;

    // Reads the named XML resource of the application's bundle; a missing
    // resource leaves the list empty.
    virtual void loadLayouts(const QString& named);
    // Reads templates from XML text (what loadLayouts does with the file).
    void loadLayoutsFromData(const QByteArray& data);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;
};
