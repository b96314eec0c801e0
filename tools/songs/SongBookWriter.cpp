/*
 * Converts a tab-separated song table into song book XML: a ps root with a ver element and one
 * progression per song. write splits the table into a version line, song header lines and the bar
 * lines under each song. buildSong then parses each song's bars into form elements and chord
 * functions looked up in a style map, which styledMap loads once per style and keeps for the
 * process. Chord durations run to the beat where the next chord starts, and the first failing song
 * aborts the whole book with its reason in error.
 */
#include "SongBookWriter.h"

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVProgression.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"
#include "Chordwell/pitch/QRVStoredMusicMaster.h"

#include <QHash>
#include <QRegularExpression>

#include <map>

namespace SongBookWriter {

namespace {

// Chord lengths are whole beats times this: a chord at beat 2 followed by one at beat 6 lasts 4 *
// 960 = 3840 ticks.
constexpr qint64 ticksPerBeat = 960;

// fail stores the reason and returns false, so a parse step can report and leave in one return
// statement.
struct Failure {
    QString* error;
    bool fail(const QString& text)
    {
        *error = text;
        return false;
    }
};

// The map with the pairs of one style map, made once per style.
std::shared_ptr<QRVMapaDataMaster> styledMap(const QString& style, QString* error)
{
    // Only successful loads are cached; a missing resource returns null and is tried again on the
    // next call. Songs of one style share the same map object and therefore the same function
    // objects.
    static std::map<QString, std::shared_ptr<QRVMapaDataMaster>> maps;
    if (auto found = maps.find(style); found != maps.end())
        return found->second;
    const std::optional<QString> path =
        QRVData::sharedQRVData().bundleURL(QStringLiteral("brvmastermap"), QStringLiteral("xml"), false);
    if (!path) {
        *error = QStringLiteral("the map resource brvmastermap.xml is missing");
        return nullptr;
    }
    auto map = QRVMapaDataMaster::makeFromFile(*path);
    QRVCustomMapPairMaster reader;
    reader.mapData = map;
    // The reader fills the shared map with this style's pairs; only the map is kept afterwards.
    reader.loadMap(style);
    maps[style] = map;
    return map;
}

// The interval id of a key that many semitones above the starting key (a
// black-key step spelled as a flat).
qint64 intervalID(qint64 semitones)
{
    // Folds any shift into 0..11 and spells black keys with a flat: -2 gives target 10, a black
    // key, so the accidental is -1.
    const int target = int(((semitones % 12) + 12) % 12);
    static const bool blackKey[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    return QRVStoredMusicMaster::sharedStoredMM()->findIntervalIDGiven(target, blackKey[target] ? -1 : 0, 0, 0);
}

// A chord token's function, its optional pivot function, and the semitone shift the pivot brings.
struct Chord {
    std::shared_ptr<QRVSimpleFunction> function;
    std::shared_ptr<QRVSimpleFunction> pivot;
    qint64 pivotShift = 0;
};

// "ii", "V/V", "ii#6" (the function of that id), "V~2" (its pair 2).
std::shared_ptr<QRVSimpleFunction> function(QRVMapaDataMaster& map, const QString& token, QString* error)
{
    // Captures the function, an optional second function after "/", an optional id after "#" and
    // an optional pair after "~"; "V/V~2" gives "V", "V", no id, "2".
    static const QRegularExpression form(QStringLiteral("^([^/#~]+)(?:/([^#~]+))?(?:#(\\d+))?(?:~(\\d+))?$"));
    const auto m = form.match(token);
    if (!m.hasMatch()) {
        *error = QStringLiteral("cannot read the chord ") + token;
        return nullptr;
    }
    const QString f = m.captured(1);
    const QString f2 = m.captured(2).isEmpty() ? QString() : m.captured(2);
    std::shared_ptr<QRVSimpleFunction> chosen;
    // The first map function whose f and f2 both match wins; an id narrows the choice when several
    // share those names.
    for (size_t i = 0; i < map.mapaFunctionDataArray.size(); ++i) {
        const auto& candidate = map.simpleFunctionsArray[i];
        const QRVFunctionInMapData& data = candidate->storedFunction->sMFunction;
        if (data.f != f || data.f2 != f2)
            continue;
        if (!m.captured(3).isEmpty() && data.originalID != m.captured(3).toLongLong())
            continue;
        chosen = candidate;
        break;
    }
    if (!chosen) {
        *error = QStringLiteral("no map function ") + token;
        return nullptr;
    }
    const auto& pairs = chosen->storedFunction->pairs;
    // Without "~" the function's default pair is used; either way the pair must be in range and
    // included in this style.
    qint64 pair = chosen->storedFunction->defaultPairIndexInMyPairs;
    if (!m.captured(4).isEmpty())
        pair = m.captured(4).toLongLong();
    if (pair < 0 || pair >= static_cast<qint64>(pairs.size()) || !pairs[static_cast<size_t>(pair)].include) {
        *error = QStringLiteral("the style does not offer pair %1 of %2").arg(pair).arg(token);
        return nullptr;
    }
    // curPairIndex is set on the shared map object, so a later token naming the same function
    // overwrites it.
    chosen->curPairIndex = pair;
    return chosen;
}

// Sets a bar mark; false for a token that is not a mark.
bool applyMark(QRVFormElement& bar, const QString& token)
{
    static const QRegularExpression letter(QStringLiteral("^\\[([A-G])\\]$"));
    static const QRegularExpression repeat(QStringLiteral("^\\}(?:x(\\d))?$"));
    if (token == QLatin1String("segno"))
        bar.hasSegnoLeft = true;
    else if (token == QLatin1String("coda"))
        bar.hasCodaLeft = true;
    else if (token == QLatin1String("{"))
        bar.hasStartRepeatLeft = true;
    else if (token == QLatin1String("1."))
        bar.hasFirstEndingLeft = true;
    else if (token == QLatin1String("DS.coda"))
        bar.hasDSalCodaRight = true;
    else if (token == QLatin1String("DS.fine"))
        bar.hasDSalFineRight = true;
    else if (token == QLatin1String("tocoda"))
        bar.hasToCodaRight = true;
    else if (token == QLatin1String("fine"))
        bar.hasFineRight = true;
    else if (token == QLatin1String("dbl"))
        bar.endSectionRight = true;
    else if (token == QLatin1String("end"))
        bar.hasFinalBarlineRight = true;
    else if (const auto m = letter.match(token); m.hasMatch())
        bar.sectionLetterID = m.captured(1).at(0).unicode() - u'A';
    else if (const auto r = repeat.match(token); r.hasMatch())
        bar.endRepeatCount = r.captured(1).isEmpty() ? 1 : r.captured(1).toLongLong() - 1;
    else
        return false;
    return true;
}

// A key such as "C", "Bb", "F#m": root, accidental, minor.
bool readKey(const QString& text, QRVMapKeySharpsMinor& key)
{
    static const QHash<QChar, qint64> roots{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    static const QRegularExpression form(QStringLiteral("^([A-G])(b|#)?(m)?$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return false;
    const qint64 acc = m.captured(2) == QLatin1String("b") ? -1 : (m.captured(2) == QLatin1String("#") ? 1 : 0);
    // "Bb" gives (11 - 1 + 12) % 12 = 10 and "B#" gives (11 + 1 + 12) % 12 = 0; the accidental is
    // kept beside the folded root.
    key = QRVMapKeySharpsMinor((roots.value(m.captured(1).at(0)) + acc + 12) % 12, acc, !m.captured(3).isEmpty());
    return true;
}

// One song's header cells and its raw bar lines, as gathered by write.
struct SongText {
    QStringList header;
    QStringList lines;
};

bool buildSong(const SongText& text, XMLString& book, QString* error)
{
    Failure f{error};
    // song, id, title, composer, style map, category, style, tempo, meter, key,
    // tags, chromatic approaches (a line without the last cell: "on")
    const QStringList& h = text.header;
    // Cell 0 is the "song" marker and is not read here.
    if (h.size() != 11 && h.size() != 12)
        return f.fail(QStringLiteral("a song line needs 11 or 12 cells: ") + h.join(QLatin1Char('|')));
    const QString approaches = h.size() == 12 ? h[11] : QStringLiteral("on");
    if (approaches != QLatin1String("on") && approaches != QLatin1String("off"))
        return f.fail(QStringLiteral("chromatic approaches are \"on\" or \"off\": ") + approaches);
    QRVProgression song;
    QRVProgressionHeader& header = *song.progHeader;
    header.progID = h[1];
    header.songName = h[2];
    header.composerName = h[3];
    header.mapXMLName = h[4];
    header.catID = h[5].toLongLong();
    header.styleID = h[6].toLongLong();
    header.tempo = h[7].toLongLong();
    // Any meter other than "3/4" is stored as 0 (four beats); "3/4" is stored as 2.
    header.timeSignature = h[8] == QLatin1String("3/4") ? 2 : 0;
    header.tags = h[10] == QLatin1String("-") ? QString() : h[10];
    if (!QRVProgressionHeader::isSafeID(header.progID) || !QRVProgressionHeader::isMapName(header.mapXMLName))
        return f.fail(QStringLiteral("bad id or style map in ") + h.join(QLatin1Char('|')));
    if (!readKey(h[9], header.originalMapKSM))
        return f.fail(QStringLiteral("bad key ") + h[9]);
    // Fixed dates: the book is the same file every time it is written.
    header.creationDate = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
    header.modificationDate = header.creationDate;
    song.performanceHeader->markUnset();
    // The piano's approach chords and the bass's approach notes: the song's
    // own, applied whenever it is opened.
    song.performanceHeader->bassUsesChromaticeApproaches = approaches == QLatin1String("on");
    song.performanceHeader->playerUsesChromaticeApproaches = approaches == QLatin1String("on");

    auto map = styledMap(header.mapXMLName, error);
    if (!map)
        return false;
    // Each bar must fill exactly this many beats: three for 3/4, four otherwise.
    const qint64 slotsPerBar = header.timeSignature == 2 ? 3 : 4;
    const bool minor = header.originalMapKSM.mapIsInMinor;
    // keyShift accumulates pivot shifts: after a pivot "+5", every later chord is placed five
    // semitones above the starting key until another pivot shifts it again.
    qint64 keyShift = 0;
    qint64 beat = 0;
    // Chords are collected first because a chord's length is known only once the next chord's
    // start beat is read.
    struct Pending {
        Chord chord;
        qint64 keyShift;
        qint64 start;
        qint64 pair, pivotPair;
    };
    std::vector<Pending> chords;
    bool leadingRest = false;
    for (const QString& line : text.lines) {
        QStringList bars = line.split(QLatin1Char('|'));
        // Each table line is one system: "| ii . V . | I . . . |" splits into an empty piece, two
        // bars and an empty piece; the empty ends are dropped and the last bar breaks the system.
        if (bars.size() < 3 || !bars.first().trimmed().isEmpty() || !bars.last().trimmed().isEmpty())
            return f.fail(QStringLiteral("a bar line starts and ends with \"|\": ") + line);
        bars = bars.mid(1, bars.size() - 2);
        for (int k = 0; k < bars.size(); ++k) {
            auto bar = std::make_shared<QRVFormElement>();
            bar->rightBreaksSystem = k == bars.size() - 1;
            qint64 beats = 0;
            for (const QString& token : bars[k].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                // Marks change the bar and take no beat; every other token, chord or ".", fills
                // one beat.
                if (applyMark(*bar, token))
                    continue;
                // A "." continues the previous chord for one more beat; before any chord it is a
                // rest.
                if (token != QLatin1String(".")) {
                    Chord chord;
                    // A token "ii>V+5" is the chord ii with pivot function V, read in a key five
                    // semitones up.
                    const QStringList parts = token.split(QLatin1Char('>'));
                    chord.function = function(*map, parts[0], error);
                    if (!chord.function)
                        return false;
                    if (parts.size() == 2) {
                        static const QRegularExpression shift(QStringLiteral("^(.*)([+-]\\d+)$"));
                        const auto m = shift.match(parts[1]);
                        if (!m.hasMatch())
                            return f.fail(QStringLiteral("a pivot names its new key: ") + token);
                        chord.pivotShift = m.captured(2).toLongLong();
                        chord.pivot = function(*map, m.captured(1), error);
                        if (!chord.pivot)
                            return false;
                    }
                    // A pivot stands in the new key: the chord's key is the
                    // one its pivot function is read in.
                    keyShift += chord.pivotShift;
                    // The pairs are copied now because function() sets curPairIndex on shared map
                    // objects, and a later token of the same function could change it before the
                    // list is appended.
                    chords.push_back({chord, keyShift, beat, chord.function->curPairIndex,
                                      chord.pivot ? chord.pivot->curPairIndex : 0});
                } else if (chords.empty()) {
                    leadingRest = true;
                }
                // A song starts with a chord, or holds none at all (its
                // empty form).
                if (leadingRest && !chords.empty())
                    return f.fail(QStringLiteral("a song starts with a chord"));
                ++beats;
                ++beat;
            }
            // Marks do not count, so "| [A] ii . V . |" in 4/4 passes with four beats.
            if (beats != slotsPerBar)
                return f.fail(
                    QStringLiteral("bar \"%1\" of %2 has %3 beats").arg(bars[k]).arg(header.songName).arg(beats));
            song.form->list.push_back(bar);
        }
    }
    // Each chord lasts until the next chord's start; the last one runs to the end of the final
    // bar, so trailing dots extend it.
    for (size_t i = 0; i < chords.size(); ++i) {
        const Pending& p = chords[i];
        const qint64 end = i + 1 < chords.size() ? chords[i + 1].start : beat;
        // The pair each function was given when the chord was read.
        p.chord.function->curPairIndex = p.pair;
        if (p.chord.pivot)
            p.chord.pivot->curPairIndex = p.pivotPair;
        // The key offset goes in as an interval id; the pivot flag is true exactly when a pivot
        // was read.
        song.functionsList->appendFunction(p.chord.function, 0, (end - p.start) * ticksPerBeat, intervalID(p.keyShift),
                                           0, p.chord.pivot, minor, p.chord.pivot != nullptr, p.start);
    }
    song.updateMinMapLevel();
    book.appendXML(song.xmlString(false));
    return true;
}

} // namespace

QString write(const QString& tableText, QString* error)
{
    XMLString book;
    book.openTag(QStringLiteral("ps"));
    std::vector<SongText> songs;
    QString version;
    // Lines are trimmed and blank or "#" lines skipped; a version line may appear anywhere and the
    // last one wins, while any other line belongs to the most recent song.
    for (const QString& raw : tableText.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("version\t"))) {
            // mid(8) drops "version" and its tab.
            version = line.mid(8).trimmed();
        } else if (line.startsWith(QLatin1String("song\t"))) {
            QStringList cells = line.split(QLatin1Char('\t'));
            for (QString& cell : cells)
                cell = cell.trimmed();
            // Songs are only collected here; buildSong runs after the whole table is read, so the
            // version check comes before any song is parsed.
            songs.push_back({cells, {}});
        } else if (!songs.empty()) {
            songs.back().lines << line;
        } else {
            *error = QStringLiteral("a bar line before the first song: ") + line;
            return QString();
        }
    }
    if (version.isEmpty()) {
        *error = QStringLiteral("the table has no version line");
        return QString();
    }
    // The ver element precedes every song in the book.
    book.addCompleteTag(QStringLiteral("ver"), version);
    for (const SongText& song : songs) {
        // The first song that fails ends the write with an empty result, and error holds that
        // song's reason.
        if (!buildSong(song, book, error))
            return QString();
    }
    book.closeTag(QStringLiteral("ps"));
    return book.xmlString;
}

} // namespace SongBookWriter
