/*
 * Turns a chart grid into LilyPond source with a chord-name line over a staff of slash beats.
 * chordModeName spells one chord symbol in chord mode through a fixed table of chord types.
 * barMusic groups each bar's beats into spans and writes each span with its length. lilypondSource
 * joins the bars, adds a \break after each grid line and fills the template. Any chord or length
 * it cannot spell gives an empty text with the reason in *error.
 */
#include "LeadSheetEngraving.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// "Bb" -> "bes", "F#" -> "fis"; empty when it is no note name.
QString lilypondPitch(const QString& name)
{
    // Only one capital letter with at most one b or #; "Bbb" or "bb" give an empty text.
    static const QRegularExpression note(QStringLiteral("^([A-G])(b|#)?$"));
    const QRegularExpressionMatch match = note.match(name);
    if (!match.hasMatch())
        return QString();
    QString pitch = match.captured(1).toLower();
    // Flats add "es", or only "s" after e and a: "Bb" gives "bes", "Eb" gives "es", "Ab" gives
    // "as".
    if (match.captured(2) == QLatin1String("b"))
        pitch +=
            pitch == QLatin1String("e") || pitch == QLatin1String("a") ? QStringLiteral("s") : QStringLiteral("es");
    else if (match.captured(2) == QLatin1String("#"))
        pitch += QStringLiteral("is");
    return pitch;
}

// A bar's chords with their lengths in beats (a leading continuation is a
// skip: the bar goes on with the chord before it and shows no name).
QString barMusic(const ChartGridRenderer::Bar& bar, QString* error)
{
    struct Span {
        QString chord; // empty: a skip
        int beats = 0;
    };
    std::vector<Span> spans;
    // Each "-" lengthens the span before it, and a "-" opening the bar starts a skip. So [C - G -]
    // gives "c2 g2", and [- - F -] gives "s2 f2".
    for (const QString& beat : bar.beats) {
        if (beat == QLatin1String("-") && !spans.empty())
            ++spans.back().beats;
        else
            spans.push_back({beat == QLatin1String("-") ? QString() : beat, 1});
    }
    // Whole, half, dotted half, quarter: the lengths a bar of 3 or 4 holds.
    static const QHash<int, QString> lengths{{1, "4"}, {2, "2"}, {3, "2."}, {4, "1"}};
    QStringList music;
    for (const Span& span : spans) {
        // Only spans of 1 to 4 beats have a length; any other count ends with an error.
        const QString length = lengths.value(span.beats);
        if (length.isEmpty()) {
            *error = QStringLiteral("a chord of %1 beats").arg(span.beats);
            return QString();
        }
        if (span.chord.isEmpty()) {
            music << "s" + length;
            continue;
        }
        const QString name = LeadSheetEngraving::chordModeName(span.chord);
        if (name.isEmpty()) {
            *error = QStringLiteral("no LilyPond spelling for “%1”").arg(span.chord);
            return QString();
        }
        const int colon = name.indexOf(QLatin1Char(':'));
        const int slash = name.indexOf(QLatin1Char('/'));
        // The length goes after the pitch and before any modifier or bass: "bes:7" over 2 beats
        // gives "bes2:7", "c/e" gives "c2/e", and "c" alone gives "c2".
        const int cut = colon >= 0 ? colon : slash >= 0 ? slash : int(name.size());
        music << name.left(cut) + length + name.mid(cut);
    }
    return music.join(QLatin1Char(' '));
}

} // namespace

QString LeadSheetEngraving::chordModeName(const QString& chord)
{
    // The root and optional bass are a letter with an optional b or #; the type is everything
    // before a slash. A type missing from the table below gives an empty text.
    static const QRegularExpression symbol(QStringLiteral("^([A-G][b#]?)([^/]*)(?:/([A-G][b#]?))?$"));
    // The chord types of the book's charts and their chord-mode modifiers.
    static const QHash<QString, QString> types{
        {"", ""},           {"-", ":m"},
        {"7", ":7"},        {"-7", ":m7"},
        {"maj7", ":maj7"},  {"6", ":6"},
        {"-6", ":m6"},      {"9", ":9"},
        {"-9", ":m9"},      {"-7b5", ":m7.5-"},
        {"o7", ":dim7"},    {"o", ":dim"},
        {"7b9", ":7.9-"},   {"7#9", ":7.9+"},
        {"sus4", ":sus4"},  {"7sus4", ":7sus4"},
        {"+", ":aug"},      {"7#5", ":7.5+"},
        {"13", ":13"},      {"7b13", ":7.13-"},
        {"7#11", ":7.11+"}, {"maj7#11", ":maj7.11+"},
    };
    const QRegularExpressionMatch match = symbol.match(chord);
    if (!match.hasMatch() || !types.contains(match.captured(2)))
        return QString();
    QString name = lilypondPitch(match.captured(1)) + types.value(match.captured(2));
    // "C7/E" gives "c:7/e".
    if (!match.captured(3).isEmpty())
        name += "/" + lilypondPitch(match.captured(3));
    return name;
}

QString LeadSheetEngraving::lilypondSource(const ChartGridRenderer::Grid& grid, int beats, QString* error)
{
    // Both texts get one line per bar, so chord and slash bars line up one to one.
    QString chords, slashes;
    for (const auto& line : grid.lines) {
        for (const ChartGridRenderer::Bar& bar : line) {
            QString why;
            const QString music = barMusic(bar, &why);
            if (music.isEmpty()) {
                *error = grid.title + ": " + why;
                return QString();
            }
            chords += "  " + music + " |\n";
            // Each bar gets one quarter note per beat on b', whatever its chords.
            slashes += "  " + QStringLiteral("b'4 ").repeated(beats) + "|\n";
        }
        chords += QStringLiteral("  \\break\n");
    }
    QString title = grid.title;
    // Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled.
    // The multi-argument arg below fills every marker at once, so a "%1" inside the title or
    // chords is not replaced again.
    title.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    // Slashes on the middle line of a staff without clef, breaks only where
    // the chart's lines end, the whole piece on one page as tall as it is.
    return QStringLiteral(
               "\\version \"2.24.0\"\n"
               "\\header { title = \"%1\" tagline = ##f }\n"
               "\\paper { page-breaking = #ly:one-page-breaking indent = 0 ragged-last = ##t }\n"
               "harmonies = \\chordmode {\n%2}\n"
               "slashes = {\n  \\time %3/4\n%4}\n"
               "\\score {\n"
               "  <<\n"
               "    \\new ChordNames \\harmonies\n"
               "    \\new Staff \\with { \\remove Clef_engraver \\consists Pitch_squash_engraver }\n"
               "      { \\improvisationOn \\slashes }\n"
               "  >>\n"
               "  \\layout { \\context { \\Score \\override NonMusicalPaperColumn.line-break-permission = ##f } }\n"
               "}\n")
        .arg(title, chords, QString::number(beats), slashes);
}
