/*
 * Reads a tab-and-bar text of lead-sheet charts into Chart records and scores the key analysis
 * against them. read walks the lines once: a chart line opens a Chart, and each following bar line
 * appends its chords together with the key list in force and a bar index. evaluate runs the
 * analysis runner and the naive key finder on each chart, checks both against every chord's
 * accepted keys, and sums the counts per group and under the empty group name for all charts.
 */
#include "AnalysisRepertoire.h"

#include "AnalysisBookNaiveKeys.h"

#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVChartStyle.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>

namespace AnalysisRepertoire {

namespace {

constexpr qint64 minorSeventh = 69; // the catalogue's structure of the m7 chord

// "{Bb,Gm}" as its keys; empty with a fault.
std::vector<qint64> keysOf(const QString& mark)
{
    // The caller passes the mark with both braces, which mid strips. Every comma-separated name
    // goes through keyOf, and a single unreadable name empties the whole list so that the caller
    // reports the bar.
    std::vector<qint64> keys;
    for (const QString& name : mark.mid(1, mark.size() - 2).split(QLatin1Char(','))) {
        const qint64 key = keyOf(name.trimmed());
        if (key < 0)
            return {};
        keys.push_back(key);
    }
    return keys;
}

} // namespace

qint64 keyOf(const QString& name)
{
    // A trailing m marks minor and is cut off before the root is looked up, so "F#m" reads the
    // root "F#" and adds 12. Any root that pitchClassOf rejects gives -1 in either mode.
    const bool minor = name.endsWith(QLatin1Char('m'));
    const int root = AnalysisChartText::pitchClassOf(minor ? name.chopped(1) : name);
    return root < 0 ? -1 : root + (minor ? 12 : 0);
}

bool isRepertoire(const QString& text)
{
    static const QRegularExpression chartLine(QStringLiteral("(^|\\n)chart\\t"));
    return chartLine.match(text).hasMatch();
}

bool read(const QString& text, std::vector<Chart>* charts, QString* error)
{
    // chart points at the last Chart pushed, and keys holds the key list in force; both carry over
    // from line to line. charts is appended to, never cleared, so a failed read leaves the charts
    // read so far in it.
    Chart* chart = nullptr;
    std::vector<qint64> keys;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("chart\t"))) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            bool ok = false;
            Chart c;
            // A line without exactly five tab cells leaves ok false, which also stops the check
            // below before keys.front() is read.
            if (cells.size() == 5) {
                c.group = cells[1].trimmed();
                c.title = cells[2].trimmed();
                c.mapNumber = cells[3].toLongLong(&ok);
                keys = {keyOf(cells[4].trimmed())};
            }
            if (!ok || c.mapNumber < 1 || c.mapNumber > 10 || c.group.isEmpty() || keys.front() < 0) {
                *error = where + QStringLiteral("a chart line needs a group, a title, a map from 1 to 10 and a key");
                return false;
            }
            c.minor = keys.front() >= 12;
            charts->push_back(c);
            // The pointer is taken after push_back, so a reallocation cannot leave it dangling;
            // charts grows again only at the next chart line.
            chart = &charts->back();
            continue;
        }
        if (!chart || !line.startsWith(QLatin1Char('|'))) {
            *error = where + QStringLiteral("bars belong under a chart line");
            return false;
        }
        for (const QString& bar : line.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            QString chords = bar.trimmed();
            if (chords.isEmpty())
                continue;
            // A "{...}" mark replaces the key list for this bar and every later bar of the chart.
            // A missing closing brace, or one at index 0, counts as unreadable.
            if (chords.startsWith(QLatin1Char('{'))) {
                const qsizetype close = chords.indexOf(QLatin1Char('}'));
                keys = close > 0 ? keysOf(chords.left(close + 1)) : std::vector<qint64>{};
                if (keys.empty()) {
                    *error = where + QStringLiteral("cannot read the key of the bar ") + chords.left(40);
                    return false;
                }
                chords = chords.mid(close + 1).trimmed();
            }
            std::vector<AnalysisChartText::ChartChord> read;
            QString fault;
            if (!AnalysisChartText::read(chords, &read, &fault)) {
                *error = where + fault;
                return false;
            }
            // The bar number follows the previous chord's bar, not the count of bar pieces, so a
            // bar that yields no chord takes no index: "| Cm7 F7 | Bb |" gives bars 0, 0 and 1.
            const qint64 barIndex = chart->bars.empty() ? 0 : chart->bars.back() + 1;
            for (const auto& c : read) {
                chart->chords.push_back(c);
                chart->keys.push_back(keys);
                chart->bars.push_back(barIndex);
            }
        }
    }
    for (const Chart& c : *charts)
        if (c.chords.empty()) {
            *error = QStringLiteral("the chart \"%1\" has no chord").arg(c.title);
            return false;
        }
    if (charts->empty()) {
        *error = QStringLiteral("the text holds no chart");
        return false;
    }
    return true;
}

std::map<QString, Figures> evaluate(const std::vector<Chart>& charts, QStringList* lines)
{
    // One style map is cached per map number. A map that fails to load stays null and is tried
    // again for the next chart with that number.
    std::map<QString, Figures> figures;
    std::map<qint64, std::shared_ptr<const QRVAnalysisStyleMap>> maps;
    const QRVTextHarmonyMaster& dictionary = QRVTextHarmonyMaster::sharedTextHarmonyMaster();
    const QStringList keyNames = QRVAutoAnalysisMaster::keyNames();
    QRVAnalysisRunner runner;
    for (const Chart& chart : charts) {
        QElapsedTimer clock;
        // The clock starts before the map lookup, so the first chart using a map also counts its
        // load time.
        clock.start();
        auto& map = maps[chart.mapNumber];
        if (!map)
            map = QRVAnalysisStyleMap::loadStyleMap(chart.mapNumber);
        std::vector<QRVChartReadingSource::Chord> chords;
        for (const auto& c : chart.chords)
            chords.push_back(c.chord);
        // The naive finder gives one key for the whole chart. A negative value matches no accepted
        // key, because read stores only keys from 0 to 23.
        const qint64 naive =
            AnalysisBookNaiveKeys::keyOf(AnalysisBookNaiveKeys::chordsOf(chords, dictionary));
        QRVAnalysisRunner::Request request;
        request.mapNumber = chart.mapNumber;
        request.styleMap = map;
        request.logs = false;
        // The allow-im7 switch as a user sets it: on for a chart ending on im7.
        request.allowim7 = chords.back().structure == minorSeventh;
        std::vector<fNodeCandidatePivotPair> result;
        // Without a map the result stays empty, so the chart counts as unanalysed and adds no
        // keys, while its naive count still goes in.
        if (map) {
            request.readings =
                QRVChartReadingSource::fromChords(chords, map, chart.mapNumber, request.allowim7, dictionary);
            result = runner.analyse(request);
        }
        auto accepted = [&](size_t i, qint64 key) {
            return std::find(chart.keys[i].begin(), chart.keys[i].end(), key) != chart.keys[i].end();
        };
        Figures one;
        one.charts = 1;
        std::vector<std::shared_ptr<QRVTextNote>> tokens;
        for (size_t i = 0; i < chart.chords.size(); ++i) {
            tokens.push_back(std::make_shared<QRVTextNote>(chart.chords[i].text));
            tokens.back()->indexOfMyBar = chart.bars[i];
        }
        const QRVChartStyle style(tokens);
        using Family = QRVChartStyle::Family;
        // styled is 1 only when the found family matches the group hymn, pop or jazzmod; any other
        // group always gets 0.
        one.styled = (chart.group == QLatin1String("hymn") && style.family == Family::classical) ||
                (chart.group == QLatin1String("pop") && style.family == Family::pop) ||
                (chart.group == QLatin1String("jazzmod") && style.family == Family::jazz)
            ? 1
            : 0;
        one.chords = qint64(chords.size());
        QString misses;
        for (size_t i = 0; i < chords.size(); ++i) {
            one.naiveKeys += accepted(i, naive) ? 1 : 0;
            // Per-chord key counts need exactly one result per chord. A result of any other length
            // counts only toward naiveKeys.
            if (result.size() != chords.size())
                continue;
            const auto& r = result[i];
            // A chord counts as right when either its reading or its pivot reading lies in an
            // accepted key. A miss is written as " index:text>key", with the chord index counted
            // from 0 and the main reading's key.
            const bool right = (r.fn && accepted(i, r.fn->keyMm)) || (r.fnPivot && accepted(i, r.fnPivot->keyMm));
            one.keys += right ? 1 : 0;
            if (!right && r.fn)
                misses += QStringLiteral(" %1:%2>%3").arg(i).arg(chart.chords[i].text, keyNames[int(r.fn->keyMm)]);
        }
        one.unanalysed = result.size() == chords.size() ? 0 : 1;
        one.milliseconds = double(clock.nsecsElapsed()) / 1e6;
        if (lines)
            *lines << QStringLiteral("%1 [%2] chords %3 keys %4 naive %5%6")
                          .arg(chart.title, chart.group)
                          .arg(one.chords)
                          .arg(one.keys)
                          .arg(naive >= 0 ? keyNames[int(naive)] : QStringLiteral("-"))
                          .arg(misses);
        // Each chart's figures go both into its group and into the empty-named entry that totals
        // all charts.
        for (const QString& group : {chart.group, QString()}) {
            Figures& f = figures[group];
            f.charts += one.charts;
            f.chords += one.chords;
            f.keys += one.keys;
            f.naiveKeys += one.naiveKeys;
            f.unanalysed += one.unanalysed;
            f.styled += one.styled;
            f.milliseconds += one.milliseconds;
        }
    }
    return figures;
}

} // namespace AnalysisRepertoire
