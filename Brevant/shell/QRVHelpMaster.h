#pragma once
#include "Brevant/shell/QRVHelpTopic.h"
#include "Platform/foundation/XMLParser.h"

#include <QByteArray>
#include <QHash>
#include <vector>

class QRVData;

// The help topics, read once from the resource "qrvhelp.xml": one "h"
// element per topic holding "id", "titulo", "texto", "featured", "tags",
// "imagen", "submenu" and "rel" elements. Only the related ids start afresh
// with each topic; every other value carries over from the topic before
// until a topic sets it again.
class QRVHelpMaster : public plat::XMLParserDelegate {
public:
    static QRVHelpMaster& sharedHelpMaster();

    // Reads the bundle's resource.
    QRVHelpMaster();
    // Reads the given document instead (a missing resource reads nothing).
    explicit QRVHelpMaster(const QByteArray& document);
    ~QRVHelpMaster() override;

    QRVData& datix;
    std::vector<QRVHelpTopic> helpTopicsArray;
    QHash<int, int> helpTopicsDicIDToIndex;
    std::vector<QRVHelpTopic> featureTopics;
    QString currentContent;
    int curID = 0;
    QString curTitulo;
    QString curTexto;
    QString curTags;
    std::vector<int> curRelatedIDs;
    bool curIsFeatured = false;
    int curMenuID = -1;
    int curSubMenuID = -1;

    virtual void loadHelpXML();
    virtual void indexTopics();
    // The topics whose ids the topic lists as related, in file order; an id
    // not in the index answers for the first topic.
    virtual std::vector<QRVHelpTopic> relatedTopics(int ofID) const;
    // The topics whose tags contain the text (ignoring case), in file order.
    virtual std::vector<QRVHelpTopic> searchTopics(const QString& text) const;

    // The topic of an id, or the first topic for an id not in the index;
    // null when there are no topics.
    const QRVHelpTopic* topic(int id) const;

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    // CDATA sections are not part of a topic's text.
    void foundCDATA(const QString&) override { }
    void didEndElement(const QString& name) override;

private:
    void parse(const QByteArray& document);
};
