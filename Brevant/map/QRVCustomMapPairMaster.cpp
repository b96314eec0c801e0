#include "Brevant/map/QRVCustomMapPairMaster.h"

#include "Brevant/map/QRVMapXMLReader.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Chordwell/core/QRVData.h"

namespace {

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

QRVMapaDataMaster& QRVCustomMapPairMaster::map()
{
    if (!mapData)
        mapData = QRVMapaDataMaster::sharedMapaDataMaster();
    return *mapData;
}

void QRVCustomMapPairMaster::loadMap(const QString& named)
{
    QRVMapXMLReader::readResource(named, QStringLiteral("Style map"), *this);
}

bool QRVCustomMapPairMaster::loadMapFile(const QString& path)
{
    return QRVMapXMLReader::readFile(path, *this);
}

void QRVCustomMapPairMaster::didStartElement(const QString&, const QMap<QString, QString>&)
{
    currentContent.clear();
}

void QRVCustomMapPairMaster::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVCustomMapPairMaster::didEndElement(const QString& name)
{
    if (name == QLatin1String("id")) {
        curSimpleFunctionID = integerOrZero(currentContent);
        QRVMapaDataMaster& m = map();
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
    } else if (name == QLatin1String("scale")) {
        curScaleId = integerOrZero(currentContent);
    } else if (name == QLatin1String("chord")) {
        curChordId = integerOrZero(currentContent);
    } else if (name == QLatin1String("include")) {
        curInclude = currentContent == QLatin1String("1");
    } else if (name == QLatin1String("isDefault")) {
        curIsDefault = currentContent == QLatin1String("1");
    } else if (name == QLatin1String("ccs")) {
        if (curStoredSimpleFunction) {
            curStoredSimpleFunction->addPair(curScaleId, curChordId, curInclude, curIsDefault);
            if (curSimpleFunction)
                curSimpleFunction->curPairIndex = curStoredSimpleFunction->defaultPairIndexInMyPairs;
        }
        return;
    } else {
        return;
    }
    currentContent.clear();
}
