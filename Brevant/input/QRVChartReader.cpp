#include "Brevant/input/QRVChartReader.h"

#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextNote.h"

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
