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
    if (!parser.parse())
        plat::Console::warning(QStringLiteral("Guitar shapes: ") + parser.errorString());
}

void QRVGuitarChordsMaster::didStartElement(const QString&, const QMap<QString, QString>&)
{
    currentContent.clear();
}

void QRVGuitarChordsMaster::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVGuitarChordsMaster::didEndElement(const QString& name)
{
    if (name == QLatin1String("id"))
        curID = QRVData::decimalInteger(currentContent.trimmed()).value_or(0);
    else if (name == QLatin1String("name"))
        curNombre = currentContent;
    else if (name == QLatin1String("data"))
        curDotString = currentContent;
    else if (name == QLatin1String("g"))
        storeShape();
    else if (name == QLatin1String("gs"))
        trimTable();
    currentContent.clear();
}

void QRVGuitarChordsMaster::storeShape()
{
    // The table has a slot per id 0-100: a shape outside it, or one more
    // than the table can hold, is left out rather than written past the end.
    if (curID < 0 || curID >= kTableSlots) {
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
