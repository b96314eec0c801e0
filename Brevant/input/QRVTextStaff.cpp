#include "Brevant/input/QRVTextStaff.h"

#include "Chordwell/pitch/QRVMusicMaster.h"

#include <QRegularExpression>
#include <QStringList>

QRVTextStaff::QRVTextStaff(const QString& text, qint64 notesPerBar)
    : notesPerBar(notesPerBar)
{
    QString cleaned = text;
    // The mark the writer puts on a faulty bar is no part of the chart: the
    // bar is checked afresh.
    cleaned.remove(errorMark());
    cleaned.replace(QStringLiteral("Maj"), QStringLiteral("maj"));
    cleaned.replace(QStringLiteral("||"), QStringLiteral("|"));
    cleaned.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    cleaned = joinParenthesisedTensions(cleaned);
    static const QRegularExpression spaces(QStringLiteral("[ ]{2,}"));
    cleaned.replace(spaces, QStringLiteral(" "));
    originalString = cleaned;

    QString working = cleaned;
    working.replace(QStringLiteral("|\n|"), QStringLiteral("|\n"));
    working.replace(QStringLiteral("||"), QStringLiteral("|"));
    // A segment of nothing but blanks and line breaks is no bar: a chart
    // ending in a line break ("| C |\n") gains no empty bar, and a line
    // break before the next bar's barline starts that bar's line.
    bool pendingBreak = false;
    for (const QString& segment : working.split(QLatin1Char('|'))) {
        if (segment.trimmed().isEmpty()) {
            pendingBreak = pendingBreak || segment.contains(QLatin1Char('\n'));
            continue;
        }
        textBars.push_back(std::make_shared<QRVTextBar>(segment, notesPerBar));
        if (pendingBreak && !textBars.empty() && textBars.size() > 1)
            textBars.back()->leftBreakSystem = true;
        pendingBreak = false;
    }
    for (size_t i = 0; i + 1 < textBars.size(); ++i)
        textBars[i]->rightBreaksSystem = textBars[i + 1]->leftBreakSystem;
    if (!textBars.empty())
        numberNotes();
}

const QString& QRVTextStaff::errorMark()
{
    static const QString mark = QStringLiteral("*ERROR IN THIS MEASURE*");
    return mark;
}

QString QRVTextStaff::joinParenthesisedTensions(const QString& input)
{
    // Tensions typed with blanks before their parenthesis ("C7 (b9)") belong
    // to the chord before them, not to a token of their own.
    static const QRegularExpression blanksBefore(QStringLiteral("([^ |\\n]) +\\("));
    QString text = input;
    if (text.contains(QStringLiteral(" (")))
        text.replace(blanksBefore, QStringLiteral("\\1("));
    static const QRegularExpression group(QStringLiteral("\\(([^()]*)\\)"));
    QString result;
    qsizetype last = 0;
    for (auto it = group.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Tensions separated by blanks, commas or both ("b9, #11") come
        // out separated by one comma.
        static const QRegularExpression separators(QStringLiteral("[ ,]+"));
        QString inside = match.captured(1).trimmed();
        if (inside.contains(QLatin1Char(' ')))
            inside.replace(separators, QStringLiteral(","));
        result += text.mid(last, match.capturedStart() - last) + QLatin1Char('(') + inside + QLatin1Char(')');
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

void QRVTextStaff::numberNotes()
{
    textNotes.clear();
    for (size_t i = 0; i < textBars.size(); ++i) {
        QRVTextBar& bar = *textBars[i];
        bar.indexInLongStaff = qint64(i);
        for (size_t j = 0; j < bar.textNotes.size(); ++j) {
            QRVTextNote& note = *bar.textNotes[j];
            note.myIndexInMyBar = qint64(j);
            note.myIndexInSong = qint64(textNotes.size());
            note.indexOfMyBar = qint64(i);
            textNotes.push_back(bar.textNotes[j]);
        }
    }
    mergeRepeatedChords();
}

namespace {

// Whether two chord tokens spelled differently sound the same chord: the
// same root and bass pitch classes and the same type with tensions (Eb-7
// and D#-7). A song writes both with its key's spelling, so they are one
// chord repeated.
bool soundsTheSame(QRVTextNote& a, QRVTextNote& b)
{
    if (!a.isChordToken() || !b.isChordToken())
        return false;
    QRVMusicMaster& music = *QRVMusicMaster::sharedMusicMaster();
    return music.letterWithSAccToNoteMod12(a.rootString(), false) ==
        music.letterWithSAccToNoteMod12(b.rootString(), false) &&
        a.bassMidiMod12() == b.bassMidiMod12() && a.bassString.isEmpty() == b.bassString.isEmpty() &&
        a.chordTypeWithTensions() == b.chordTypeWithTensions();
}

} // namespace

void QRVTextStaff::mergeRepeatedChords()
{
    // Only chords are remembered, so a chord comes back as held over dashes
    // and barlines: "C - - - | C - - -" is C for eight slots.
    std::shared_ptr<QRVTextNote> last;
    for (const auto& bar : textBars)
        for (const auto& note : bar->textNotes) {
            if (note->isContinuation())
                continue;
            const bool repeated = last &&
                ((note->chordString == last->chordString && note->bassString == last->bassString) ||
                 soundsTheSame(*note, *last));
            if (repeated)
                note->chordString = QStringLiteral("-");
            else
                last = note;
        }
}

bool QRVTextStaff::hasErrors() const
{
    for (const auto& bar : textBars)
        if (bar->hasError())
            return true;
    return false;
}

QStringList QRVTextStaff::faultDescriptions() const
{
    QStringList faults;
    for (size_t i = 0; i < textBars.size(); ++i) {
        const QString reason = textBars[i]->faultReason();
        if (!reason.isEmpty())
            faults << QStringLiteral("Bar %1: %2").arg(i + 1).arg(reason);
    }
    return faults;
}

std::vector<std::shared_ptr<QRVTextNote>> QRVTextStaff::chordNotes() const
{
    std::vector<std::shared_ptr<QRVTextNote>> chords;
    for (const auto& note : textNotes)
        if (note->isChordToken())
            chords.push_back(note);
    return chords;
}

QString QRVTextStaff::decodedText() const
{
    QString text;
    text.reserve(originalString.size() * 2 + 16);
    for (const auto& bar : textBars) {
        // The bar's opening: the replacements below cannot reach further
        // back than the bar's own barline, so they run on it alone.
        QString opening = QStringLiteral("| ");
        if (bar->hasError())
            opening += errorMark();
        if (bar->hasStartRepeatLeft)
            opening += QStringLiteral(": ");
        if (bar->sectionLetterID >= 0)
            opening += QLatin1Char('R') +
                (bar->sectionLetterID <= 6 ? QRVTextBar::letterList()[bar->sectionLetterID] : QStringLiteral("A")) +
                QLatin1Char(' ');
        if (bar->hasFirstEndingLeft)
            opening += QStringLiteral("1 ");
        if (opening.contains(u" R"))
            opening.replace(QStringLiteral(" R"), QStringLiteral("R"));
        if (text.endsWith(QLatin1Char('|')))
            opening.remove(0, 1);
        text += opening;
        text += bar->leftFormMarks();
        // A faulty bar shows what the user typed, token for token: a reading
        // of it would put text on the chart that nobody wrote.
        const bool faulty = bar->hasError();
        for (const auto& note : bar->textNotes) {
            if (faulty) {
                if (!note->originalString.isEmpty())
                    text += note->originalString + QLatin1Char(' ');
                continue;
            }
            if (note->isContinuation() && note->bassString.isEmpty()) {
                text += QStringLiteral("- ");
                continue;
            }
            note->appendRoot(text);
            text += note->chordTypeWithTensions();
            if (!note->bassString.isEmpty())
                text += QLatin1Char('/') + note->bassString;
            text += QLatin1Char(' ');
        }
        text += bar->rightFormMarks();
        if (bar->endRepeatCount > 0)
            text += QLatin1Char(':');
        if (bar->rightBreaksSystem)
            text += QStringLiteral("|\n");
    }
    text += QLatin1Char('|');
    text.replace(QStringLiteral("||"), QStringLiteral("|"));
    text.replace(QStringLiteral("| :"), QStringLiteral("|:"));
    return text;
}
