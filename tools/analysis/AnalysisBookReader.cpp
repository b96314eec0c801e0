/*
 * Cuts a song book into its "p" elements, loads each through QRVProgression and turns the header
 * and function list into an AnalysisCorpus::Song. Reading stops at the first song that fails, with
 * a message numbering it from 1, and the songs read before it stay in the output vector.
 */
#include "AnalysisBookReader.h"

#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVStoredFunction.h"

#include <QRegularExpression>

namespace AnalysisBookReader {

bool read(const QString& bookText, std::vector<AnalysisCorpus::Song>* songs, QString* error)
{
    // A map name not of the form "mapa" with digits gives map number 0, which the check after the
    // chords rejects.
    static const QRegularExpression mapName(QStringLiteral("^mapa(\\d+)$"));
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = bookText.indexOf(QLatin1String("<p>"), from);
        if (start < 0)
            break;
        const qsizetype end = bookText.indexOf(QLatin1String("</p>"), start);
        if (end < 0) {
            *error = QStringLiteral("song %1 of the book has no end").arg(songs->size() + 1);
            return false;
        }
        // The next search starts after the closing tag, four characters long, and the slice passed
        // on includes that tag.
        from = end + 4;
        QRVProgression progression;
        if (!progression.loadFromData(bookText.mid(start, from - start).toUtf8())) {
            *error = QStringLiteral("song %1 of the book cannot be read").arg(songs->size() + 1);
            return false;
        }
        const QRVProgressionHeader& header = *progression.progHeader;
        const auto m = mapName.match(header.mapXMLName);
        AnalysisCorpus::Song song;
        song.id = header.progID;
        song.title = header.songName;
        song.mapNumber = m.hasMatch() ? m.captured(1).toLongLong() : 0;
        song.minor = header.originalMapKSM.mapIsInMinor;
        const qint64 root = header.originalMapKSM.rootMod12;
        const auto& list = progression.functionsList->list;
        for (const auto& f : list) {
            AnalysisCorpus::Chord chord;
            chord.id = f->realf->storedFunction->sMFunction.originalID;
            chord.chordID = f->realChordID;
            // The chord's key adds its map root note to the song's root: root 7 with interval 5
            // gives (7 + 5) % 12 = 0, plus 12 when the function is on the minor map.
            chord.key = (root + f->myMapRootNote.midiMod12) % 12 + (f->isMapInMinor ? 12 : 0);
            if (f->realPivotF)
                chord.pivotID = f->realPivotF->storedFunction->sMFunction.originalID;
            song.chords.push_back(chord);
        }
        // A book stores a pivot chord in its new key, the key its pivot
        // reading is in; its first reading is in the key of the chord
        // before it, as the table writes it.
        for (size_t i = 1; i < song.chords.size(); ++i)
            if (song.chords[i].pivotID >= 0) {
                // The loop runs forward, so when the chord before is itself a pivot, the key
                // copied here is that chord's already rewritten first-reading key.
                song.chords[i].pivotKey = song.chords[i].key;
                song.chords[i].key = song.chords[i - 1].key;
            }
        // A song without chords or with a map number below 1 ends the whole read with an error.
        if (song.mapNumber < 1 || song.chords.empty()) {
            *error = QStringLiteral("song %1 of the book has no style map or no chord").arg(songs->size() + 1);
            return false;
        }
        songs->push_back(song);
    }
    if (songs->empty()) {
        *error = QStringLiteral("the book holds no song");
        return false;
    }
    return true;
}

} // namespace AnalysisBookReader
