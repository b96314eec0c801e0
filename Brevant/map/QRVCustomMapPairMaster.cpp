/*
 * Fills the functions of a map with the chord-scale pairs of a style map file. loadMapFile reads
 * the file's bytes and, the first time it sees them for that path, has a second reader parse them
 * into a list of steps without touching any map. The steps are then replayed through apply on this
 * reader. The cur fields hold the values read since the last function or pair, so a pair that
 * leaves out an element reuses the previous value.
 */
#include "Brevant/map/QRVCustomMapPairMaster.h"

#include "Brevant/map/QRVMapXMLReader.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/FileReadCache.h"

namespace {

// Trimmed decimal text, or 0 otherwise: " 12 " gives 12, while "abc" or an empty element gives 0.
qint64 integerOrZero(const QString& text)
{
    return QRVData::decimalInteger(text.trimmed()).value_or(0);
}

} // namespace

QRVCustomMapPairMaster& QRVCustomMapPairMaster::shared()
{
    static QRVCustomMapPairMaster instance;
    return instance;
}

QRVCustomMapPairMaster::QRVCustomMapPairMaster()
    : datix(&QRVData::sharedQRVData())
{
}

// Falls back to the shared map only while mapData is still empty; once set, later calls keep using
// that map.
QRVMapaDataMaster& QRVCustomMapPairMaster::map()
{
    if (!mapData)
        mapData = QRVMapaDataMaster::sharedMapaDataMaster();
    return *mapData;
}

void QRVCustomMapPairMaster::loadMap(const QString& named)
{
    if (const auto path = QRVMapXMLReader::resourcePath(named, QStringLiteral("Style map")))
        loadMapFile(*path);
}

bool QRVCustomMapPairMaster::loadMapFile(const QString& path)
{
    static plat::FileReadCache<Recording> recordings(16);
    QByteArray bytes;
    if (!plat::FileManager::readBytes(path, &bytes, plat::XMLParser::kDefaultMaxBytes))
        return false;
    // A recording already kept for this path with these same bytes skips the parse entirely.
    std::shared_ptr<const Recording> kept = recordings.find(path, bytes);
    if (!kept) {
        // Recorded by a reader of its own that touches no map, then applied.
        auto made = std::make_shared<Recording>();
        QRVCustomMapPairMaster recorder;
        recorder.recording = made.get();
        plat::XMLParser parser(bytes);
        parser.setDelegate(&recorder);
        parser.parse();
        made->contentAtEnd = recorder.currentContent;
        recordings.keep(path, bytes, made);
        kept = std::move(made);
    }
    // Replaying applies the recorded steps in parse order, so the map ends up as a direct parse
    // would leave it.
    for (const Step& step : kept->steps)
        apply(step);
    if (kept->sawElement)
        currentContent = kept->contentAtEnd;
    return true;
}

void QRVCustomMapPairMaster::didStartElement(const QString&, const QMap<QString, QString>&)
{
    currentContent.clear();
    if (recording)
        recording->sawElement = true;
}

void QRVCustomMapPairMaster::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVCustomMapPairMaster::didEndElement(const QString& name)
{
    // Only these six element names make a step; include and isDefault are true only for the exact
    // text "1", so " 1" or "true" reads as false.
    Step step;
    if (name == QLatin1String("id"))
        step = {Step::Function, integerOrZero(currentContent)};
    else if (name == QLatin1String("scale"))
        step = {Step::Scale, integerOrZero(currentContent)};
    else if (name == QLatin1String("chord"))
        step = {Step::Chord, integerOrZero(currentContent)};
    else if (name == QLatin1String("include"))
        step = {Step::Include, currentContent == QLatin1String("1")};
    else if (name == QLatin1String("isDefault"))
        step = {Step::Default, currentContent == QLatin1String("1")};
    else if (name == QLatin1String("ccs"))
        step = {Step::Pair, 0};
    else
        return;
    if (recording)
        recording->steps.push_back(step);
    else
        apply(step);
    // The text of a pair's end is kept, as any element's it does not read.
    if (step.kind != Step::Pair)
        currentContent.clear();
}

void QRVCustomMapPairMaster::apply(const Step& step)
{
    switch (step.kind) {
    case Step::Function: {
        curSimpleFunctionID = step.value;
        QRVMapaDataMaster& m = map();
        // An unknown ID also gives index 0, so its pairs land in the first function; the else
        // branch runs only when the map has no functions.
        const qint64 index = m.indexOfOriginalID(curSimpleFunctionID);
        if (index >= 0 && index < qint64(m.simpleFunctionsArray.size())) {
            curSimpleFunction = m.simpleFunctionsArray[size_t(index)];
            curStoredSimpleFunction = curSimpleFunction->storedFunction;
            curStoredSimpleFunction->removeAllPairs();
        } else {
            // An empty map: nothing to fill.
            curSimpleFunction.reset();
            curStoredSimpleFunction.reset();
        }
        break;
    }
    case Step::Scale:
        curScaleId = step.value;
        break;
    case Step::Chord:
        curChordId = step.value;
        break;
    case Step::Include:
        curInclude = step.value != 0;
        break;
    case Step::Default:
        curIsDefault = step.value != 0;
        break;
    case Step::Pair:
        // Pairs read before any function element, or while the map is empty, are dropped; after
        // each added pair the shown pair index is reset to the stored function's default pair
        // index.
        if (curStoredSimpleFunction) {
            curStoredSimpleFunction->addPair(curScaleId, curChordId, curInclude, curIsDefault);
            if (curSimpleFunction)
                curSimpleFunction->curPairIndex = curStoredSimpleFunction->defaultPairIndexInMyPairs;
        }
        break;
    }
}
