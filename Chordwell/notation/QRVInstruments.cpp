/*
 * Builds the instrument list by streaming an XML file through the parser, which calls
 * didStartElement, foundCharacters and didEndElement on this object. A start tag clears the text
 * buffer and may open a new instrument. Character data builds up in the buffer, and an end tag
 * copies it into the matching field of the current instrument. After parsing, loadIdToIdx indexes
 * the finished list by globalId, so a lookup only works once a parse has run.
 */
#include "Chordwell/notation/QRVInstruments.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVInstrument.h"
#include "Platform/foundation/Console.h"

QRVInstruments::QRVInstruments()
    : datix_(&QRVData::sharedQRVData())
{
    parseXML();
    // The index must come after parsing because it records positions in the finished list.
    loadIdToIdx();
}

QRVInstruments::QRVInstruments(const QString& path)
    : datix_(&QRVData::sharedQRVData())
{
    parseXMLFile(path);
    loadIdToIdx();
}

QRVInstruments& QRVInstruments::sharedInstruments()
{
    static QRVInstruments shared;
    return shared;
}

std::shared_ptr<QRVInstrument> QRVInstruments::getInstrumentByGlobalId(qint64 id) const
{
    if (instruments.empty())
        return nullptr;
    const auto found = idToIdx.constFind(id);
    // An unknown id, or a stored position outside the public list, falls back to the first
    // instrument rather than returning null.
    if (found == idToIdx.constEnd() || *found < 0 || *found >= qint64(instruments.size()))
        return instruments.front();
    return instruments[std::size_t(*found)];
}

void QRVInstruments::parseXML()
{
    const std::optional<QString> path = datix_->bundleURL(QStringLiteral("instruments"), QStringLiteral("xml"), true);
    if (!path) {
        plat::Console::warning(QStringLiteral("Instrument list not found: instruments.xml"));
        return;
    }
    parseXMLFile(*path);
}

void QRVInstruments::parseXMLFile(const QString& path)
{
    std::unique_ptr<plat::XMLParser> parser = plat::XMLParser::fromFile(path);
    if (!parser) {
        plat::Console::warning(QStringLiteral("Instrument list could not be read: ") + path);
        return;
    }
    parser->setDelegate(this);
    // A damaged file keeps the instruments read before the error.
    parser->parse();
    // Dropping the current instrument makes stray end tags ignored until a new instrument element
    // opens.
    curInstrument.reset();
}

void QRVInstruments::loadIdToIdx()
{
    idToIdx.clear();
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        // insert overwrites an existing key, so with duplicate globalIds the later position wins;
        // indexInList is set to the same position.
        idToIdx.insert(instruments[i]->globalId, qint64(i));
        instruments[i]->indexInList = qint64(i);
    }
}

void QRVInstruments::didStartElement(const QString& name, const QMap<QString, QString>& /*attributes*/)
{
    currentContent.clear();
    if (name == QLatin1String("instruments")) {
        // A root element restarts the list, so a second root in one file discards the instruments
        // read before it.
        instruments.clear();
        curInstrument.reset();
    } else if (name == QLatin1String("instrument")) {
        curInstrument = std::make_shared<QRVInstrument>();
        instruments.push_back(curInstrument);
    }
}

void QRVInstruments::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVInstruments::didEndElement(const QString& name)
{
    // Field tags seen before the first instrument element are ignored.
    if (!curInstrument)
        return;
    QRVInstrument& instrument = *curInstrument;
    bool isField = true;
    if (name == QLatin1String("name")) {
        instrument.name = currentContent;
    } else if (name == QLatin1String("imageName")) {
        instrument.imageName = currentContent;
    } else if (name == QLatin1String("globalId") || name == QLatin1String("transposition") ||
               name == QLatin1String("clef") || name == QLatin1String("minMidi") || name == QLatin1String("maxMidi")) {
        // A value that fails to parse leaves the field unchanged, so an instrument with a bad clef
        // keeps clef 0.
        if (const std::optional<qint64> value = QRVData::decimalInteger(currentContent)) {
            if (name == QLatin1String("globalId"))
                instrument.globalId = *value;
            else if (name == QLatin1String("transposition"))
                instrument.transposition = *value;
            else if (name == QLatin1String("clef"))
                instrument.clef = *value;
            else if (name == QLatin1String("minMidi"))
                instrument.range.minMidi = *value;
            else
                instrument.range.maxMidi = *value;
        }
    } else {
        // Other tags leave the buffer as it is; the next start tag clears it.
        isField = false;
    }
    if (isField)
        currentContent.clear();
}
