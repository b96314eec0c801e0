/*
 * Reads a one-line chord chart into root, dictionary chord id and bass for each token. Simple
 * spellings go through a regular expression and pitchClassOf; any other token is handed to
 * QRVTextNote, and structureOf maps the type name to an id in the shared chord-symbol dictionary.
 */
#include "AnalysisChartText.h"

#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextNote.h"
#include "Chordwell/pitch/QRVMusicMaster.h"

#include <QHash>
#include <QRegularExpression>

namespace AnalysisChartText {

qint64 structureOf(const QString& type)
{
    // The types of the chord-symbol dictionary, as the chart input reads
    // them after its spellings.
    const QRVTextHarmonyMaster& dictionary = QRVTextHarmonyMaster::sharedTextHarmonyMaster();
    // Linear search: the first dictionary chord with that exact simple string wins.
    for (const QRVChordSymbolCollection& chord : dictionary.chords)
        if (chord.simpleChordString == type)
            return chord.chordID;
    return -1;
}

int pitchClassOf(const QString& name)
{
    // Letters sit at their semitone offsets from C, with blanks between: "B" is index 11, and "Cb"
    // gives (0 - 1 + 12) % 12 = 11.
    static const QString letters = QStringLiteral("C D EF G A B");
    // The blank check stops a space from matching a gap in letters.
    if (name.isEmpty() || name.size() > 2 || name.at(0) == QLatin1Char(' ') || !letters.contains(name.at(0)))
        return -1;
    int pitch = int(letters.indexOf(name.at(0)));
    if (name.size() == 2) {
        if (name.at(1) == QLatin1Char('b'))
            --pitch;
        else if (name.at(1) == QLatin1Char('#'))
            ++pitch;
        else
            return -1;
    }
    return (pitch + 12) % 12;
}

bool read(const QString& line, std::vector<ChartChord>* chords, QString* error)
{
    static const QRegularExpression form(QStringLiteral("^([A-G])(b|#)?([a-z0-9#]*)(?:/([A-G])(b|#)?)?$"));
    // Tokens are split on any run of whitespace and "|", so bar lines never become chords.
    for (const QString& token : line.split(QRegularExpression(QStringLiteral("[\\s|]+")), Qt::SkipEmptyParts)) {
        const auto m = form.match(token);
        ChartChord chord;
        chord.text = token;
        // The quick path is taken only when the text after the root is a dictionary type exactly
        // as written; anything else falls to QRVTextNote.
        if (m.hasMatch() && structureOf(m.captured(3)) >= 0) {
            chord.chord.root = pitchClassOf(m.captured(1) + m.captured(2));
            chord.chord.structure = structureOf(m.captured(3));
            chord.chord.bass = m.captured(4).isEmpty() ? -1 : pitchClassOf(m.captured(4) + m.captured(5));
        } else {
            // Any other spelling the chart input reads (tensions, "maj7",
            // "-7", "ø"...), as the chart input reads it.
            QRVTextNote note(token);
            // A token for which QRVTextNote reports a fault gets no structure and fails below.
            const qint64 structure = note.readingFault().isEmpty() ? structureOf(note.chordTypeWithoutTensions()) : -1;
            // Roots with a double flat or sharp ("Ebb7") are roots too.
            const int root = QRVTextNote::isNoteName(note.rootString())
                ? QRVMusicMaster::sharedMusicMaster()->letterWithSAccToNoteMod12(note.rootString(), false)
                : -1;
            if (structure < 0 || root < 0) {
                *error = QStringLiteral("cannot read the chord \"%1\"").arg(token.left(40));
                return false;
            }
            chord.chord.root = root;
            chord.chord.structure = structure;
            chord.chord.bass = note.bassMidiMod12();
        }
        chords->push_back(chord);
    }
    if (chords->empty()) {
        *error = QStringLiteral("the chart has no chord");
        return false;
    }
    return true;
}

} // namespace AnalysisChartText
