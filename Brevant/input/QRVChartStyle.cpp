#include "Brevant/input/QRVChartStyle.h"

#include "Chordwell/pitch/QRVMusicMaster.h"

#include <QStringList>

#include <algorithm>

namespace {

// The map numbers of each family: the jazz standard and blues maps, the
// baroque, late classical and romantic maps, the pop rock, gospel and
// contemporary maps.
const std::vector<qint64> jazzMaps{1, 2};
const std::vector<qint64> classicalMaps{3, 4, 5};
const std::vector<qint64> popMaps{6, 7, 8};

bool isJazzColour(const QString& type, const QString& tensions)
{
    if (!tensions.isEmpty())
        return true;
    if (type == QLatin1String("7"))
        return false;
    static const QStringList colours{QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("11"),
                                     QStringLiteral("13"), QStringLiteral("6"), QStringLiteral("alt"),
                                     QStringLiteral("o"), QStringLiteral("ø")};
    // "7sus4" is a pop and gospel colour as much as a jazz one.
    if (type.startsWith(QLatin1String("7sus")) || type == QLatin1String("o") || type == QLatin1String("dim"))
        return false;
    return std::any_of(colours.begin(), colours.end(), [&](const QString& c) { return type.contains(c); });
}

bool isMajorOrDominant(const QString& type)
{
    return type.isEmpty() || type == QLatin1String("7") || type == QLatin1String("maj") ||
        type == QLatin1String("M");
}

} // namespace

QRVChartStyle::QRVChartStyle(const std::vector<std::shared_ptr<QRVTextNote>>& tokens)
{
    std::vector<QString> barTexts;
    qint64 lastBar = -1;
    qint64 firstBar = -1;
    int previousRoot = -1;
    bool previousLeads = false;
    QString previousText;
    // The roots of the chords as they change, and whether each is major or
    // a dominant seventh.
    std::vector<std::pair<int, bool>> steps;
    for (const auto& token : tokens) {
        if (!token || !token->isChordToken())
            continue;
        QRVTextNote note(*token);
        const QString type = note.chordTypeWithoutTensions();
        const QString tensions = note.tensionsString();
        const QString rootName = note.rootString();
        const int root = QRVTextNote::isNoteName(rootName)
            ? QRVMusicMaster::sharedMusicMaster()->letterWithSAccToNoteMod12(
                  rootName.left(1).toUpper() + rootName.mid(1), false)
            : -1;
        ++chords;
        jazzColours += isJazzColour(type, tensions) ? 1 : 0;
        colourTriads += type.contains(QLatin1String("sus")) || type.contains(QLatin1String("add")) ? 1 : 0;
        dominants += type == QLatin1String("7") && tensions.isEmpty() ? 1 : 0;
        const int bass = note.bassMidiMod12();
        inversions += bass >= 0 && bass != root ? 1 : 0;
        if (firstBar < 0)
            firstBar = token->indexOfMyBar;
        if (token->indexOfMyBar != lastBar || barTexts.empty()) {
            barTexts.emplace_back();
            lastBar = token->indexOfMyBar;
        }
        barTexts.back() += token->originalString + QLatin1Char(' ');
        if (!previousText.isEmpty() && previousText != token->originalString) {
            ++changes;
            const bool downAFifth = root >= 0 && previousRoot >= 0 && (previousRoot - root + 12) % 12 == 7;
            fifthCadences += previousLeads && downAFifth ? 1 : 0;
            fifthSteps += downAFifth ? 1 : 0;
        }
        if (previousText != token->originalString)
            steps.emplace_back(root, isMajorOrDominant(type));
        previousText = token->originalString;
        previousRoot = root;
        previousLeads = isMajorOrDominant(type);
    }
    bars = qint64(barTexts.size());
    for (size_t b = 0; b < barTexts.size(); ++b)
        if ((b >= 2 && barTexts[b] == barTexts[b - 2]) || (b >= 4 && barTexts[b] == barTexts[b - 4]))
            ++loopedBars;
    auto blockRepeats = [&](size_t b, size_t length) {
        if (b + 1 < 2 * length)
            return false;
        for (size_t i = 0; i < length; ++i)
            if (barTexts[b - i] != barTexts[b - i - length])
                return false;
        return true;
    };
    for (size_t b = 0; b < barTexts.size(); ++b)
        repeatedBlocks += blockRepeats(b, 2) || blockRepeats(b, 4) ? 1 : 0;
    const auto downAFifth = [](int from, int to) { return from >= 0 && to >= 0 && (from - to + 12) % 12 == 7; };
    for (size_t i = 2; i < steps.size() && !cadenceChain; ++i)
        cadenceChain = steps[i].first == steps.back().first && steps[i - 1].second &&
            downAFifth(steps[i - 2].first, steps[i - 1].first) && downAFifth(steps[i - 1].first, steps[i].first);
    // Every bar from the first chord to the last, those that hold a chord
    // over too: how often the cadences come.
    barSpan = firstBar >= 0 ? lastBar - firstBar + 1 : 0;
    for (size_t i = 1; i < steps.size(); ++i)
        authenticCadences += steps[i].first == steps.back().first && steps[i - 1].second &&
                downAFifth(steps[i - 1].first, steps[i].first)
            ? 1
            : 0;
    // Jazz: a third of the chords in its colours, or a chart of dominant
    // sevenths (a blues) with some of them.
    if (chords > 0 && (jazzColours * 10 >= chords * 3 || (dominants * 2 >= chords && jazzColours * 10 >= chords)))
        family = Family::jazz;
    else if (dominants * 2 >= chords && chords > 0)
        family = Family::jazz; // a blues of dominant sevenths alone
    // A hymn: inversions in a tenth of its chords, or harmony that changes
    // more than once a bar and moves by cadences of a fifth, not in loops;
    // or a four-part hymn progression of triads that changes at least once a
    // bar, a third of its steps down a fifth (vi-ii-V-I, V-I), its bars
    // seldom repeating the bar two or four before.
    // Or a hymn as hymnals print it for guitar, a chord a bar: the harmony
    // changes every bar, a third of its steps down a fifth, no two or four
    // bars said again straight after themselves as a pop loop is, no sus or
    // add colours, and a cadence of fifths (V/V-V-I, ii-V-I) onto the chord
    // it closes on.
    // Or a hymn whose phrases close on V-I in its home key, one such
    // cadence every three bars or more often (a chord a bar going between
    // tonic and dominant, as many hymns in three do), with few blocks said
    // again: a pop loop that closes on V-I says its block again every time,
    // and a folk song holds its chords for bars and closes on V-I once a
    // phrase.
    else if (inversions * 10 >= chords ||
             (changes * 10 >= bars * 13 && fifthCadences * 5 >= changes && loopedBars * 2 < bars) ||
             (changes >= bars && fifthSteps * 10 >= changes * 3 && loopedBars * 3 < bars) ||
             (changes + 1 >= bars && fifthSteps * 10 >= changes * 3 && repeatedBlocks == 0 && colourTriads == 0 &&
              cadenceChain) ||
             (closesOnVIOften() && repeatedBlocks * 4 < bars &&
              colourTriads == 0))
        family = Family::classical;
    else
        family = Family::pop;
}

bool QRVChartStyle::closesOnVIOften() const
{
    return authenticCadences >= 3 && authenticCadences * 3 >= barSpan;
}

std::vector<qint64> QRVChartStyle::maps() const
{
    switch (family) {
    case Family::jazz:
        return jazzMaps;
    case Family::classical:
        return classicalMaps;
    case Family::pop:
        break;
    }
    return popMaps;
}

bool QRVChartStyle::holds(qint64 mapNumber) const
{
    const auto m = maps();
    return std::find(m.begin(), m.end(), mapNumber) != m.end();
}

QString QRVChartStyle::reason() const
{
    switch (family) {
    case Family::jazz:
        if (jazzColours * 10 < chords * 3)
            return QStringLiteral("%1 of its %2 chords are dominant sevenths, as in a blues").arg(dominants).arg(chords);
        return QStringLiteral("%1 of its %2 chords are jazz sevenths, sixths or chords with tensions")
            .arg(jazzColours)
            .arg(chords);
    case Family::classical:
        if (inversions * 10 < chords && closesOnVIOften())
            return QStringLiteral("its phrases close on V-I in its key every few bars, as a hymn or chorale does");
        return QStringLiteral("its triads move by inversions and cadences of a fifth, as a hymn or chorale does");
    case Family::pop:
        break;
    }
    return QStringLiteral("its triads go round in loops and modal steps, as in pop and rock");
}
