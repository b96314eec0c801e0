#pragma once
#include "Chordwell/core/XMLString.h"
#include "Platform/foundation/XMLParser.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QRVData;
class QRVInstrument;

// The framework's list of instruments, read once from its resource
// "instruments" (XML): root "instruments", one "instrument" each with
// "globalId", "name", "imageName", "transposition", "clef", "minMidi" and
// "maxMidi". A field an instrument leaves out keeps its default; a whole
// number that is not written as one (decimal, optional sign, no blanks) is
// ignored, as is a field outside an instrument.
class QRVInstruments : public plat::XMLParserDelegate {
public:
    // Reads the resource; a missing or unreadable resource leaves the list
    // empty.
    QRVInstruments();
    // Reads the file at the path instead (tests, other lists).
    explicit QRVInstruments(const QString& path);

    static QRVInstruments& sharedInstruments();

    QRVData* datix() const { return datix_; }

    std::vector<std::shared_ptr<QRVInstrument>> instruments;
    // globalId to position in instruments (the later of equal ids).
    QHash<qint64, qint64> idToIdx;

    // The instrument of that id; the first instrument when none has it; null
    // for an empty list.
    std::shared_ptr<QRVInstrument> getInstrumentByGlobalId(qint64 id) const;
    // Reads the bundle's resource into the list.
    void parseXML();
    void loadIdToIdx();

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

private:
    void parseXMLFile(const QString& path);

    QRVData* datix_;
    XMLString instrumentsXML;
    QString currentContent;
    std::shared_ptr<QRVInstrument> curInstrument;
};
