#pragma once
#include "Brevant/map/QRVCadenceInfo.h"
#include "Brevant/map/QRVCadenceShape.h"
#include "Brevant/map/QRVPreviousFunctionCadences.h"
#include "Chordwell/core/XMLString.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <memory>
#include <vector>

class QRVData;
class QRVMapaDataMaster;
class QRVCadencePlayedDelegate;
class QRVSongFunctionsSource;

// The cadence arrows of the function map, read once from the resource
// "cadences": which arrows the current level and song show, which arrow joins
// two functions played one after the other, and its highlight.
class QRVCadencesMaster : public plat::XMLParserDelegate {
public:
    std::vector<std::shared_ptr<QRVCadenceShape>> cadenceSpritesArray;
    std::vector<QRVPreviousFunctionCadences> previousFunctionsCadences;
    QRVData* datix;
    QRVCadenceInfo curCadenceDataHolder;
    QRVFunctionPair curPair;
    qint64 curCadenceID = 0;
    std::shared_ptr<QRVCadenceShape> lastCadenceHighlighted;
    QString currentContent;
    XMLString mCircleXML;
    // Told of every highlighted arrow (the cadence editor cell, when a host
    // sets it); not owned.
    QRVCadencePlayedDelegate* delegate = nullptr;

    // The shared master, read from "cadences" over the shared map.
    static const std::shared_ptr<QRVCadencesMaster>& sharedCadencesMaster();

    explicit QRVCadencesMaster(const QString& fileName);
    // Reads a cadence file given by its path over the given map (fixtures,
    // tools).
    static std::shared_ptr<QRVCadencesMaster> makeFromFile(const QString& path, std::shared_ptr<QRVMapaDataMaster> map);
    ~QRVCadencesMaster() override = default;

    virtual void loadCadencesXML(const QString& named);
    virtual void refreshCadences();
    virtual void highlightCadence(const std::shared_ptr<QRVCadenceShape>& cadence, qint64 from, qint64 to);
    virtual void buildPreviousFunctionCadences();
    virtual std::shared_ptr<QRVCadenceShape> cadence(qint64 fromFunction, qint64 toFunction) const;
    virtual void markCadencesInProgression();
    // The song whose cadences the arrows mark (the song manager sets itself);
    // none marks nothing. Not owned. Answers the source it replaces.
    static QRVSongFunctionsSource* setSongFunctionsSource(QRVSongFunctionsSource* source);

    // Every cadence in the element vocabulary of the cadence file, around one
    // "cadences" element (the text the editor cell prints).
    QString cadencesXMLText();

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

private:
    QRVCadencesMaster(std::shared_ptr<QRVMapaDataMaster> map);
    static QRVSongFunctionsSource*& songFunctionsSource();
    bool loadCadencesFile(const QString& path);
    std::shared_ptr<QRVMapaDataMaster> mapaDataMaster;
};
