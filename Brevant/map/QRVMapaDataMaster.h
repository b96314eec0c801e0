#pragma once
#include "Brevant/map/QRVMapaFunctionChordData.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Platform/foundation/XMLParser.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QRVData;

// The function map of a key, read once from the resource "brvmastermap": for
// every entry the drawing data of its label and one map function, in file
// order, with an index from original ID to entry. The map functions get their
// pairs later from the style map (QRVCustomMapPairMaster).
class QRVMapaDataMaster : public plat::XMLParserDelegate {
public:
    // Values read so far for the function being read; never cleared, so an
    // element an entry leaves out keeps the previous entry's value.
    struct QRVMapaFunctionChordDataHolder {
        qint64 originalId = 0;
        double relativeX = 0;
        double relativeY = 0;
        qint64 sizeGroup = 0;
        qint64 colorGroup = 0;
        bool isInverseColor = false;
        qint64 textAlignment = 0;
        QString f2Roman;
        qint64 minLevel = 0;
        qint64 inversionPermited = -1;
        QString f;
    };

    std::vector<QRVMapaFunctionChordData> mapaFunctionDataArray;
    std::vector<std::shared_ptr<QRVSimpleFunction>> simpleFunctionsArray;
    QHash<qint64, qint64> functionOriginalIDToIndexInDataDict;
    QRVData* datix;
    QString currentContent;
    QRVMapaFunctionChordDataHolder mFCDataHolder;
    qint64 indice = 0;

    // The shared map, read from "brvmastermap" on first use.
    static const std::shared_ptr<QRVMapaDataMaster>& sharedMapaDataMaster();
    // The maps whose songs are written and played with jazz chord symbols
    // ("mapa1", "mapa2", "mapa7", "mapa9", "mapa10").
    static const QStringList& jazzMaps();

    // Reads the map resource of that name (extension "xml") from the
    // application's bundle and indexes it.
    explicit QRVMapaDataMaster(const QString& mapName);
    // Reads a map file given by its path (fixtures, tools).
    static std::shared_ptr<QRVMapaDataMaster> makeFromFile(const QString& path);

    virtual void buildOriginalIDIndex();
    // The function of an original ID; the first function for an ID not on
    // the map; a placeholder (not stored) when the map is empty.
    virtual std::shared_ptr<QRVSimpleFunction> simpleFunction(qint64 originalID) const;
    virtual void loadMapXML(const QString& named);
    // Runs the reader over one file; false when it could not be opened.
    bool loadMapXMLFile(const QString& path);

    // Index of an original ID in the lists, 0 when it is not on the map.
    qint64 indexOfOriginalID(qint64 originalID) const;

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

private:
    struct FromFile { };
    explicit QRVMapaDataMaster(FromFile);
    void completeFunction();
};
