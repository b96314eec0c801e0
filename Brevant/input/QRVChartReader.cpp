#include "Brevant/input/QRVChartReader.h"

#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextNote.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

QString QRVChartReader::chordOf(const QString& word)
{
    // Bar lines and repeat marks are the reader's to place: a "|" or ":"
    // read within a word (a bar line crossing it, a speck) never reaches the
    // chart, and neither does a blank, which would split the symbol into
    // tokens of their own ("C7(b9 1)" would end in an ending "1)").
    QString token = word;
    token.remove(QLatin1Char('|'));
    token.remove(QLatin1Char(':'));
    token = token.simplified();
    token.replace(QLatin1Char(' '), QLatin1Char(','));
    token.replace(QStringLiteral("()"), QString());
    // Bar lines and rules next to a symbol come out as these characters.
    static const QString edges = QStringLiteral("-|/:.,'_");
    while (!token.isEmpty() && edges.contains(token.front()))
        token.remove(0, 1);
    while (!token.isEmpty() && edges.contains(token.back()))
        token.chop(1);
    if (token.isEmpty() || token.size() > 20 || !QStringLiteral("ABCDEFG").contains(token.front()))
        return QString();
    // A diminished sign is never followed by a kind of its own: "Bomaj7"
    // is a misread "Bbmaj7", no chord.
    static const QRegularExpression signThenKind(QStringLiteral("^[A-G][#b]?[o\u00B0][mM]"));
    if (signThenKind.match(token).hasMatch())
        return QString();
    QRVTextNote note(token);
    if (!note.isChordToken())
        return QString();
    static const QSet<QString> types = [] {
        QSet<QString> known;
        for (const auto& chord : QRVTextHarmonyMaster::sharedTextHarmonyMaster().chords)
            known.insert(chord.simpleChordString);
        return known;
    }();
    if (note.readingFault().isEmpty()) {
        if (!types.contains(note.chordTypeWithoutTensions()))
            return QString();
    } else {
        // A chord whose parentheses the recognition garbled ("G7(b9 1)",
        // "Am7(11") stays in the chart, where its bar is marked faulty with
        // the reason, for the user to mend; other refused words are no chord.
        const qsizetype open = token.indexOf(QLatin1Char('('));
        if (open <= 0)
            return QString();
        QRVTextNote head(token.left(open));
        if (!head.readingFault().isEmpty() || !types.contains(head.chordTypeWithoutTensions()))
            return QString();
    }
    if (!note.bassString.isEmpty() && !QRVTextNote::isNoteName(note.bassString))
        return QString();
    return token;
}

QString QRVChartReader::shapesPutRight(const QString& word)
{
    if (word.size() < 2 || !QStringLiteral("ABCDEFG").contains(word.front()))
        return word;
    QString after = word.mid(1);
    if (word.front() == QLatin1Char('C') && after.front() == QLatin1Char('c'))
        after.remove(0, 1);
    static const QRegularExpression one(QStringLiteral("[lI](?=\\d)"));
    static const QRegularExpression major(QStringLiteral("ma[jy]+"));
    static const QRegularExpression ninthAfterMinor(QStringLiteral("(?<=m)g(?=$|/)"));
    static const QRegularExpression ninthReadTwice(QStringLiteral("(?<=9)g(?=$|/)"));
    static const QRegularExpression flatBeforeMinor(QStringLiteral("^o(?=m(?!aj))"));
    after.replace(QLatin1Char('T'), QLatin1Char('7'))
        .replace(QLatin1Char('H'), QLatin1Char('#'))
        .replace(QLatin1Char('Y'), QLatin1Char('#'))
        .replace(QLatin1Char('Q'), QLatin1Char('9'))
        .replace(one, QStringLiteral("1"))
        .replace(major, QStringLiteral("maj"))
        .replace(ninthAfterMinor, QStringLiteral("9"))
        .replace(QStringLiteral("sns"), QStringLiteral("sus"));
    // A 9 read twice and a flat read as an o are put right only where that
    // makes a chord: a word ("Come") keeps its letters in the list of
    // words not read.
    QString mended = after;
    mended.replace(ninthReadTwice, QString()).replace(flatBeforeMinor, QStringLiteral("b"));
    if (mended != after && !chordOf(word.front() + mended).isEmpty())
        after = mended;
    return word.front() + after;
}

std::vector<QRVChartReader::Word> QRVChartReader::separated(const std::vector<Word>& words)
{
    std::vector<Word> out;
    for (const Word& original : words) {
        Word word = original;
        word.text = shapesPutRight(word.text.simplified());
        const QString& text = word.text;
        // Parts: at blanks outside parentheses, and before a root letter
        // after a figure or a letter ("Gm7C7"), never after a slash.
        QStringList parts;
        QString part;
        int depth = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') && depth > 0 ? -1 : 0;
            const bool blank = c == QLatin1Char(' ') && depth == 0;
            const bool root = depth == 0 && i > 0 && QStringLiteral("ABCDEFG").contains(c) &&
                text.at(i - 1).isLetterOrNumber();
            if ((blank || root) && !part.isEmpty()) {
                parts << part;
                part.clear();
            }
            if (!blank)
                part += c;
        }
        if (!part.isEmpty())
            parts << part;
        const bool cut = parts.size() > 1 && chordOf(text).isEmpty() &&
            std::all_of(parts.begin(), parts.end(), [](const QString& p) { return !chordOf(p).isEmpty(); });
        if (!cut) {
            out.push_back(word);
            continue;
        }
        // Each part its share of the box, by its characters.
        qsizetype total = 0;
        for (const QString& p : parts)
            total += p.size();
        qsizetype at = 0;
        for (const QString& p : parts) {
            const int left = word.box.left() + int(word.box.width() * at / total);
            const int right = word.box.left() + int(word.box.width() * (at + p.size()) / total) - 1;
            out.push_back({p, QRect(QPoint(left, word.box.top()), QPoint(std::max(left, right), word.box.bottom())),
                           word.confidence});
            at += p.size();
        }
    }
    return out;
}

QString QRVChartReader::chartText(const std::vector<Word>& words, int slotsPerBar, QStringList* notRead)
{
    struct Placed {
        QString chord;
        QRect box;
    };
    std::vector<Placed> chords;
    for (const Word& w : words) {
        const QString chord = chordOf(w.text);
        if (chord.isEmpty()) {
            if (notRead)
                *notRead << w.text;
            continue;
        }
        chords.push_back({chord, w.box});
    }
    std::sort(chords.begin(), chords.end(),
              [](const Placed& a, const Placed& b) { return a.box.center().y() < b.box.center().y(); });
    // Lines: a word whose middle lies within the line's height joins it.
    std::vector<std::vector<Placed>> lines;
    for (const Placed& p : chords) {
        if (!lines.empty()) {
            const QRect& first = lines.back().front().box;
            if (p.box.center().y() >= first.top() && p.box.center().y() <= first.bottom()) {
                lines.back().push_back(p);
                continue;
            }
        }
        lines.push_back({p});
    }
    QString text;
    const QString rest = QStringLiteral(" -").repeated(std::max(slotsPerBar - 1, 0));
    for (size_t l = 0; l < lines.size(); ++l) {
        auto& line = lines[l];
        std::sort(line.begin(), line.end(),
                  [](const Placed& a, const Placed& b) { return a.box.left() < b.box.left(); });
        if (l > 0)
            text += QStringLiteral("|\n");
        for (const Placed& p : line)
            text += QStringLiteral("| ") + p.chord + rest + QLatin1Char(' ');
    }
    return text.isEmpty() ? QString() : text + QLatin1Char('|');
}
