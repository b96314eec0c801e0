/*
 * Turns the analysed song corpus into the XML count tables the analysis reads. write tallies each
 * counted song into the StyleCounts of its style, with every table split into major and minor by
 * key number, plus one pivot table over all styles. fileText renders a table as its total followed
 * by one code,count entry per code, in ascending code order. writeAll loads the function table and
 * the corpus from the tables folder and writes each table as its own .xml file.
 */
#include "AnalysisStatisticsWriter.h"

#include "Brevant/analysis/QRVSimplifyStatistics.h"
#include "Chordwell/core/XMLString.h"
#include "Platform/foundation/FileManager.h"
#include "TableText.h"

#include <QDir>

namespace AnalysisStatisticsWriter {

namespace {

using Counts = std::map<qint64, qint64>;

struct StyleCounts {
    // Each pair of tables is indexed by mode, with 0 for keys 0 to 11 and 1 for minor keys 12 to
    // 23.
    Counts all[2], last[2], first[2], next[2];
};

QString fileText(const Counts& counts)
{
    qint64 total = 0;
    for (const auto& [code, count] : counts)
        total += count;
    XMLString xml;
    xml.openTag(QStringLiteral("stats"));
    xml.addCompleteTag(QStringLiteral("allCount"), QString::number(total));
    for (const auto& [code, count] : counts)
        xml.addCompleteTag(QStringLiteral("fid"), QStringLiteral("%1,%2").arg(code).arg(count));
    xml.closeTag(QStringLiteral("stats"));
    return xml.xmlString;
}

} // namespace

std::map<QString, QString> write(const std::vector<AnalysisCorpus::Song>& songs)
{
    // The three styles are seeded so that each of them writes its eight files even when no song
    // falls in it: 3 times 8 plus the pivot table makes 25.
    std::map<QString, StyleCounts> styles{{QStringLiteral("jazz"), {}},
                                          {QStringLiteral("blues"), {}},
                                          {QStringLiteral("rest"), {}}};
    Counts pivots;
    for (const AnalysisCorpus::Song& song : songs) {
        if (song.heldOut || song.chords.empty())
            continue;
        StyleCounts& s = styles[AnalysisCorpus::styleOf(song.mapNumber)];
        auto mode = [](qint64 key) { return key >= 12 ? 1 : 0; };
        const auto& chords = song.chords;
        for (const auto& c : chords) {
            // A pivot chord counts twice in all, once under each reading's key, and pivots counts
            // both of its ids whatever the mode.
            ++s.all[mode(c.key)][c.id];
            if (c.pivotID >= 0) {
                ++s.all[mode(c.pivotKey)][c.pivotID];
                ++pivots[c.id];
                ++pivots[c.pivotID];
            }
        }
        // The first chord counts with its plain reading, but the last chord counts with its pivot
        // reading when it has one.
        ++s.first[mode(chords.front().key)][chords.front().id];
        const auto& end = chords.back();
        if (end.pivotID >= 0)
            ++s.last[mode(end.pivotKey)][end.pivotID];
        else
            ++s.last[mode(end.key)][end.id];
        for (size_t i = 0; i + 1 < chords.size(); ++i) {
            const auto& a = chords[i];
            const auto& b = chords[i + 1];
            // A succession starts from a's pivot reading if it has one and counts only when b is
            // in that same key with another id. The pair is packed as from*1000+b.id, so 12 then 7
            // gives 12007; ids must stay below 1000 for the codes to stay distinct.
            const qint64 from = a.pivotID >= 0 ? a.pivotID : a.id;
            const qint64 key = a.pivotID >= 0 ? a.pivotKey : a.key;
            // A chord said again is no succession.
            if (key == b.key && from != b.id)
                ++s.next[mode(key)][from * 1000 + b.id];
        }
    }
    std::map<QString, QString> files;
    for (const auto& [style, s] : styles) {
        const QStringList names = QRVSimplifyStatistics::namesForMap(style == QLatin1String("jazz")        ? 1
                                                                         : style == QLatin1String("blues") ? 2
                                                                                                           : 3);
        // This order has to match the order of the names from namesForMap, which must hold at
        // least eight.
        const Counts* tables[8] = {&s.all[0],  &s.all[1],  &s.last[0],  &s.last[1],
                                   &s.next[0], &s.next[1], &s.first[0], &s.first[1]};
        for (int i = 0; i < 8; ++i)
            files[names[i]] = fileText(*tables[i]);
    }
    files[QStringLiteral("allTopPivotsFIDS")] = fileText(pivots);
    return files;
}

bool writeAll(const QString& tablesFolder, const QString& outputFolder, QString* error)
{
    bool ok = false;
    const QString functionsText =
        TableText::readFile(QDir(tablesFolder).filePath(QStringLiteral("../map/functions.tsv")), &ok);
    if (!ok) {
        *error = QStringLiteral("cannot read the map's functions.tsv");
        return false;
    }
    const auto functions = AnalysisCorpus::readFunctions(functionsText, error);
    if (functions.empty())
        return false;
    const QString corpus = TableText::readFile(QDir(tablesFolder).filePath(QStringLiteral("progressions.txt")), &ok);
    if (!ok) {
        *error = QStringLiteral("cannot read progressions.txt");
        return false;
    }
    std::vector<AnalysisCorpus::Song> songs;
    if (!AnalysisCorpus::read(corpus, functions, &songs, error))
        return false;
    QDir().mkpath(outputFolder);
    // The files are written in name order, and the first failure stops the loop, leaving the
    // earlier files in place.
    for (const auto& [name, text] : write(songs)) {
        if (!plat::FileManager::writeText(QDir(outputFolder).filePath(name + QStringLiteral(".xml")), text)) {
            *error = QStringLiteral("cannot write ") + name;
            return false;
        }
    }
    return true;
}

} // namespace AnalysisStatisticsWriter
