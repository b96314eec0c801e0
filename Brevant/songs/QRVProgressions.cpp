#include "Brevant/songs/QRVProgressions.h"

#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"

QRVProgressions::QRVProgressions()
    : catalogue(&QRVProgressionsCatalogue::sharedProgressionsCatalogue())
    , datix(&QRVData::sharedQRVData())
{
}

QRVProgressions& QRVProgressions::sharedProgressions()
{
    static QRVProgressions progressions;
    return progressions;
}

void QRVProgressions::newProgression()
{
    auto header = std::make_shared<QRVProgressionHeader>();
    header->progID = datix->randomString(20);
    auto song = std::make_shared<QRVProgression>();
    song->functionsList->list.clear();
    song->form->list.clear();
    song->progHeader = header;
    loadedProgression = song;
    catalogue->songsList.push_back(header);
    datix->saveXMLToDataStorage(song->xmlString(false).xmlString, header->progID + QStringLiteral(".xml"),
                                QRVProgression::songsFolder());
}

QString QRVProgressions::duplicateLoadedProgression()
{
    if (!loadedProgression)
        return QStringLiteral("vacia");
    // Held here: the song's header is replaced below and may have no other owner.
    const std::shared_ptr<QRVProgressionHeader> current = loadedProgression->progHeader;
    auto copy = current->copyHeader();
    copy->progID = datix->randomString(20);
    QString tags = current->tags.toLower();
    tags.replace(QStringLiteral("real"), QStringLiteral("reharm"));
    loadedProgression->progHeader = copy;
    copy->tags = tags;
    // The copy keeps the notes of the song it was made from.
    copy->notas = current->notas;
    catalogue->songsList.push_back(copy);
    datix->saveXMLToDataStorage(loadedProgression->xmlString(true).xmlString, copy->progID + QStringLiteral(".xml"),
                                QRVProgression::songsFolder());
    return copy->progID;
}

bool QRVProgressions::deleteProgression(const QString& progID)
{
    if (!QRVProgressionHeader::isSafeID(progID))
        return false;
    const QString name = progID + QStringLiteral(".xml");
    if (datix->fileExistsInDataStorage(name, QRVProgression::songsFolder()))
        datix->removeFileFromdataStorage(name, QRVProgression::songsFolder());
    catalogue->removeHeader(progID);
    return true;
}
