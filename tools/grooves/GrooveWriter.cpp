/*
 * Turns the groove tables into in-memory files, keyed by file name: one MIDI file per groove,
 * family and drums variant, three XML split files and a song-styles XML. allFiles reads
 * styles.tsv, checks the ids, then for each groove and family calls variantNotes, which walks the
 * parts from layout() bar by bar, picks the table bar each reference names and turns grids or bass
 * tokens into notes through gridNotes or bassNotes, sharing one Humanizer per file. Errors travel
 * through a QString pointer that must start empty: the first failing step writes it, and every
 * caller checks it and returns an empty result. splitsFile records each part's first bar from
 * startBars over the same layout, so the recorded starts match where variantNotes placed the
 * notes.
 */
#include "GrooveWriter.h"

#include "Platform/audio/StandardMidiFile.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <set>

namespace grooves {
namespace {

// General MIDI crash cymbal 1, added on section openings.
constexpr int crashNote = 49;
// Every drum hit lasts this many beats, whatever its step size.
constexpr double drumLength = 0.2;

// A small fixed pseudo-random sequence, so that the "human" velocities and
// timing are the same on every run and every machine.
class Humanizer {
public:
    // Seed 0 still gives a non-zero start state, and the multiply spreads the close seeds
    // variantNotes passes in.
    explicit Humanizer(quint64 seed)
        : state(seed * 2654435761u + 1)
    {
    }
    // An integer in [-spread, spread].
    int velocityOffset(int spread) { return int(next() % quint64(2 * spread + 1)) - spread; }
    // A late shift in [0, most) beats: laid back, never into the bar before.
    double lateShift(double most) { return double(next() % 1000) / 1000.0 * most; }

private:
    // A 64-bit linear congruential step that wraps modulo 2^64 by unsigned overflow; the high bits
    // are returned because the low bits of such a generator repeat with short periods.
    quint64 next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    }
    quint64 state;
};

// Only spaces and '|' are removed; any other stray character stays in so gridNotes can report it.
// For example, "1.2. |3.4." becomes "1.2.3.4.", eight steps.
QString cleanGrid(const std::string& grid)
{
    QString result;
    for (char c : grid)
        if (c != ' ' && c != '|')
            result += QLatin1Char(c);
    return result;
}

// '|' is removed before splitting on spaces, so "C1 - | G0 -" gives four tokens and repeated
// spaces add none.
QStringList bassTokens(const std::string& line)
{
    QString text = QString::fromStdString(line);
    text.remove(QLatin1Char('|'));
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Callers pass only '1'..'9', so the result runs from 31 for '1' to 119 for '9'; '7' gives 97.
int velocityOfDigit(QChar c)
{
    return 20 + 11 * (c.unicode() - '0');
}

// The index wraps by the list size, so a part asking for a[3] from a family with two A bars gets
// a[1]. An empty list gives nullptr for the caller to report. The pointer refers into the table
// itself.
template <typename Bar>
const Bar* pick(const PartBars<Bar>& bars, GrooveWriter::BarKind kind, int index)
{
    const std::vector<Bar>* list = nullptr;
    switch (kind) {
    case GrooveWriter::BarKind::intro:
        list = &bars.intro;
        break;
    case GrooveWriter::BarKind::a:
        list = &bars.a;
        break;
    case GrooveWriter::BarKind::b:
        list = &bars.b;
        break;
    case GrooveWriter::BarKind::fill:
        list = &bars.fills;
        break;
    case GrooveWriter::BarKind::ending:
        list = &bars.ending;
        break;
    }
    if (!list || list->empty())
        return nullptr;
    return &(*list)[std::size_t(index) % list->size()];
}

// What one bar needs: its start in beats from the song start, the meter's beats, the swing, the
// shared Humanizer, the shared error string and a "slug part N" label that prefixes messages.
struct BarContext {
    double barStart;
    int beats;
    double swing;
    Humanizer* human;
    QString* error;
    QString where;
};

// Struck notes of one grid: drums (fixed short length) or piano hits (held
// through their '-' steps).
void gridNotes(const std::string& text, int note, int channel, bool holds, const BarContext& bar,
               std::vector<plat::MidiNoteData>& into)
{
    const QString grid = cleanGrid(text);
    // The step count must be a non-zero multiple of the beats: eight steps in 4/4 give two steps a
    // beat, while six are rejected.
    if (grid.isEmpty() || grid.size() % bar.beats != 0) {
        *bar.error = bar.where +
            QStringLiteral(": grid \"%1\" does not divide into %2 beats")
                .arg(QString::fromStdString(text))
                .arg(bar.beats);
        return;
    }
    const int stepsPerBeat = int(grid.size()) / bar.beats;
    for (int s = 0; s < grid.size(); ++s) {
        const QChar c = grid[s];
        // A '-' is consumed by the hold loop of the strike before it when holds is set; for drums,
        // or at the start of a grid, it is silent.
        if (c == QLatin1Char('.') || c == QLatin1Char('-'))
            continue;
        if (c < QLatin1Char('1') || c > QLatin1Char('9')) {
            *bar.error = bar.where + QStringLiteral(": unknown grid mark '%1'").arg(c);
            return;
        }
        // For piano, the note runs through the '-' steps that follow: in "5--." the strike at step
        // 0 ends at step 3.
        int end = s + 1;
        while (holds && end < grid.size() && grid[end] == QLatin1Char('-'))
            ++end;
        const double start = GrooveWriter::stepPosition(s, stepsPerBeat, bar.swing);
        const double stop = GrooveWriter::stepPosition(end, stepsPerBeat, bar.swing);
        plat::MidiNoteData n;
        n.noteNumber = quint8(note);
        n.channel = quint8(channel);
        // Each note draws the velocity offset and then the late shift, so adding or reordering
        // draws changes the humanizing of every later note in the file.
        n.velocity = quint8(std::clamp(velocityOfDigit(c) + bar.human->velocityOffset(5), 1, 127));
        n.position = plat::MusicDuration(bar.barStart + start + bar.human->lateShift(0.012));
        // Held notes stop 0.05 beats short, but last at least 0.1: two straight half-beat steps
        // span 1.0 and give 0.95.
        n.duration = plat::MusicDuration(holds ? std::max(0.1, stop - start - 0.05) : drumLength);
        into.push_back(n);
    }
}

// Template bass notes of one bar: a role letter and an octave from MIDI 36.
void bassNotes(const std::string& line, const BarContext& bar, std::vector<plat::MidiNoteData>& into)
{
    // Semitones above C of the major-scale degrees the role letters name.
    static const std::map<QChar, int> roles{{QLatin1Char('C'), 0}, {QLatin1Char('D'), 2}, {QLatin1Char('E'), 4},
                                            {QLatin1Char('F'), 5}, {QLatin1Char('G'), 7}, {QLatin1Char('A'), 9},
                                            {QLatin1Char('B'), 11}};
    const QStringList tokens = bassTokens(line);
    if (tokens.isEmpty() || tokens.size() % bar.beats != 0) {
        *bar.error = bar.where +
            QStringLiteral(": bass line \"%1\" does not divide into %2 beats")
                .arg(QString::fromStdString(line))
                .arg(bar.beats);
        return;
    }
    const int stepsPerBeat = int(tokens.size()) / bar.beats;
    for (int s = 0; s < tokens.size(); ++s) {
        const QString& t = tokens[s];
        if (t == QLatin1String(".") || t == QLatin1String("-"))
            continue;
        // Only two-character tokens reach the lookup; the size check also keeps t[1] from being
        // read when the role test already failed.
        const auto role = t.size() == 2 ? roles.find(t[0]) : roles.end();
        if (role == roles.end() || !t[1].isDigit()) {
            *bar.error = bar.where + QStringLiteral(": unknown bass token \"%1\"").arg(t);
            return;
        }
        // Bass always ties through following '-' tokens, as piano does.
        int end = s + 1;
        while (end < tokens.size() && tokens[end] == QLatin1String("-"))
            ++end;
        const double start = GrooveWriter::stepPosition(s, stepsPerBeat, bar.swing);
        const double stop = GrooveWriter::stepPosition(end, stepsPerBeat, bar.swing);
        // The first step of each beat plays harder (98) than the steps between (84), before the ±5
        // offset.
        const bool onBeat = s % stepsPerBeat == 0;
        plat::MidiNoteData n;
        // "G0" gives 36 + 0 + 7 = 43 and "C1" gives 36 + 12 + 0 = 48.
        n.noteNumber = quint8(36 + 12 * t[1].digitValue() + role->second);
        n.channel = GrooveWriter::bassChannel;
        n.velocity = quint8(std::clamp((onBeat ? 98 : 84) + bar.human->velocityOffset(5), 1, 127));
        // Bass is shifted less late than the grids (at most 0.008 beats against 0.012).
        n.position = plat::MusicDuration(bar.barStart + start + bar.human->lateShift(0.008));
        n.duration = plat::MusicDuration(std::max(0.1, stop - start - 0.04));
        into.push_back(n);
    }
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

// Only with two steps a beat does the off-beat land at the swing point: with swing 0.66, step 3
// gives 1 + 0.66 = 1.66. Other subdivisions are even and ignore swing (three steps give 0, 1/3,
// 2/3). A step equal to the grid length gives the bar end, so eight steps in 4/4 with step 8 give
// 4.0.
double GrooveWriter::stepPosition(int step, int stepsPerBeat, double swing)
{
    const int beat = step / stepsPerBeat;
    const int sub = step % stepsPerBeat;
    if (stepsPerBeat == 2 && sub == 1)
        return beat + swing;
    return beat + double(sub) / stepsPerBeat;
}

// Parts in file order; each partID indexes partElement's names. Without extra parts the bar counts
// are 2, 4, 1, 4, 4, 1, 4, 1, 1, 1, 23 bars in all. The variation parts start from a rotated
// index, and their first bar carries the crash flag, as do main B and the second variation B. The
// extra parts go before the ending and fills, so the bar numbering stays contiguous.
std::vector<GrooveWriter::PartLayout> GrooveWriter::layout(const GrooveTable& groove)
{
    using K = BarKind;
    std::vector<PartLayout> parts{
        {0, {{K::intro, 0}, {K::intro, 1}}},
        {1, {{K::a, 0}, {K::a, 1}, {K::a, 2}, {K::a, 3}}},
        {2, {{K::fill, 0}}},
        {3, {{K::a, 1, true}, {K::a, 2}, {K::a, 3}, {K::a, 0}}},
        {4, {{K::b, 0, true}, {K::b, 1}, {K::b, 2}, {K::b, 3}}},
        {5, {{K::fill, 1}}},
        {6, {{K::b, 1, true}, {K::b, 2}, {K::b, 3}, {K::b, 0}}},
    };
    if (groove.extraParts) {
        parts.push_back({10, {{K::a, 2}, {K::a, 3}, {K::a, 0}, {K::a, 1}}});
        parts.push_back({16, {{K::b, 3, true}, {K::b, 0}, {K::b, 1}, {K::b, 2}}});
    }
    parts.push_back({7, {{K::ending, 0}}});
    parts.push_back({8, {{K::fill, 2}}});
    parts.push_back({9, {{K::fill, 3}}});
    return parts;
}

// One-based, cumulative: the layout without extra parts gives 1, 3, 7, 8, 12, 16, 17, 21, 22, 23.
std::vector<int> GrooveWriter::startBars(const std::vector<PartLayout>& parts)
{
    std::vector<int> result;
    int bar = 1;
    for (const auto& p : parts) {
        result.push_back(bar);
        bar += int(p.bars.size());
    }
    return result;
}

QString GrooveWriter::partElement(int partID)
{
    static const char* names[] = {"introMidiDrums",    "mainAMidiDrums",    "fillAMidiDrums",  "varAMidiDrums",
                                  "mainBMidiDrums",    "fillBMidiDrums",    "varBMidiDrums",   "endingMidiDrums",
                                  "varFillAMidiDrums", "varFillBMidiDrums", "mainA2MidiDrums", "mainA3MidiDrums",
                                  "mainB2MidiDrums",   "mainB3MidiDrums",   "varA2MidiDrums",  "varA3MidiDrums",
                                  "varB2MidiDrums",    "varB3MidiDrums"};
    // An id outside 0..17 gives an empty name.
    return partID >= 0 && partID < 18 ? QString::fromLatin1(names[partID]) : QString();
}

QString GrooveWriter::resourceName(Family family)
{
    switch (family) {
    case Family::piano:
        return QStringLiteral("pianosplits");
    case Family::bass:
        return QStringLiteral("basssplits");
    case Family::drums:
        return QStringLiteral("drumssplits");
    }
    return {};
}

QString GrooveWriter::midiName(Family family, const GrooveTable& groove, int variant)
{
    // The array order must match Family's underlying values, which also index trackNames in
    // allFiles.
    static const char* names[] = {"piano", "bass", "drums"};
    // The variant is written one-based: variant 0 of drums is "grv_drums_<slug>_1".
    return QStringLiteral("grv_%1_%2_%3")
        .arg(QString::fromLatin1(names[int(family)]), QString::fromStdString(groove.slug))
        .arg(variant + 1);
}

std::vector<plat::MidiNoteData> GrooveWriter::variantNotes(Family family, const GrooveTable& groove, int variant,
                                                           QString* error)
{
    std::vector<plat::MidiNoteData> notes;
    // The seed depends on groove, family and variant, so each file humanizes differently but the
    // same on every run.
    Humanizer human(quint64(groove.grooveID) * 31 + quint64(family) * 7 + quint64(variant));
    const int beats = beatsPerBar(groove);
    double barStart = 0.0;
    for (const auto& part : layout(groove)) {
        for (const auto& ref : part.bars) {
            BarContext bar{
                barStart,     beats,
                groove.swing, &human,
                error,        QStringLiteral("%1 part %2").arg(QString::fromStdString(groove.slug)).arg(part.partID)};
            if (family == Family::drums) {
                // Callers pass only variant indices below drums.size().
                const DrumBar* drums = pick(groove.drums[std::size_t(variant)].bars, ref.kind, ref.index);
                if (!drums) {
                    *error = bar.where + QStringLiteral(": no drum bars of that kind");
                    return {};
                }
                for (const auto& row : *drums)
                    gridNotes(row.hits, row.note, drumsChannel, false, bar, notes);
                // The crash is a one-step grid over one beat, so it lands on the bar start with
                // the sectionCrash strength: '7' gives 97.
                if (ref.crash && groove.crashesOnSections && !groove.drums[std::size_t(variant)].brushes)
                    gridNotes(std::string(1, groove.sectionCrash), crashNote, drumsChannel, false,
                              {barStart, 1, groove.swing, &human, error, bar.where}, notes);
            } else {
                const auto& bars = family == Family::bass ? groove.bass : groove.piano;
                const std::string* line = pick(bars, ref.kind, ref.index);
                if (!line) {
                    *error = bar.where + QStringLiteral(": no bars of that kind");
                    return {};
                }
                if (family == Family::bass)
                    bassNotes(*line, bar, notes);
                else
                    gridNotes(*line, 60, pianoChannel, true, bar, notes);
            }
            // Generation stops at the first bar that set an error.
            if (!error->isEmpty())
                return {};
            // Bar n of the layout starts at (n - 1) x beats, matching startBars' one-based
            // numbering.
            barStart += beats;
        }
    }
    // Notes come grouped by drum row within a bar; sorting by position interleaves them, and
    // stability keeps generation order where positions tie.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto& x, const auto& y) { return x.position.beats < y.position.beats; });
    return notes;
}

QByteArray GrooveWriter::midiFile(const GrooveTable& groove, const std::vector<plat::MidiNoteData>& notes,
                                  const QString& trackName)
{
    plat::StandardMidiFile::Contents contents;
    // Ticks per quarter and tempo are the same for every file; only the meter numerator varies.
    contents.ticksPerQuarter = 480;
    contents.tempo = 120.0;
    plat::StandardMidiFile::TimeSignature meter;
    meter.numerator = beatsPerBar(groove);
    contents.timeSignatures.push_back(meter);
    contents.tracks.push_back({trackName, notes});
    return plat::StandardMidiFile::write(contents);
}

// Every groove goes into one document. Drums write one midifile entry per variant with its tempo
// range, brushes flag and levelDb; piano and bass write one entry with the range 38 to 300. Each
// part element holds that part's first bar.
QByteArray GrooveWriter::splitsFile(Family family, const std::vector<GrooveTable>& grooves)
{
    QString out;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ds>\n";
    for (const auto& g : grooves) {
        s << "  <groove>\n";
        s << "    <styleid>" << g.styleid << "</styleid>\n";
        s << "    <styleid2>" << g.styleid2 << "</styleid2>\n";
        s << "    <grooveID>" << g.grooveID << "</grooveID>\n";
        s << "    <name>" << escaped(QString::fromStdString(g.name)) << "</name>\n";
        s << "    <descripcion>" << escaped(QString::fromStdString(g.descripcion)) << "</descripcion>\n";
        // Fields written with the same value for every groove.
        s << "    <scaleGlobalID>0</scaleGlobalID>\n    <chordGlobalID>0</chordGlobalID>\n    <root>0</root>\n";
        s << "    <useChordPerBar>0</useChordPerBar>\n    <isOneNote>0</isOneNote>\n";
        s << "    <timeSignatureInt>" << g.timeSignatureInt << "</timeSignatureInt>\n";
        if (family == Family::drums) {
            for (std::size_t v = 0; v < g.drums.size(); ++v)
                s << "    <midifile>" << midiName(family, g, int(v)) << ',' << g.drums[v].minTempo << ','
                  << g.drums[v].maxTempo << ',' << (g.drums[v].brushes ? 1 : 0) << ',' << g.drums[v].levelDb
                  << "</midifile>\n";
        } else {
            s << "    <midifile>" << midiName(family, g, 0) << ",38,300,0</midifile>\n";
        }
        const auto parts = layout(g);
        const auto starts = startBars(parts);
        for (std::size_t p = 0; p < parts.size(); ++p)
            s << "    <" << partElement(parts[p].partID) << '>' << starts[p] << "</" << partElement(parts[p].partID)
              << ">\n";
        s << "  </groove>\n";
    }
    s << "</ds>\n";
    s.flush();
    return out.toUtf8();
}

// Each row needs five tab-separated fields: numeric id, tempo, meter and map, and a non-empty
// name. Blank and '#' lines are skipped but still counted, so the line number reported is the
// physical line. Any bad row discards all rows.
std::vector<GrooveWriter::SongStyleRow> GrooveWriter::readStyles(const QString& tsvPath, QString* error)
{
    std::vector<SongStyleRow> rows;
    QFile file(tsvPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + tsvPath;
        return rows;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        // trimmed() also removes a leading or trailing tab, so a row whose first or last field is
        // empty has four fields and is rejected.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        bool ok[4] = {false, false, false, false};
        if (f.size() == 5) {
            SongStyleRow row{f[0].toInt(&ok[0]), f[1], f[2].toInt(&ok[1]), f[3].toInt(&ok[2]), f[4].toInt(&ok[3])};
            if (ok[0] && ok[1] && ok[2] && ok[3] && !row.name.isEmpty()) {
                rows.push_back(row);
                continue;
            }
        }
        *error = QStringLiteral("%1 line %2: expected id, name, tempo, meter, map").arg(tsvPath).arg(lineNumber);
        return {};
    }
    return rows;
}

// Writes one <s> element per style row, in the file's row order.
QByteArray GrooveWriter::songStylesFile(const std::vector<SongStyleRow>& styles)
{
    QString out;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sts>\n";
    for (const auto& st : styles)
        s << "  <s><styleID>" << st.styleID << "</styleID><name>" << escaped(st.name) << "</name><tempo>" << st.tempo
          << "</tempo><timeSignature>" << st.timeSignature << "</timeSignature><bestMapInt>" << st.bestMapInt
          << "</bestMapInt></s>\n";
    s << "</sts>\n";
    s.flush();
    return out.toUtf8();
}

// Before anything is generated: style ids must be unique, groove ids unique, both style ids of
// each groove must be known, and a groove may have at most three drums variants. Piano and bass
// get one file per groove and drums one per variant.
std::map<QString, QByteArray> GrooveWriter::allFiles(const QString& tablesDir, QString* error)
{
    std::map<QString, QByteArray> files;
    const auto styles = readStyles(tablesDir + QStringLiteral("/styles.tsv"), error);
    if (!error->isEmpty())
        return {};
    std::set<int> styleIDs, grooveIDs;
    for (const auto& st : styles)
        if (!styleIDs.insert(st.styleID).second) {
            *error = QStringLiteral("style id %1 twice").arg(st.styleID);
            return {};
        }
    const auto& grooves = grooveTables();
    for (const auto& g : grooves) {
        if (!grooveIDs.insert(g.grooveID).second || !styleIDs.count(g.styleid) || !styleIDs.count(g.styleid2) ||
            g.drums.size() > 3) {
            *error = QStringLiteral("groove %1: id taken, unknown style or too many drums variants").arg(g.grooveID);
            return {};
        }
        for (Family family : {Family::piano, Family::bass, Family::drums}) {
            const int variants = family == Family::drums ? int(g.drums.size()) : 1;
            for (int v = 0; v < variants; ++v) {
                const auto notes = variantNotes(family, g, v, error);
                if (!error->isEmpty())
                    return {};
                static const char* trackNames[] = {"Piano", "Bass", "Drums"};
                files[midiName(family, g, v) + QStringLiteral(".mid")] =
                    midiFile(g, notes, QString::fromLatin1(trackNames[int(family)]));
            }
        }
    }
    // The split and style files are added only after every MIDI file generated without error.
    for (Family family : {Family::piano, Family::bass, Family::drums})
        files[resourceName(family) + QStringLiteral(".xml")] = splitsFile(family, grooves);
    files[QStringLiteral("songstyles.xml")] = songStylesFile(styles);
    return files;
}

} // namespace grooves
