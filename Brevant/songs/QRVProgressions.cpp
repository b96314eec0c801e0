/*
 * Keeps the one shared song manager. It makes new songs and save-as copies with random ids,
 * deletes songs by id, and lists the functions the current song plays. New songs and copies are
 * written to the songs folder at once through the shared QRVData, and their headers are added to
 * the catalogue's in-memory list. Deletion removes the file and then the catalogue entry, which
 * saves the catalogue. The first access to the shared instance also registers it as the cadence
 * master's song-function source.
 */
#include "Brevant/songs/QRVProgressions.h"

#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"

#include <algorithm>

QRVProgressions::QRVProgressions()
    : catalogue(&QRVProgressionsCatalogue::sharedProgressionsCatalogue())
    , datix(&QRVData::sharedQRVData())
{
}

QRVProgressions& QRVProgressions::sharedProgressions()
{
    static QRVProgressions progressions;
    // The map's cadence arrows mark the current song's cadences.
    static const bool toldTheCadences = (QRVCadencesMaster::setSongFunctionsSource(&progressions), true);
    Q_UNUSED(toldTheCadences);
    return progressions;
}

std::optional<std::vector<qint64>> QRVProgressions::playedFunctionIDs()
{
    // Copying the shared pointer keeps the song alive for the walk even if loadedProgression is
    // replaced meanwhile.
    const std::shared_ptr<QRVProgression> song = loadedProgression;
    if (!song)
        return std::nullopt;
    std::vector<qint64> ids;
    // No song gives nullopt. A song missing its form, chords or header, or whose played order
    // cannot be computed, gives an empty list.
    if (!song->form || !song->functionsList || !song->progHeader)
        return ids;
    // The song is walked once, without repeats, so the end does not lead
    // back into the start.
    if (!song->form->computePlayedOrder(false, song->progHeader->timeSignature, *song->functionsList, 1))
        return ids;
    song->form->buildBarNumbersStrings(1);

    const auto& chords = song->functionsList->list;
    const auto& order = song->form->functionListIndexArray;
    // Only positions present in both arrays are walked. Indices outside the chord list, or
    // pointing at a null chord, are skipped.
    const size_t count = std::min(order.size(), song->form->noteIndexArray.size());
    for (size_t i = 0; i < count; ++i) {
        const qint64 index = order[i];
        if (index < 0 || index >= qint64(chords.size()) || !chords[size_t(index)])
            continue;
        const QRVStoredFunction& chord = *chords[size_t(index)];
        // A pivot chord reports its pivot function, and any other chord reports its plain
        // function.
        const std::shared_ptr<QRVSimpleFunction> function = chord.realPivotF ? chord.realPivotF : chord.realf;
        if (!function)
            continue;
        ids.push_back(function->storedFunction->sMFunction.originalID);
    }
    return ids;
}

void QRVProgressions::newProgression()
{
    auto header = std::make_shared<QRVProgressionHeader>();
    header->progID = datix->randomString(20);
    auto song = std::make_shared<QRVProgression>();
    // The new song's chord and bar lists are emptied, so it starts with no chords or bars.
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
    // Tags are lowercased and every "real" becomes "reharm": "Real Book" becomes "reharm book".
    QString tags = current->tags.toLower();
    tags.replace(QStringLiteral("real"), QStringLiteral("reharm"));
    // The current song now carries the copy's header, so the current song is the copy. The
    // original song's file is not touched.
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
    // The id is checked before it is used in a file name, so an id with a dot or a path separator
    // never reaches storage.
    if (!QRVProgressionHeader::isSafeID(progID))
        return false;
    const QString name = progID + QStringLiteral(".xml");
    // A missing file is not an error: the catalogue entry is still removed and true is returned.
    if (datix->fileExistsInDataStorage(name, QRVProgression::songsFolder()))
        datix->removeFileFromdataStorage(name, QRVProgression::songsFolder());
    catalogue->removeHeader(progID);
    return true;
}
