#include "Brevant/instruments/QRVGuitarChordsMaster.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Console.h"

#include <QFile>

QRVGuitarChordsMaster& QRVGuitarChordsMaster::sharedGuitarChordsMaster()
{
    static QRVGuitarChordsMaster* shared = [] {
        const std::optional<QString> path =
            QRVData::sharedQRVData().bundleURL(QStringLiteral("guitarChords"), QStringLiteral("xml"), false);
        QFile file(path.value_or(QString()));
        if (!path || !file.open(QIODevice::ReadOnly)) {
            plat::Console::warning(
                QStringLiteral("Guitar shapes: the resource guitarChords.xml is missing; only the default shape"));
            return new QRVGuitarChordsMaster();
        }
        return new QRVGuitarChordsMaster(file.readAll());
    }();
    return *shared;
}

QRVGuitarChordsMaster::QRVGuitarChordsMaster()
    : datix(QRVData::sharedQRVData())
    , guitarChordsDataArray(size_t(kTableSlots), QRVGuitarChordData::defaultShape())
{
}

QRVGuitarChordsMaster::QRVGuitarChordsMaster(const QByteArray& xml)
    : QRVGuitarChordsMaster()
{
    read(xml);
}

void QRVGuitarChordsMaster::read(const QByteArray& xml)
{
    plat::XMLParser parser(xml);
    parser.setDelegate(this);
    catalogueEnded = false;
    if (!parser.parse()) {
        plat::Console::warning(QStringLiteral("Guitar shapes: ") + parser.errorString());
        return;
    }
    // The table is cut once the whole catalogue is read: cutting it at an
    // inner or empty "gs" would leave later shapes no slot.
    if (catalogueEnded)
        trimTable();
}

void QRVGuitarChordsMaster::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    if (name == QLatin1String("g"))
        shapeHasContent = false;
    currentContent.clear();
}

void QRVGuitarChordsMaster::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVGuitarChordsMaster::didEndElement(const QString& name)
{
    if (name == QLatin1String("id")) {
        curID = QRVData::decimalInteger(currentContent.trimmed()).value_or(0);
        shapeHasContent = true;
    } else if (name == QLatin1String("name")) {
        curNombre = currentContent;
        shapeHasContent = true;
    } else if (name == QLatin1String("data")) {
        curDotString = currentContent;
        shapeHasContent = true;
    } else if (name == QLatin1String("g")) {
        if (shapeHasContent)
            storeShape();
        else
            plat::Console::warning(QStringLiteral("Guitar shapes: an empty shape element skipped"));
    } else if (name == QLatin1String("gs")) {
        catalogueEnded = true;
    }
    currentContent.clear();
}

void QRVGuitarChordsMaster::storeShape()
{
    // The table has a slot per id 0-100: a shape outside it, or one more
    // than the table can hold, is left out rather than written past the end.
    if (curID < 0 || curID >= kTableSlots || curID >= qint64(guitarChordsDataArray.size())) {
        plat::Console::warning(
            QStringLiteral("Guitar shapes: shape \"%1\" has id %2, outside 0-100; skipped").arg(curNombre).arg(curID));
        return;
    }
    if (contador >= kTableSlots - 1) {
        plat::Console::warning(
            QStringLiteral("Guitar shapes: shape \"%1\" is beyond the hundredth; skipped").arg(curNombre));
        return;
    }
    guitarChordsDataArray[size_t(curID)] = QRVGuitarChordData(curDotString, curID, curNombre);
    highestID = std::max(highestID, curID);
    ++contador;
}

void QRVGuitarChordsMaster::trimTable()
{
    // The table ends after the highest id read, so ids with a gap keep every
    // shape (the gap holds default shapes) and no reader looks past the end.
    guitarChordsDataArray.resize(size_t(highestID + 1), QRVGuitarChordData::defaultShape());
}

const QRVGuitarChordData& QRVGuitarChordsMaster::shape(qint64 id) const
{
    static const QRVGuitarChordData fallback = QRVGuitarChordData::defaultShape();
    if (id < 0 || id >= qint64(guitarChordsDataArray.size()))
        return fallback;
    return guitarChordsDataArray[size_t(id)];
}
