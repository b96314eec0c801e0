#pragma once
#include "Brevant/map/QRVCustomMapInfo.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <QStringList>
#include <vector>

class QRVData;

// Reads the title and description of every style map once, for the lists in
// which the user chooses a map.
class customMapNameParser : public plat::XMLParserDelegate {
public:
    QRVData* datix;
    std::vector<QRVCustomMapInfo> mapTitles;
    QString currentContent;
    QString curTitle;

    // The ten style maps "mapa1" to "mapa10".
    static customMapNameParser& shared();

    // Reads each named map (extension "xml") of the application's bundle in turn.
    explicit customMapNameParser(const QStringList& mapFileNames);
    // Reads one file given by its path.
    void readFile(const QString& path);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;
};
