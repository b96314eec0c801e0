#pragma once
#include "AnalysisChartText.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// A set of real charts as lead sheets and hymnals write them: chord symbols
// in bars, each bar with the key (or the keys, where musicians name either)
// a musician names for it. Read from a text of "chart" lines:
//     chart <TAB> group <TAB> title <TAB> map number <TAB> key
//     | Cm7 | F7 | {Bb,Gm} Bbmaj7 | ...
// where "{Bb}" at the start of a bar names the key from that bar on. The
// analysis and the naive key finder are measured per group on the keys of
// every chord.
namespace AnalysisRepertoire {

struct Chart {
    QString group;
    QString title;
    qint64 mapNumber = 1;
    bool minor = false; // the chart's home key is minor
    std::vector<AnalysisChartText::ChartChord> chords;
    std::vector<std::vector<qint64>> keys; // per chord, the keys (0-23) it may be in
    std::vector<qint64> bars;              // per chord, its bar from 0
};

// A key name "Bb", "F#m" as 0-11 major, 12-23 minor; -1 for anything else.
qint64 keyOf(const QString& name);

// The charts of a text; false with the line and the reason of the first
// fault.
bool read(const QString& text, std::vector<Chart>* charts, QString* error);

// Whether a text is a set of such charts (it holds a "chart" line).
bool isRepertoire(const QString& text);

struct Figures {
    qint64 charts = 0;
    qint64 chords = 0;
    qint64 keys = 0;      // chords the analysis puts in a key named for them
    qint64 naiveKeys = 0; // chords in the naive finder's one key for the chart
    qint64 unanalysed = 0;
    // Charts whose chords speak the group's style (QRVChartStyle: hymns as
    // hymns or chorales, pop as pop, jazz as jazz; minor charts are of every
    // style), which decides the map proposed for them.
    qint64 styled = 0;
    double milliseconds = 0;
    double keyPercent() const { return chords ? 100.0 * double(keys) / double(chords) : 0; }
    double naivePercent() const { return chords ? 100.0 * double(naiveKeys) / double(chords) : 0; }
    double styledPercent() const { return charts ? 100.0 * double(styled) / double(charts) : 0; }
};

// The figures of every group and of all charts (group ""); with lines, one
// line per chart with the chords whose key was missed ("bar:chord got key").
std::map<QString, Figures> evaluate(const std::vector<Chart>& charts, QStringList* lines = nullptr);

} // namespace AnalysisRepertoire
