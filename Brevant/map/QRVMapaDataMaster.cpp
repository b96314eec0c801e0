/*
 * Builds the function map from its XML. When a function element ends, the values gathered in the
 * holder become one entry of mapaFunctionDataArray and one map function at the same position, both
 * tagged with the running index. After loading, the constructors index the entries by original ID.
 * Lookups by ID go through that index, with 0 standing for an unknown ID.
 */
#include "Brevant/map/QRVMapaDataMaster.h"

#include "Brevant/map/QRVMapXMLReader.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

namespace {

// A whole decimal integer, or the value kept when the text is not one.
qint64 integerOr(const QString& text, qint64 kept)
{
    return QRVData::decimalInteger(text.trimmed()).value_or(kept);
}

// Parses as float, so the stored value has float precision: "0.1" becomes about 0.10000000149.
double realOr(const QString& text, double kept)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? double(value) : kept;
}

} // namespace

const QStringList& QRVMapaDataMaster::jazzMaps()
{
    static const QStringList names{QStringLiteral("mapa1"), QStringLiteral("mapa2"), QStringLiteral("mapa7"),
                                   QStringLiteral("mapa9"), QStringLiteral("mapa10")};
    return names;
}

const std::shared_ptr<QRVMapaDataMaster>& QRVMapaDataMaster::sharedMapaDataMaster()
{
    static const std::shared_ptr<QRVMapaDataMaster> instance =
        std::make_shared<QRVMapaDataMaster>(QStringLiteral("brvmastermap"));
    return instance;
}

// Every constructor passes through here to bind datix before anything is read.
QRVMapaDataMaster::QRVMapaDataMaster(FromFile)
    : datix(&QRVData::sharedQRVData())
{
}

QRVMapaDataMaster::QRVMapaDataMaster(const QString& mapName)
    : QRVMapaDataMaster(FromFile{})
{
    loadMapXML(mapName);
    buildOriginalIDIndex();
}

std::shared_ptr<QRVMapaDataMaster> QRVMapaDataMaster::makeFromFile(const QString& path)
{
    // Uses new rather than make_shared, because make_shared cannot reach the private FromFile
    // constructor.
    std::shared_ptr<QRVMapaDataMaster> master(new QRVMapaDataMaster(FromFile{}));
    master->loadMapXMLFile(path);
    master->buildOriginalIDIndex();
    return master;
}

void QRVMapaDataMaster::loadMapXML(const QString& named)
{
    QRVMapXMLReader::readResource(named, QStringLiteral("Map"), *this);
}

bool QRVMapaDataMaster::loadMapXMLFile(const QString& path)
{
    return QRVMapXMLReader::readFile(path, *this);
}

void QRVMapaDataMaster::buildOriginalIDIndex()
{
    // QHash::insert replaces an existing key, so an original ID used twice maps to its last entry.
    functionOriginalIDToIndexInDataDict.clear();
    for (size_t i = 0; i < mapaFunctionDataArray.size(); ++i)
        functionOriginalIDToIndexInDataDict.insert(mapaFunctionDataArray[i].originalID, qint64(i));
}

qint64 QRVMapaDataMaster::indexOfOriginalID(qint64 originalID) const
{
    // An unknown ID and the first entry's ID both give 0.
    return functionOriginalIDToIndexInDataDict.value(originalID, 0);
}

std::shared_ptr<QRVSimpleFunction> QRVMapaDataMaster::simpleFunction(qint64 originalID) const
{
    const qint64 i = indexOfOriginalID(originalID);
    if (i >= 0 && i < qint64(simpleFunctionsArray.size()))
        return simpleFunctionsArray[size_t(i)];
    // The placeholder is a plain "I" with no secondary key; for an empty map it is built afresh on
    // every call and never kept.
    if (simpleFunctionsArray.empty()) {
        const QRVFunctionInMapData data(QStringLiteral("I"), QString(), 0, 0, 0, 0);
        auto stored = std::make_shared<QRVStoredSimpleFunction>(
            QRVStoredMasterCalculator::sMC(), QRVStoredStructureChordPairs::sharedStoredStChordPairs(), data);
        return std::make_shared<QRVSimpleFunction>(QRVStoredMasterCalculator::sMC(), stored, 0);
    }
    return simpleFunctionsArray.front();
}

void QRVMapaDataMaster::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    // Each start tag drops the text gathered so far, so an element's content is only what follows
    // the last start tag inside it.
    currentContent.clear();
    if (name == QLatin1String("mapa")) {
        // A second map element starts the map anew: the entries, their
        // functions and the running index reset together, so that an entry's
        // index names its own function.
        mapaFunctionDataArray.clear();
        simpleFunctionsArray.clear();
        indice = 0;
    }
}

void QRVMapaDataMaster::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVMapaDataMaster::didEndElement(const QString& name)
{
    QRVMapaFunctionChordDataHolder& h = mFCDataHolder;
    // Text that does not parse keeps the holder's previous value; an empty inversionPermited
    // resets it to -1, and color is inverse only for the exact text "1".
    if (name == QLatin1String("id"))
        h.originalId = integerOr(currentContent, h.originalId);
    else if (name == QLatin1String("f"))
        h.f = currentContent;
    else if (name == QLatin1String("f2"))
        h.f2Roman = currentContent;
    else if (name == QLatin1String("inversionPermited"))
        h.inversionPermited = currentContent.isEmpty() ? -1 : integerOr(currentContent, h.inversionPermited);
    else if (name == QLatin1String("x"))
        h.relativeX = realOr(currentContent, h.relativeX);
    else if (name == QLatin1String("y"))
        h.relativeY = realOr(currentContent, h.relativeY);
    else if (name == QLatin1String("level"))
        h.minLevel = integerOr(currentContent, h.minLevel);
    else if (name == QLatin1String("fontsize"))
        h.sizeGroup = integerOr(currentContent, h.sizeGroup);
    else if (name == QLatin1String("textAlignment"))
        h.textAlignment = integerOr(currentContent, h.textAlignment);
    else if (name == QLatin1String("color"))
        h.isInverseColor = currentContent == QLatin1String("1");
    else if (name == QLatin1String("colorGroup"))
        h.colorGroup = integerOr(currentContent, h.colorGroup);
    else if (name == QLatin1String("function"))
        completeFunction();
    else
        return;
    // Text of unrecognised elements is left for the next start tag to clear.
    currentContent.clear();
}

void QRVMapaDataMaster::completeFunction()
{
    const QRVMapaFunctionChordDataHolder& h = mFCDataHolder;
    const QRVFunctionInMapData function(h.f, h.f2Roman, h.inversionPermited, h.minLevel, h.originalId, indice);

    QRVChordMapData chord;
    chord.fontSizeFactor = 0.021;
    chord.relX = h.relativeX;
    chord.relY = h.relativeY;
    chord.fSizeID = h.sizeGroup;
    chord.textAlignID = h.textAlignment;
    chord.colorGroup = h.colorGroup;
    chord.isInverseColor = h.isInverseColor;
    chord.indexInMFCDataArray = indice;
    chord.minLevel = h.minLevel;

    // The entry records indice as its index, which matches the position it is pushed to because
    // both lists grow together.
    mapaFunctionDataArray.push_back({function, chord, h.originalId, h.minLevel, indice});

    const auto& sMC = QRVStoredMasterCalculator::sMC();
    auto stored = std::make_shared<QRVStoredSimpleFunction>(
        sMC, QRVStoredStructureChordPairs::sharedStoredStChordPairs(), function);
    // The ID index is not updated here, so entries added after the last buildOriginalIDIndex
    // cannot be found by ID.
    simpleFunctionsArray.push_back(std::make_shared<QRVSimpleFunction>(sMC, stored, 0));
    ++indice;
}
