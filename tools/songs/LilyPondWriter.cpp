/*
 * Builds a LilyPond lead sheet for one song. It first writes the whole chord table into a song
 * book with SongBookWriter, then cuts the named song's p element back out of that XML and loads it
 * as a QRVProgression. Chord names are worked out in the song's transposed key and keyed by each
 * chord's note index. The score then walks the form bar by bar, writing one slash per beat and a
 * name over any beat whose running count matches a chord's index.
 */
#include "LilyPondWriter.h"

#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "SongBookWriter.h"

#include <map>

namespace LilyPondWriter {

namespace {

QString escaped(QString text)
{
    // Backslashes are doubled before quotes are escaped, so a quote becomes backslash-quote
    // without its own new backslash being doubled again.
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
}

} // namespace

QString chordName(qint64 rootPitchClass, const QString& symbol)
{
    static const char* const names[] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    // The double modulo keeps negative roots in range: -1 gives ((-1 % 12) + 12) % 12 = 11, so
    // "B"; 14 gives 2, so "D".
    return QString::fromLatin1(names[((rootPitchClass % 12) + 12) % 12]) + symbol;
}

QString write(const QString& tableText, const QString& songId, QString* error)
{
    const QString book = SongBookWriter::write(tableText, error);
    if (book.isEmpty())
        return {};
    // The search looks for an h element starting with the id and a comma, so id "s1" does not
    // match a header beginning "s10,".
    const qsizetype at = book.indexOf(QStringLiteral("<h>") + songId + QLatin1Char(','));
    if (at < 0) {
        if (error)
            *error = QStringLiteral("no song ") + songId + QStringLiteral(" in the table");
        return {};
    }
    // The enclosing song is the last p opened before the header and the first p closed after it;
    // end + 4 keeps the four characters of "</p>" in the slice.
    const qsizetype start = book.lastIndexOf(QStringLiteral("<p>"), at);
    const qsizetype end = book.indexOf(QStringLiteral("</p>"), at);
    QRVProgression song;
    if (start < 0 || end < 0 || !song.loadFromData(book.mid(start, end + 4 - start).toUtf8())) {
        if (error)
            *error = QStringLiteral("the song ") + songId + QStringLiteral(" cannot be read back");
        return {};
    }
    // SongBookWriter stores 3/4 as timeSignature 2 and every other meter as 0, so 0 reads back as
    // four beats and any other value as three.
    const qint64 beatsPerBar = song.progHeader->timeSignature == 0 ? 4 : 3;
    const auto key = song.progHeader->transposedMapKey();
    std::map<qint64, QString> names;
    for (const auto& chord : song.functionsList->list) {
        if (!chord)
            continue;
        // Each chord is refreshed against the song's transposed key root and accidental before its
        // root and symbol are read.
        chord->refreshDerivedValues(key.rootMod12, key.accID, true, false, true, false, true);
        names[chord->noteIndexFromProgressionXML] =
            chordName(chord->myRoot, chord->realPair.chordSymbolNormalText.trimmed());
    }

    QString out;
    out += QStringLiteral("% Written by songs_generator --lilypond from the printing test songs: the song\n"
                          "% as a lead sheet of slashes under chord names, one line per line of bars.\n");
    out += QStringLiteral("\\version \"2.24.0\"\n\n");
    out += QStringLiteral("\\header {\n  title = \"%1\"\n  composer = \"%2\"\n  tagline = ##f\n}\n\n")
               .arg(escaped(song.progHeader->songName), escaped(song.progHeader->composerName));
    out += QStringLiteral("\\paper {\n  #(set-paper-size \"letter\")\n}\n\n");
    out += QStringLiteral("\\score {\n  \\new Staff {\n    \\clef treble\n    \\time %1/4\n    \\improvisationOn\n")
               .arg(beatsPerBar);
    const auto& form = song.form->list;
    qint64 beat = 0;
    // beat runs on across bars, so in 4/4 the third bar's first slash is beat 8 and picks up a
    // chord whose index is 8.
    for (size_t bar = 0; bar < form.size(); ++bar) {
        out += QStringLiteral("    ");
        for (qint64 b = 0; b < beatsPerBar; ++b, ++beat) {
            out += QStringLiteral("b'4");
            if (const auto it = names.find(beat); it != names.end())
                out += QStringLiteral("^\\markup { \"%1\" }").arg(escaped(it->second));
            out += QLatin1Char(' ');
        }
        const bool last = bar + 1 == form.size();
        // The last bar gets a final bar line and no break; the others end with a plain bar line
        // and break the LilyPond line where the form marks a system break.
        out += last ? QStringLiteral("\\bar \"|.\"\n") : QStringLiteral("|\n");
        if (!last && form[bar]->rightBreaksSystem)
            out += QStringLiteral("    \\break\n");
    }
    out += QStringLiteral("  }\n  \\layout { indent = 0 }\n}\n");
    return out;
}

} // namespace LilyPondWriter
