/*
 * Loads the bundle's preloaded song book and turns each song into a BookChart. songs() cuts the
 * book's bytes into "<p>" blocks and lets a QRVProgression parse each block. load() sets the
 * shared rhythm settings to each song's time signature before building that song's chord texts and
 * text data. It then copies the header fields into the chart.
 */
#include "BookCharts.h"

#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include <QFile>

std::vector<std::shared_ptr<QRVProgression>> BookCharts::songs()
{
    std::vector<std::shared_ptr<QRVProgression>> songs;
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    // Without a preloaded book the path is empty, open fails and an empty list comes back.
    QFile file(QRVData::sharedQRVData().bundleURL("preloaded", "xml", false).value_or(QString()));
    if (!file.open(QIODevice::ReadOnly))
        return songs;
    const QByteArray book = file.readAll();
    QRVStatusMaster::sharedStatusMaster().curFunctionList.reset();
    for (int from = 0;;) {
        const int start = book.indexOf("<p>\n", from);
        if (start < 0)
            break;
        // The +5 takes in the five bytes of "</p>" and its newline, so the slice is the whole
        // block.
        const int end = book.indexOf("</p>\n", start) + 5;
        from = end;
        auto song = std::make_shared<QRVProgression>();
        // Songs that fail to parse are dropped, so positions in the result can differ from
        // positions in the book.
        if (song->loadFromData(book.mid(start, end - start)))
            songs.push_back(song);
    }
    return songs;
}

std::vector<BookChart> BookCharts::load()
{
    std::vector<BookChart> charts;
    for (const auto& book : songs()) {
        QRVProgression& song = *book;
        const QRVProgressionHeader& header = *song.progHeader;
        // Set anew for every song, so each chart uses its own meter; after the loop it keeps the
        // last song's value.
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(header.timeSignature);
        const QRVMapKeySharpsMinor& key = header.originalMapKSM;
        song.refreshChordTexts(key.rootMod12, key.accID);
        const QRVTextProgressionData data = song.textProgressionData();
        BookChart chart;
        chart.id = header.progID;
        chart.title = header.songName;
        chart.composer = header.composerName;
        chart.beats = int(data.beatsPerMeasure);
        chart.keyRoot = int(key.rootMod12);
        // Only the sign of accID is kept, so any number of flats gives -1.
        chart.keyAccidental = key.accID > 0 ? 1 : key.accID < 0 ? -1 : 0;
        chart.minor = key.mapIsInMinor;
        chart.tempo = int(header.tempo);
        chart.chart = data.texto;
        charts.push_back(chart);
    }
    return charts;
}
