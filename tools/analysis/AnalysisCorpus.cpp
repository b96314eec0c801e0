/*
 * Reads the function table and song tables of the analysis corpus into map function ids and
 * per-chord keys. readFunctions gives the numeral list that functionID searches. read walks a song
 * table line by line, resolves each numeral token and records each chord's key segment and
 * semitone shift; setModes, run when a song ends, turns those into keys 0-23 once the mode of each
 * segment is known.
 */
#include "AnalysisCorpus.h"

#include "AnalysisChartText.h"

#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "Brevant/analysis/QRVSimplifyStatistics.h"
#include "TableText.h"

#include <QRegularExpression>

namespace AnalysisCorpus {

namespace roles = QRVAnalysisFunctionRoles;

std::vector<Function> readFunctions(const QString& functionsTable, QString* error)
{
    std::vector<Function> functions;
    for (const QStringList& row : TableText::rows(functionsTable)) {
        // A short row discards every function read so far.
        if (row.size() < 3) {
            *error = QStringLiteral("a function line has fewer than 3 cells");
            return {};
        }
        // A "-" in the third cell becomes an empty f2, which is what functionID compares against a
        // numeral with no "/" part.
        functions.push_back({row[0].toLongLong(), row[1], row[2] == QLatin1String("-") ? QString() : row[2]});
    }
    return functions;
}

qint64 functionID(const std::vector<Function>& functions, const QString& numeral, qint64* pair)
{
    // For "V/V#6~1" the groups are f "V", f2 "V", id 6 and pair 1; the id picks among functions
    // sharing the numerals, and otherwise the first match in table order wins.
    static const QRegularExpression form(QStringLiteral("^([^/#~]+)(?:/([^#~]+))?(?:#(\\d+))?(?:~(\\d+))?$"));
    const auto m = form.match(numeral);
    if (!m.hasMatch())
        return -1;
    for (const Function& f : functions) {
        if (f.f != m.captured(1) || f.f2 != m.captured(2))
            continue;
        if (!m.captured(3).isEmpty() && f.id != m.captured(3).toLongLong())
            continue;
        // pair is written only when a function matches; without "~n" it is -1, the default pair.
        if (pair)
            *pair = m.captured(4).isEmpty() ? -1 : m.captured(4).toLongLong();
        return f.id;
    }
    return -1;
}

QString styleOf(qint64 mapNumber)
{
    return QRVSimplifyStatistics::styleWord(mapNumber);
}

namespace {

// A key such as "C", "Bb", "F#m".
bool readKey(const QString& text, qint64* root, bool* minor)
{
    *minor = text.endsWith(QLatin1Char('m'));
    // A trailing "m" marks minor and is cut before the note name: "F#m" gives root 6 and minor; a
    // bare "m" leaves an empty name and fails.
    const int pitch = AnalysisChartText::pitchClassOf(*minor ? text.chopped(1) : text);
    *root = pitch;
    return pitch >= 0;
}

bool isMark(const QString& token)
{
    static const QRegularExpression marks(
        QStringLiteral("^(segno|coda|\\{|1\\.|DS\\.coda|DS\\.fine|tocoda|fine|dbl|end|\\[[A-G]\\]|\\}(x\\d)?)$"));
    return marks.match(token).hasMatch();
}

// The mode of each key segment: the song's mode, unless a later segment has
// a tonic of the other mode and none of its own (a modulation to the
// relative key).
void setModes(Song& song, qint64 songRoot, const std::vector<std::pair<qint64, qint64>>& segmentOfChord)
{
    // Segments are numbered from 0 in chord order, so the last chord's segment plus one is the
    // count.
    const qint64 segments = segmentOfChord.empty() ? 0 : segmentOfChord.back().first + 1;
    std::vector<bool> minor(size_t(segments), song.minor);
    // Segment 0 keeps the song's mode; a later segment switches only when it holds tonics of one
    // mode alone, and keeps the song's mode when it has both or neither.
    for (qint64 s = 1; s < segments; ++s) {
        bool majorTonic = false, minorTonic = false;
        for (size_t i = 0; i < song.chords.size(); ++i) {
            const Chord& c = song.chords[i];
            const qint64 in = segmentOfChord[i].first;
            // A pivot chord belongs with its new reading to the next segment.
            if (in == s) {
                majorTonic = majorTonic || c.id == roles::majorTonic;
                minorTonic = minorTonic || roles::isMinorTonic(c.id);
            }
            if (in == s - 1 && c.pivotID >= 0) {
                majorTonic = majorTonic || c.pivotID == roles::majorTonic;
                minorTonic = minorTonic || roles::isMinorTonic(c.pivotID);
            }
        }
        if (minorTonic && !majorTonic)
            minor[size_t(s)] = true;
        else if (majorTonic && !minorTonic)
            minor[size_t(s)] = false;
    }
    for (size_t i = 0; i < song.chords.size(); ++i) {
        Chord& c = song.chords[i];
        const auto [segment, shift] = segmentOfChord[i];
        // Shifts can be negative: song root 0 with shift -2 gives ((0 - 2) % 12 + 12) % 12 = 10.
        const qint64 root = ((songRoot + shift) % 12 + 12) % 12;
        c.key = root + (minor[size_t(segment)] ? 12 : 0);
        if (c.pivotID >= 0) {
            const qint64 next = c.pivotKey; // the shift of the next segment, set by read()
            const qint64 nextRoot = ((songRoot + next) % 12 + 12) % 12;
            c.pivotKey = nextRoot + (minor[size_t(segment + 1)] ? 12 : 0);
        }
    }
}

} // namespace

bool read(const QString& text, const std::vector<Function>& functions, std::vector<Song>* songs, QString* error)
{
    Song* song = nullptr;
    qint64 songRoot = 0, shift = 0, segment = 0;
    std::vector<std::pair<qint64, qint64>> segmentOfChord;
    // finish must run before the next push_back, since song points into songs and a push_back can
    // move the vector's elements.
    auto finish = [&]() {
        if (song)
            setModes(*song, songRoot, segmentOfChord);
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("version\t")))
            continue;
        if (line.startsWith(QLatin1String("song\t"))) {
            finish();
            const QStringList cells = line.split(QLatin1Char('\t'));
            // The song book adds a column of playing settings after the
            // tags; the analysis reads the first eleven.
            if (cells.size() != 11 && cells.size() != 12) {
                *error = where + QStringLiteral("a song line needs 11 or 12 cells");
                return false;
            }
            static const QRegularExpression mapName(QStringLiteral("^mapa(\\d+)$"));
            const auto m = mapName.match(cells[4].trimmed());
            Song s;
            s.id = cells[1].trimmed();
            s.title = cells[2].trimmed();
            // -1 for a map name not of the "mapa" form, rejected a few lines below.
            s.mapNumber = m.hasMatch() ? m.captured(1).toLongLong() : -1;
            s.tags = cells[10].trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            s.heldOut = s.tags.contains(QStringLiteral("heldout"));
            if (s.mapNumber < 1 || !readKey(cells[9].trimmed(), &songRoot, &s.minor)) {
                *error = where + QStringLiteral("bad style map or key");
                return false;
            }
            songs->push_back(s);
            song = &songs->back();
            shift = 0;
            segment = 0;
            segmentOfChord.clear();
            continue;
        }
        if (!song) {
            *error = where + QStringLiteral("a bar line before the first song");
            return false;
        }
        // Tokens split on single blanks and "|"; "." and section marks carry no chord and are
        // skipped.
        for (QString token : line.split(QRegularExpression(QStringLiteral("[ |]")), Qt::SkipEmptyParts)) {
            if (token == QLatin1String(".") || isMark(token))
                continue;
            Chord chord;
            // A token "a>b+n" is a pivot: a in the current key, b in the key n semitones away.
            const QStringList parts = token.split(QLatin1Char('>'));
            chord.id = functionID(functions, parts[0], &chord.pair);
            if (chord.id < 0) {
                *error = where + QStringLiteral("no map function ") + parts[0];
                return false;
            }
            if (parts.size() == 2) {
                static const QRegularExpression pivot(QStringLiteral("^(.*)([+-]\\d+)$"));
                const auto p = pivot.match(parts[1]);
                chord.pivotID = p.hasMatch() ? functionID(functions, p.captured(1), &chord.pivotPair) : -1;
                if (chord.pivotID < 0) {
                    *error = where + QStringLiteral("cannot read the pivot ") + token;
                    return false;
                }
                // The pivot chord stays in the segment it leaves, with the old shift; pivotKey
                // holds the new total shift until setModes turns it into a key. For song root 0,
                // "V>ii+5" records shift 0 and pivotKey 5, later key 5 or 17.
                segmentOfChord.emplace_back(segment, shift);
                shift += p.captured(2).toLongLong();
                ++segment;
                chord.pivotKey = shift;
            } else {
                segmentOfChord.emplace_back(segment, shift);
            }
            song->chords.push_back(chord);
        }
    }
    // The last song's keys are set here, since no later song line triggers finish.
    finish();
    return true;
}

} // namespace AnalysisCorpus
