#include "Brevant/input/QRVMusicXmlParser.h"

#include "Brevant/input/QRVMusicXmlKinds.h"
#include "Brevant/input/QRVTextNote.h"
#include "Brevant/playback/QRVSongStyle.h"
#include "Brevant/playback/QRVSongStyles.h"

#include <QMap>

#include <algorithm>
#include <cmath>

// The chart side of the MusicXML import: chord symbols in the chart's
// spelling, the jumps resolved, the bars written in the text notation.

namespace {

constexpr double kEpsilon = 1e-6;

// The chart type with its bass a given chord member above the root: the
// member's distance in fifths (a major third +4, a minor seventh -2).
int memberFifths(const QString& type, int inversion)
{
    const bool minorThird = type.startsWith(QLatin1Char('m')) && !type.startsWith(QLatin1String("maj"));
    const bool diminished = type.startsWith(QLatin1Char('o')) || type.startsWith(QLatin1String("m7b5"));
    switch (inversion) {
    case 1:
        if (type.startsWith(QLatin1String("sus2")))
            return 2;
        if (type.contains(QLatin1String("sus4")))
            return -1;
        return minorThird || diminished ? -3 : 4;
    case 2:
        if (diminished || type.contains(QLatin1String("b5")))
            return -6;
        return type.startsWith(QLatin1String("aug")) ? 8 : 1;
    default:
        if (type.startsWith(QLatin1String("o7")))
            return -9;
        if (type.contains(QLatin1String("maj7")))
            return 5;
        if (type.startsWith(QLatin1Char('6')) || type.startsWith(QLatin1String("m6")))
            return 3;
        return -2;
    }
}

} // namespace

QString QRVMusicXmlParser::chordText()
{
    const QString bar = measure->number;
    const QRVMusicXmlKinds::Spelling kind = QRVMusicXmlKinds::spelling(curKindValue);
    if (!kind.loss.isEmpty())
        lose(QStringLiteral("Bar %1: %2").arg(bar, kind.loss));
    if (kind.noChord)
        return QString();
    const QString root = spelledNote(curRoot, curRootAlter);
    if (root.isEmpty()) {
        lose(QStringLiteral("Bar %1: a chord symbol without a root note is left out").arg(bar));
        return QString();
    }

    QString type = kind.chart;
    QStringList tensions;
    // The kind's own tensions stay in front of the degrees.
    const qsizetype open = type.indexOf(QLatin1Char('('));
    if (open >= 0) {
        tensions = type.mid(open + 1, type.size() - open - 2).split(QLatin1Char(','));
        type = type.left(open);
    }
    for (const Degree& d : curDegrees) {
        const QString tension = accidental(d.alter) + QString::number(d.value);
        if (d.type == QLatin1String("subtract")) {
            if (d.value == 5 &&
                (type == QLatin1String("7") || type == QLatin1String("maj7") || type == QLatin1String("m7")))
                type += QStringLiteral("no5");
            // Root, fourth and seventh: the quartal chord of the dictionary.
            else if (d.value == 5 && type == QLatin1String("7sus4"))
                type = QStringLiteral("47");
            else
                lose(QStringLiteral("Bar %1: %2%3 without its %4 is read with it").arg(bar, root, type, tension));
            continue;
        }
        if (d.value == 5 && d.alter != 0) {
            static const QMap<QString, QString> flatFive{{"7", "7b5"}, {"maj7", "maj7b5"}, {"m7", "m7b5"}, {"m", "o"}};
            static const QMap<QString, QString> sharpFive{{"7", "aug7"}, {"maj7", "augmaj7"}, {"", "aug"}};
            const auto& table = d.alter < 0 ? flatFive : sharpFive;
            if (table.contains(type)) {
                type = table.value(type);
                continue;
            }
        }
        if (d.value == 7 && d.type == QLatin1String("add") && d.alter <= 0 &&
            (type.isEmpty() || type == QLatin1String("m") || type == QLatin1String("sus4"))) {
            type = type == QLatin1String("sus4") ? QStringLiteral("7sus4") : type + (d.alter < 0 ? "7" : "maj7");
            if (type == QLatin1String("7") && d.alter == 0)
                type = QStringLiteral("maj7");
            continue;
        }
        if (!tensions.contains(tension))
            tensions << tension;
    }
    if ((type.isEmpty() || type == QLatin1String("m")) && tensions == QStringList{QStringLiteral("9")}) {
        type += QStringLiteral("add9");
        tensions.clear();
    }
    QString symbol = type;
    if (!tensions.isEmpty())
        symbol += QLatin1Char('(') + tensions.join(QLatin1Char(',')) + QLatin1Char(')');

    // The file's own spelling is kept when it names the same chord.
    if (curKindHasText && !curKindText.isEmpty() && !curKindText.contains(QLatin1Char(' ')) &&
        !curKindText.contains(QLatin1Char('|')) && curKindText.size() <= 24) {
        QRVTextNote theirs(root + curKindText);
        QRVTextNote ours(root + symbol);
        if (theirs.chordTypeWithTensions() == ours.chordTypeWithTensions())
            symbol = curKindText;
    }

    QString bass = spelledNote(curBassRoot, curBassAlter);
    if (bass.isEmpty() && curInversion >= 1 && curInversion <= 3) {
        const qsizetype index = fifthsLetters().indexOf(root.left(1));
        const int alter = root.mid(1) == QLatin1String("b") ? -1
            : root.mid(1) == QLatin1String("bb")            ? -2
            : root.mid(1) == QLatin1String("#")             ? 1
            : root.mid(1) == QLatin1String("x")             ? 2
                                                            : 0;
        if (index >= 0)
            bass = shiftedNote(root.left(1), alter, memberFifths(type, curInversion));
    }
    return root + symbol + (bass.isEmpty() ? QString() : QLatin1Char('/') + bass);
}

void QRVMusicXmlParser::chooseStyle(const QString& lyricist)
{
    QRVSongStyles& styles = songStyles ? *songStyles : QRVSongStyles::shared();
    if (styles.list.empty())
        return;
    qint64 best = -1;
    std::shared_ptr<QRVSongStyle> winner = styles.list.front();
    for (const auto& style : styles.list) {
        const qint64 score = QRVSongStyles::styleID(lyricist, style->name);
        if (score > best && score > 0) {
            best = score;
            winner = style;
        }
    }
    styleID = winner->styleID;
    mapInt = winner->bestMapInt;
}

void QRVMusicXmlParser::resolveCodaSigns(Part& p)
{
    // Coda signs with no words or playback beside them: with a To Coda
    // elsewhere they mark the coda; else the first of two marks the jump and
    // the last the coda.
    const bool anyToCoda = std::any_of(p.measures.begin(), p.measures.end(), [](const Measure& m) { return m.toCoda; });
    std::vector<Measure*> unlabelled;
    for (Measure& m : p.measures)
        if (m.codaSign && !m.toCoda && !m.coda)
            unlabelled.push_back(&m);
    if (!anyToCoda && unlabelled.size() >= 2) {
        unlabelled.front()->toCoda = true;
        unlabelled.erase(unlabelled.begin());
    }
    for (Measure* m : unlabelled)
        m->coda = true;

    // D.C. plays from the first bar: a segno there and a D.S.
    const bool anyFine = std::any_of(p.measures.begin(), p.measures.end(), [](const Measure& m) { return m.fine; });
    const bool anyCoda =
        std::any_of(p.measures.begin(), p.measures.end(), [](const Measure& m) { return m.coda || m.toCoda; });
    bool anyDC = false;
    bool segnoElsewhere = false;
    for (size_t i = 0; i < p.measures.size(); ++i) {
        Measure& m = p.measures[i];
        if (i > 0 && m.segno)
            segnoElsewhere = true;
        if (m.dcCoda || m.dcFine || m.dcPlain) {
            anyDC = true;
            m.dsCoda = m.dsCoda || m.dcCoda;
            m.dsFine = m.dsFine || m.dcFine;
            m.dsPlain = m.dsPlain || m.dcPlain;
        }
        if (m.dsPlain && !m.dsCoda && !m.dsFine) {
            if (!anyFine && anyCoda)
                m.dsCoda = true;
            else
                m.dsFine = true;
            if (!anyFine && !anyCoda)
                p.lossLines << QStringLiteral("Bar %1: a D.S. or D.C. naming no Fine or Coda is read as D.S. al Fine")
                                   .arg(m.number);
        }
    }
    if (anyDC && !p.measures.empty()) {
        p.measures.front().segno = true;
        if (segnoElsewhere)
            p.lossLines << QStringLiteral("A D.C. and a segno are both in the score: the chart holds one segno, so "
                                          "the D.C. and the D.S. both go back to it");
    }
}

QString QRVMusicXmlParser::chartText(const Part& p, int slotCount)
{
    // Bars before the first chord (an intro melody) hold nothing to analyse.
    size_t first = 0;
    while (first < p.measures.size() && p.measures[first].harmonies.empty())
        ++first;
    if (first > 0)
        lose(QStringLiteral("%1 bar(s) before the first chord symbol are left out").arg(first));

    QString text;
    QStringList spreadMeters;
    for (size_t i = first; i < p.measures.size(); ++i) {
        const Measure& m = p.measures[i];
        // A pickup bar's notes end at the bar's end.
        double shift = 0;
        if (i == first && i == 0 && m.contentEnd > kEpsilon && m.contentEnd < m.length - kEpsilon)
            shift = m.length - m.contentEnd;
        const bool spread = std::abs(m.length - slotCount) > kEpsilon;
        if (spread && !spreadMeters.contains(m.meter)) {
            spreadMeters << m.meter;
            lose(QStringLiteral("Bar %1: bars of %2 are spread over the chart's %3 slots a bar")
                     .arg(m.number, m.meter)
                     .arg(slotCount));
        }
        QStringList cells(slotCount, QStringLiteral("-"));
        for (const Harmony& h : m.harmonies) {
            const double at = h.position + shift;
            int slot = int(std::floor((spread ? at / m.length * slotCount : at) + kEpsilon));
            slot = std::clamp(slot, 0, slotCount - 1);
            if (cells[slot] != QLatin1String("-")) {
                lose(QStringLiteral("Bar %1: two chords in one slot: %2 is kept, %3 left out")
                         .arg(m.number, cells[slot], h.symbol));
                continue;
            }
            cells[slot] = h.symbol;
        }
        if (i > first && m.newSystem)
            text += QStringLiteral("|\n");
        text += QStringLiteral("| ");
        if (m.startRepeat)
            text += QStringLiteral(": ");
        if (!m.section.isEmpty())
            text += QStringLiteral("R") + m.section + QLatin1Char(' ');
        if (m.firstEnding)
            text += QStringLiteral("1 ");
        text += QRVTextProgressionData::leftFormMarks(m.segno, m.coda);
        text += cells.join(QLatin1Char(' ')) + QLatin1Char(' ');
        text += QRVTextProgressionData::rightFormMarks(m.toCoda, m.dsCoda, m.dsFine, m.fine, m.doubleBar,
                                                       m.endRepeat ? m.times - 1 : 0);
        if (m.endRepeat)
            text += QLatin1Char(':');
    }
    text += QLatin1Char('|');
    text.replace(QStringLiteral("||"), QStringLiteral("|"));
    text.replace(QStringLiteral("| :"), QStringLiteral("|:"));
    text.replace(QStringLiteral(" R"), QStringLiteral("R"));
    return text;
}
