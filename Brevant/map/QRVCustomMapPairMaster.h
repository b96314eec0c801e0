#pragma once
#include "Brevant/map/QRVSimpleFunction.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <memory>
#include <vector>

class QRVData;
class QRVMapaDataMaster;

// Applies one style map ("mapa1" ... "mapa10") to the map functions: every
// function the file names gets the file's chord-scale pairs, include flags
// and default pair in place of the pairs it had.
class QRVCustomMapPairMaster : public plat::XMLParserDelegate {
public:
    QRVData* datix;
    QString currentContent;
    qint64 curScaleId = 0;
    qint64 curChordId = 0;
    bool curInclude = false;
    bool curIsDefault = false;
    qint64 curSimpleFunctionID = 0;
    std::shared_ptr<QRVSimpleFunction> curSimpleFunction;
    std::shared_ptr<QRVStoredSimpleFunction> curStoredSimpleFunction;
    // The map whose functions are filled; the shared map unless set.
    std::shared_ptr<QRVMapaDataMaster> mapData;

    static QRVCustomMapPairMaster& shared();

    QRVCustomMapPairMaster();

    // Reads the style map of that name (extension "xml") from the
    // application's bundle.
    virtual void loadMap(const QString& named);
    // Reads one file given by its path; false when it could not be opened.
    bool loadMapFile(const QString& path);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

    // What reading a style map does, step by step: the functions it names,
    // the values it reads and the pairs it adds, then the text it leaves.
    // Parsed once per file's bytes and replayed at every later load (the
    // map is applied four times at start-up), with the same effect on the
    // map and the reader as parsing the file again.
    struct Step {
        enum Kind { Function, Scale, Chord, Include, Default, Pair };
        Kind kind = Pair;
        qint64 value = 0;
    };
    struct Recording {
        std::vector<Step> steps;
        bool sawElement = false; // without any, the text read before stays
        QString contentAtEnd;
    };

private:
    QRVMapaDataMaster& map();
    void apply(const Step& step);
    // The steps of this reader's parse go here while it records.
    Recording* recording = nullptr;
};
