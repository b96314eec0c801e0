#include "Brevant/input/QRVMusicXmlParser.h"

#include "Brevant/input/QRVMusicXmlKinds.h"
#include "Brevant/input/QRVTextNote.h"
#include "Brevant/playback/QRVSongStyle.h"
#include "Brevant/playback/QRVSongStyles.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"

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

// The alteration of a spelled note ("Eb" -1, "Fx" 2).
int alterOf(const QString& note)
{
    const QString sign = note.mid(1);
    if (sign == QLatin1String("bb"))
        return -2;
    if (sign == QLatin1String("b"))
        return -1;
    if (sign == QLatin1String("#"))
        return 1;
    if (sign == QLatin1String("x"))
        return 2;
    return 0;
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
    QString root = spelledNote(curRoot, curRootAlter);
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
    const QStringList kindTensions = tensions;
    // The degree number of a tension ("b9" -> 9).
    auto degreeOf = [](const QString& tension) {
        QString digits = tension;
        while (!digits.isEmpty() && !digits.front().isDigit())
            digits.remove(0, 1);
        return digits.toInt();
    };
    // A minor chord with a raised fifth holds the notes of the major chord a
    // major third below over this root (Cm#5 = Ab/C).
    bool minorRaisedFifth = false;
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
        if (d.value == 5) {
            static const QMap<QString, QString> flatFive{{"7", "7b5"}, {"maj7", "maj7b5"}, {"m7", "m7b5"}, {"m", "o"}};
            static const QMap<QString, QString> sharpFive{
                {"7", "aug7"}, {"maj7", "augmaj7"}, {"", "aug"}, {"aug", "aug"}, {"aug7", "aug7"}};
            const auto& table = d.alter < 0 ? flatFive : sharpFive;
            if (d.alter == 0)
                continue;
            if (table.contains(type)) {
                type = table.value(type);
                continue;
            }
            if (d.alter == 1 && (type == QLatin1String("m") || type == QLatin1String("m7"))) {
                minorRaisedFifth = true;
                continue;
            }
            lose(QStringLiteral("Bar %1: %2%3 with its fifth %4 is read without it")
                     .arg(bar, root, type, d.alter < 0 ? QStringLiteral("lowered") : QStringLiteral("raised")));
            continue;
        }
        // Added degrees count from a dominant chord: a 7 is the minor
        // seventh, a raised 7 the major seventh, a lowered 7 the sixth.
        if (d.value == 7 && d.type != QLatin1String("alter")) {
            static const QMap<QString, QString> minorSeventh{
                {"", "7"}, {"m", "m7"}, {"sus4", "7sus4"}, {"o", "m7b5"}, {"aug", "aug7"}, {"7", "7"}, {"m7", "m7"}};
            static const QMap<QString, QString> majorSeventh{
                {"", "maj7"}, {"m", "mmaj7"}, {"sus4", "maj7sus4"}, {"o", "omaj7"}, {"aug", "augmaj7"}};
            static const QMap<QString, QString> loweredSeventh{{"", "6"}, {"m", "m6"}, {"o", "o7"}};
            const auto& table = d.alter == 0 ? minorSeventh : d.alter == 1 ? majorSeventh : loweredSeventh;
            if (table.contains(type)) {
                type = table.value(type);
                continue;
            }
        }
        // A sixth on a triad makes the sixth chord; elsewhere the second,
        // fourth and sixth are the ninth, eleventh and thirteenth.
        Degree named = d;
        if (d.value == 6 && d.alter == 0 && (type.isEmpty() || type == QLatin1String("m"))) {
            type += QStringLiteral("6");
            continue;
        }
        if (d.value == 2 || d.value == 4 || d.value == 6)
            named.value = d.value + 7;
        const QString tensionNamed = accidental(named.alter) + QString::number(named.value);
        // An altered degree takes the place of the same degree in the kind
        // ("13" with a flat nine is 13(b9), not 13 with 9 and b9).
        const auto same = std::find_if(tensions.begin(), tensions.end(), [&](const QString& t) {
            return degreeOf(t) == named.value && (d.type == QLatin1String("alter") || kindTensions.contains(t));
        });
        if (same != tensions.end()) {
            *same = tensionNamed;
            continue;
        }
        if (!tensions.contains(tensionNamed))
            tensions << tensionNamed;
    }
    // Tensions the chart reads: ninths, elevenths and thirteenths.
    static const QStringList readable{"9", "b9", "#9", "11", "#11", "13", "b13"};
    for (qsizetype i = tensions.size() - 1; i >= 0; --i) {
        if (readable.contains(tensions[i]))
            continue;
        lose(QStringLiteral("Bar %1: %2%3 with the added %4 is read without it").arg(bar, root, type, tensions[i]));
        tensions.removeAt(i);
    }
    if ((type.isEmpty() || type == QLatin1String("m")) && tensions == QStringList{QStringLiteral("9")}) {
        type += QStringLiteral("add9");
        tensions.clear();
    }
    QString symbol = type;
    if (!tensions.isEmpty())
        symbol += QLatin1Char('(') + tensions.join(QLatin1Char(',')) + QLatin1Char(')');

    // The file's own spelling is kept when it names the same chord.
    if (!minorRaisedFifth && curKindHasText && !curKindText.isEmpty() && !curKindText.contains(QLatin1Char(' ')) &&
        !curKindText.contains(QLatin1Char('|')) && curKindText.size() <= 24) {
        QRVTextNote theirs(root + curKindText);
        QRVTextNote ours(root + symbol);
        if (theirs.chordTypeWithTensions() == ours.chordTypeWithTensions())
            symbol = curKindText;
    }

    QString bass = spelledNote(curBassRoot, curBassAlter);
    if (bass.isEmpty() && curInversion >= 1 && curInversion <= 3) {
        if (fifthsLetters().contains(root.left(1)))
            bass = shiftedNote(root.left(1), alterOf(root), memberFifths(type, curInversion));
    }
    if (minorRaisedFifth) {
        const QString written = root + type + QStringLiteral("#5");
        if (bass.isEmpty())
            bass = root;
        root = shiftedNote(root.left(1), alterOf(root), -4);
        symbol = type == QLatin1String("m7") ? QStringLiteral("add9") : QString();
        lose(QStringLiteral("Bar %1: %2 is read as %3/%4 (the same notes)").arg(bar, written, root + symbol, bass));
    }
    // The chart writes one accidental on a note: a double flat or double
    // sharp is written as the same note with one.
    for (QString* note : {&root, &bass}) {
        if (note->isEmpty() || std::abs(alterOf(*note)) < 2)
            continue;
        const QString simpler = shiftedNote(note->left(1), alterOf(*note), alterOf(*note) < 0 ? 12 : -12);
        lose(QStringLiteral("Bar %1: the note %2 is written %3").arg(bar, *note, simpler));
        *note = simpler;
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

void QRVMusicXmlParser::resolveEndings(Part& p)
{
    auto& bars = p.measures;
    const size_t count = bars.size();
    // The pass after the first ending's last one: the ending the bars after
    // the repeat are.
    int lastEnding = 0;
    size_t lastEndingBar = count;
    // The end repeat that closes the ending starting at bar i; count when
    // none does before another ending or repeat begins.
    auto closingRepeat = [&](size_t i) {
        size_t e = i;
        while (e < count && !bars[e].endRepeat && (e == i || (bars[e].endingNumbers.isEmpty() && !bars[e].startRepeat)))
            ++e;
        return e < count && bars[e].endRepeat && (e == i || !bars[e].startRepeat) ? e : count;
    };
    // The ending starting at bar i is the next of a chain (endings 1, 2, 3
    // each with an end repeat of its own): its passes follow `after` and
    // it repeats again.
    auto chained = [&](size_t i, int after) {
        if (i >= count || bars[i].endingNumbers.isEmpty() || closingRepeat(i) >= count)
            return false;
        QList<int> numbers = bars[i].endingNumbers;
        std::sort(numbers.begin(), numbers.end());
        return numbers.front() == after + 1 && numbers.back() - numbers.front() + 1 == int(numbers.size());
    };
    for (size_t i = 0; i < count; ++i) {
        Measure& m = bars[i];
        if (m.endingNumbers.isEmpty())
            continue;
        QList<int> numbers = m.endingNumbers;
        std::sort(numbers.begin(), numbers.end());
        if (numbers.front() == 1) {
            // Passes 1 to k, played until the end repeat that closes them.
            const bool consecutive = numbers.back() == int(numbers.size());
            size_t e = i;
            while (e < count && !bars[e].endRepeat && (e == i || bars[e].endingNumbers.isEmpty()))
                ++e;
            if (e >= count || !bars[e].endRepeat) {
                // No end repeat: a D.S. or D.C. in the ending sends the
                // players back, and the next ending follows it.
                size_t jump = i;
                while (jump < count && !bars[jump].jumps() && (jump == i || bars[jump].endingNumbers.isEmpty()))
                    ++jump;
                if (jump + 1 < count && bars[jump].jumps() && !bars[jump + 1].endingNumbers.isEmpty()) {
                    m.firstEnding = true;
                    lastEnding = numbers.back() + 1;
                    lastEndingBar = jump + 1;
                    continue;
                }
                lose(QStringLiteral("Bar %1: the first ending has no end repeat; its bars are played once, in order")
                         .arg(m.number));
                continue;
            }
            if (!consecutive) {
                lose(QStringLiteral("Bar %1: the ending \"%2\" skips passes; it is read as a first ending")
                         .arg(m.number, QString::number(numbers.front()) + "..." + QString::number(numbers.back())));
            }
            m.firstEnding = true;
            const int passes = int(numbers.size()) + 1;
            if (chained(e + 1, numbers.back())) {
                // Each ending of the chain sends its own passes back.
                bars[e].times = passes;
                bars[e].timesWritten = true;
                lastEnding = numbers.back() + 1;
                lastEndingBar = e + 1;
                continue;
            }
            if (!bars[e].timesWritten && passes > 2) {
                bars[e].times = std::min(passes, 9);
                bars[e].timesWritten = true;
            } else if (bars[e].timesWritten && bars[e].times != passes && passes > 2) {
                lose(QStringLiteral("Bar %1: the first ending is for %2 passes but the repeat is played %3 times; "
                                    "the repeat's count is kept")
                         .arg(m.number)
                         .arg(passes - 1)
                         .arg(bars[e].times));
            }
            lastEnding = bars[e].times;
            lastEndingBar = e + 1;
            continue;
        }
        // The last ending: the bars after the repeat. Anything else (a
        // further ending that repeats again, several numbers after the
        // first ending) is more than the chart holds.
        if (i == lastEndingBar && chained(i, lastEnding - 1)) {
            const size_t e = closingRepeat(i);
            m.firstEnding = true;
            bars[e].times = int(numbers.size()) + 1;
            bars[e].timesWritten = true;
            lastEnding = numbers.back() + 1;
            lastEndingBar = e + 1;
            continue;
        }
        if (i == lastEndingBar && numbers == QList<int>{lastEnding}) {
            size_t e = i;
            while (e < count && !bars[e].endRepeat && !bars[e].endingStops && !bars[e].startRepeat)
                ++e;
            if (e < count && bars[e].endRepeat && !bars[e].startRepeat) {
                // A second ending that repeats again: the chart holds one
                // repeat per first ending; its bars play on.
                bars[e].endRepeat = false;
                lose(QStringLiteral("Bar %1: the ending %2 repeats again, which the chart cannot hold; its end repeat "
                                    "at bar %3 is left out and the bars play on")
                         .arg(m.number)
                         .arg(lastEnding)
                         .arg(bars[e].number));
            }
            continue;
        }
        QStringList names;
        for (int n : numbers)
            names << QString::number(n);
        size_t e = i;
        while (e < count && !bars[e].endRepeat && !bars[e].endingStops)
            ++e;
        QString what = QStringLiteral("Bar %1: the ending \"%2\" is more than the chart holds (a first ending and the "
                                      "bars after its repeat); its bars are played once, in order")
                           .arg(m.number, names.join(QStringLiteral(", ")));
        if (e < count && bars[e].endRepeat) {
            bars[e].endRepeat = false;
            what += QStringLiteral(", and the end repeat at bar %1 is left out").arg(bars[e].number);
        }
        lose(what);
    }
    // A start repeat with no end repeat of its own before the next start
    // repeat: the end repeat goes back to the later one, as musicians read it.
    size_t open = count;
    for (size_t i = 0; i < count; ++i) {
        Measure& m = bars[i];
        if (m.startRepeat) {
            if (open < count) {
                bars[open].startRepeat = false;
                lose(QStringLiteral("Bar %1: a start repeat with no end repeat of its own is left out")
                         .arg(bars[open].number));
            }
            open = i;
        }
        if (m.endRepeat)
            open = count;
    }
    if (open < count) {
        bars[open].startRepeat = false;
        lose(QStringLiteral("Bar %1: a start repeat with no end repeat is left out").arg(bars[open].number));
    }
}

void QRVMusicXmlParser::resolveCounts(Part& p)
{
    auto& bars = p.measures;
    const size_t count = bars.size();
    for (size_t i = 0; i < count; ++i) {
        Measure& m = bars[i];
        if (m.countInWords <= 0)
            continue;
        // The repeat the count belongs to: the end repeat at or after the
        // words, within the section they stand in.
        size_t e = i;
        while (e < count && !bars[e].endRepeat && (e == i || !bars[e].startRepeat))
            ++e;
        if (e >= count || !bars[e].endRepeat || m.countInWords < 2) {
            lose(QStringLiteral("Bar %1: the count \"%2\" belongs to no repeat and is left out")
                     .arg(m.number, m.countWords));
            continue;
        }
        Measure& end = bars[e];
        if (end.timesWritten && end.times != m.countInWords) {
            lose(QStringLiteral("Bar %1: the count \"%2\" differs from the repeat's %3 times; the repeat's count is kept")
                     .arg(m.number, m.countWords)
                     .arg(end.times));
        } else {
            end.times = std::min(m.countInWords, 9);
            end.timesWritten = true;
            if (m.countInWords > 9)
                lose(QStringLiteral("Bar %1: a repeat played %2 times is kept as played 9 times")
                         .arg(end.number)
                         .arg(m.countInWords));
        }
        // "3 times then D.C.": the jump follows the last pass.
        if (e != i && m.jumps())
            end.swapJumps(m);
    }
}

void QRVMusicXmlParser::resolveCodaSigns(Part& p)
{
    // A D.S. or D.C. on the left barline of the coda's first bar is the jump
    // at the end of the bar before: the coda is where the second time ends.
    for (size_t i = 1; i < p.measures.size(); ++i) {
        Measure& m = p.measures[i];
        Measure& before = p.measures[i - 1];
        if (!m.jumpAtStart || !(m.coda || m.codaSign) || before.jumps())
            continue;
        before.swapJumps(m);
        m.jumpAtStart = false;
    }

    // Coda marks with no To Coda anywhere (bare signs, or a second writer's
    // "sound coda" on both signs): the first marks the jump and the last the
    // coda.
    const bool anyToCoda = std::any_of(p.measures.begin(), p.measures.end(), [](const Measure& m) { return m.toCoda; });
    std::vector<Measure*> marks;
    for (Measure& m : p.measures)
        if (!m.toCoda && (m.coda || m.codaSign))
            marks.push_back(&m);
    if (!anyToCoda && marks.size() >= 2) {
        marks.front()->toCoda = true;
        marks.front()->coda = marks.front()->codaSign = false;
        for (size_t k = 1; k + 1 < marks.size(); ++k) {
            marks[k]->coda = marks[k]->codaSign = false;
            p.lossLines << QStringLiteral("Bar %1: a further coda sign is left out").arg(marks[k]->number);
        }
        marks.back()->coda = true;
    } else {
        for (Measure* m : marks)
            m->coda = true;
    }

    // A D.S. with no segno in the score goes back to the first bar, as the
    // chart plays it.
    const bool anySegno = std::any_of(p.measures.begin(), p.measures.end(), [](const Measure& m) { return m.segno; });
    const auto ds = std::find_if(p.measures.begin(), p.measures.end(),
                                 [](const Measure& m) { return m.dsCoda || m.dsFine || m.dsPlain; });
    if (!anySegno && ds != p.measures.end()) {
        p.lossLines << QStringLiteral("Bar %1: the D.S. has no segno to go back to; it goes back to the first bar")
                           .arg(ds->number);
    }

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

    // A jump al Coda needs a To Coda before it and a coda after it.
    const auto jump = std::find_if(p.measures.begin(), p.measures.end(), [](const Measure& m) { return m.dsCoda; });
    if (jump == p.measures.end())
        return;
    const size_t j = size_t(jump - p.measures.begin());
    auto before = [&](auto test) {
        for (size_t i = 0; i < j; ++i)
            if (test(p.measures[i]))
                return true;
        return false;
    };
    if (!before([](const Measure& m) { return m.toCoda; }) && !jump->toCoda) {
        // A lone coda sign before the jump is where the jump to the coda is
        // taken; the coda then starts after the jump's bar.
        for (size_t i = j; i-- > 0;) {
            Measure& m = p.measures[i];
            if (!m.coda)
                continue;
            m.coda = false;
            m.toCoda = true;
            p.lossLines << QStringLiteral("Bar %1: the coda sign before the D.S. or D.C. at bar %2 is read as To Coda")
                               .arg(m.number, jump->number);
            break;
        }
    }
    bool codaAfter = false;
    for (size_t i = j + 1; i < p.measures.size(); ++i)
        codaAfter = codaAfter || p.measures[i].coda;
    for (size_t i = 0; i <= j; ++i)
        if (p.measures[i].coda) {
            p.measures[i].coda = false;
            p.lossLines << QStringLiteral("Bar %1: a coda sign before the D.S. or D.C. at bar %2 is left out")
                               .arg(p.measures[i].number, jump->number);
        }
    if (!codaAfter && j + 1 < p.measures.size()) {
        p.measures[j + 1].coda = true;
        p.lossLines << QStringLiteral("Bar %1: the coda is taken to start after the D.S. or D.C. at bar %2")
                           .arg(p.measures[j + 1].number, jump->number);
        codaAfter = true;
    }
    if (!before([](const Measure& m) { return m.toCoda; }) && !jump->toCoda && codaAfter) {
        // No To Coda: the second time the coda follows the jump's bar.
        jump->toCoda = true;
        p.lossLines << QStringLiteral("Bar %1: the D.S. or D.C. al Coda has no To Coda; the second time round the "
                                      "coda follows this bar")
                           .arg(jump->number);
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
        auto slotAt = [&](double quarters) {
            const double at = quarters + shift;
            const int slot = int(std::floor((spread ? at / m.length * slotCount : at) + kEpsilon));
            return std::clamp(slot, 0, slotCount - 1);
        };
        // Harmonies at one time position stand side by side over the note or
        // rest they sit on: they share its beats equally, in file order.
        std::vector<Harmony> harmonies = m.harmonies;
        std::stable_sort(harmonies.begin(), harmonies.end(),
                         [](const Harmony& a, const Harmony& b) { return a.position < b.position - kEpsilon; });
        for (size_t g = 0; g < harmonies.size();) {
            size_t end = g + 1;
            while (end < harmonies.size() && std::abs(harmonies[end].position - harmonies[g].position) < kEpsilon)
                ++end;
            QStringList group;
            for (size_t k = g; k < end; ++k)
                if (group.isEmpty() || group.back() != harmonies[k].symbol)
                    group << harmonies[k].symbol;
            const double at = harmonies[g].position;
            double until = end < harmonies.size() ? harmonies[end].position : std::max(m.length, m.contentEnd);
            if (harmonies[g].noteLength > kEpsilon)
                until = std::min(until, at + harmonies[g].noteLength);
            const int firstSlot = slotAt(at);
            const int spanSlots = std::max(1, slotAt(std::max(at, until - kEpsilon * 10)) + 1 - firstSlot);
            for (qsizetype k = 0; k < group.size(); ++k) {
                const int slot = std::min(slotCount - 1, firstSlot + int(k * spanSlots / group.size()));
                if (cells[slot] != QLatin1String("-")) {
                    lose(QStringLiteral("Bar %1: two chords in one slot: %2 is kept, %3 left out")
                             .arg(m.number, cells[slot], group[k]));
                    continue;
                }
                cells[slot] = group[k];
            }
            g = end;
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

QString QRVMusicXmlParser::unplayableBar(const Part& part)
{
    // The chart's bars are the file's from its first chord on, with the
    // marks the chart writes for them: the form is built from the marks
    // alone, without reading the chart's chords again.
    size_t first = 0;
    while (first < part.measures.size() && part.measures[first].harmonies.empty())
        ++first;
    const auto form = std::make_shared<QRVForm>();
    for (size_t i = first; i < part.measures.size(); ++i) {
        const Measure& m = part.measures[i];
        auto bar = std::make_shared<QRVFormElement>(m.segno, m.startRepeat, m.endRepeat ? m.times - 1 : 0,
                                                    m.firstEnding, m.dsCoda, m.toCoda, m.coda, m.doubleBar, false);
        bar->hasDSalFineRight = m.dsFine;
        bar->hasFineRight = m.fine;
        form->list.push_back(bar);
    }
    if (form->list.empty())
        return QString();
    form->list.back()->hasFinalBarlineRight = true;
    form->resetRepeatState(false);
    form->unroll(true, 1);
    auto name = [&](qint64 index) {
        const size_t at = first + size_t(std::max<qint64>(0, index));
        return at < part.measures.size() ? part.measures[at].number : QString::number(index + 1);
    };
    const auto& order = form->barIndexArray;
    if (form->formHasAnError) {
        // The bar the loop jumps back from, last seen.
        for (size_t k = order.size(); k-- > 1;)
            if (order[k] <= order[k - 1])
                return QStringLiteral("Bar %1: the jumps loop and cannot be played").arg(name(order[k - 1]));
        return QStringLiteral("Bar %1: the jumps cannot be played").arg(name(order.empty() ? 0 : order.back()));
    }
    std::vector<bool> played(form->list.size(), false);
    for (const qint64 bar : order)
        if (bar >= 0 && bar < qint64(played.size()))
            played[size_t(bar)] = true;
    for (size_t b = 0; b < played.size(); ++b)
        if (!played[b])
            return QStringLiteral("Bar %1 is never reached by the jumps").arg(name(qint64(b)));
    return QString();
}
