#pragma once
// Helpers of the song tests: song files in a fresh storage root.
#include "Brevant/songs/QRVProgressDelegate.h"
#include "Brevant/songs/QRVProgression.h"
#include "Chordwell/core/QRVData.h"
#include "common/QtPrinters.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace songfiles {

// The song texts ("<p>...</p>\n") of the bundled preloaded book, in its
// order; none when the book cannot be read.
inline QList<QByteArray> bookSongTexts()
{
    QFile file(QRVData::sharedQRVData().bundleURL("preloaded", "xml", false).value_or(QString()));
    const QByteArray book = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QList<QByteArray> songs;
    for (int from = 0, start; (start = book.indexOf("<p>\n", from)) >= 0;) {
        const int end = book.indexOf("</p>\n", start) + 5;
        songs << book.mid(start, end - start);
        from = end;
    }
    return songs;
}

// The book's song with that title loaded into `song`; false when the book
// has none.
inline bool loadBookSong(const char* title, QRVProgression& song)
{
    for (const QByteArray& text : bookSongTexts())
        if (song.loadFromData(text) && song.progHeader && song.progHeader->songName == QString::fromUtf8(title))
            return true;
    return false;
}

inline QString pathOf(const QString& id)
{
    return *QRVData::sharedQRVData().urlForDataStorage(id + QStringLiteral(".xml"), QRVProgression::songsFolder());
}

inline void write(const QString& id, const QByteArray& bytes)
{
    QFile file(pathOf(id));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray read(const QString& id)
{
    QFile file(pathOf(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A song file of the given header fields after the id, bars and chords.
inline QByteArray
song(const QString& id, const QString& title, const QStringList& bars, const QStringList& chords,
     const QString& pf = QStringLiteral("0,1,1,1,84,40,player1,0,100,2,1.00,0.80,0.80,0.80,0.50,0,0,0,0,"),
     bool comesWithApp = false, qint64 timeSignature = 0)
{
    QString text = QStringLiteral("<p>\n<h>%1,1,mapa1,composer,%2,0,0,120,%4,0,0,0,%3,,,0,0,d,d,0,0,</h>\n<f>\n")
                       .arg(id, title, comesWithApp ? QStringLiteral("1") : QStringLiteral("0"))
                       .arg(timeSignature);
    for (const QString& b : bars)
        text += QStringLiteral("<b>") + b + QStringLiteral("</b>\n");
    text += QStringLiteral("</f>\n<c>\n");
    for (const QString& w : chords)
        text += QStringLiteral("<w>") + w + QStringLiteral("</w>\n");
    text += QStringLiteral("</c>\n<pf>") + pf + QStringLiteral("</pf>\n</p>\n");
    return text.toUtf8();
}

// A chord record: map function, duration in ticks, note index.
inline QString chord(qint64 function, qint64 ticks, qint64 noteIndex)
{
    return QStringLiteral("%1,0,0,-1,,,0,0,0,%2,0,%3,0").arg(function).arg(ticks).arg(noteIndex);
}

inline QString plainBar()
{
    return QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,-1,0");
}

// The file without its header's two date fields (they are the moment of
// writing).
inline QByteArray withoutDates(QByteArray file)
{
    const int start = file.indexOf("<h>");
    const int end = file.indexOf("</h>");
    if (start < 0 || end < 0)
        return file;
    QList<QByteArray> fields = file.mid(start + 3, end - start - 3).split(',');
    if (fields.size() > 18) {
        fields[17].clear();
        fields[18].clear();
    }
    return file.left(start + 3) + fields.join(',') + file.mid(end);
}

// Records the progress messages of a rebuild or an import.
class Recorder : public QRVProgressDelegate {
public:
    QStringList texts;
    std::vector<qint64> stages;
    void progressText(const QString& text) override { texts << text; }
    void progressStage(qint64 stage) override { stages.push_back(stage); }
};

} // namespace songfiles
