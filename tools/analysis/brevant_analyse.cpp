// The command-line analyser: finds the key and the function of every chord of
// typed chord charts, or measures the analysis on a song table.
//     brevant_analyse [--map N|auto] [--allow-im7] [--verbose] CHART...
//     brevant_analyse [--map N|auto] [--allow-im7] [--verbose] --charts FILE
//     brevant_analyse [--allow-im7] [--verbose] [--songs] --book FILE
#include "AnalysisBookEvaluator.h"
#include "AnalysisBookReader.h"
#include "AnalysisChartText.h"
#include "AnalysisCorpus.h"
#include "AnalysisRepertoire.h"

#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVMapSuggestion.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Platform/foundation/Console.h"
#include "TableText.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

int usage(const QString& message)
{
    err << "brevant_analyse: " << message << "\n"
        << "usage: brevant_analyse [--map N|auto] [--allow-im7] [--verbose] CHART...\n"
        << "       brevant_analyse [--map N|auto] [--allow-im7] [--verbose] --charts FILE\n"
        << "       brevant_analyse [--allow-im7] [--verbose] [--songs] --book FILE\n"
        << "A chart: chords separated by blanks, bars by \"|\", e.g. \"Dm7 G7 | Cmaj7\".\n";
    return 2;
}

// The map number that stands for "the map the chart suits best".
constexpr qint64 suggestedMap = -1;

int analyseCharts(const QStringList& charts, qint64 mapNumber, bool allowim7, bool verbose)
{
    QString error;
    // A chart that cannot be read is reported and left out; the batch goes
    // on, and the status tells that one was left out.
    std::vector<std::vector<AnalysisChartText::ChartChord>> read(size_t(charts.size()));
    std::vector<bool> readable(size_t(charts.size()), true);
    bool anyUnreadable = false;
    for (int n = 0; n < charts.size(); ++n)
        if (!AnalysisChartText::read(charts[n], &read[size_t(n)], &error)) {
            err << "brevant_analyse: chart " << n + 1 << ": " << error << "\n";
            readable[size_t(n)] = false;
            anyUnreadable = true;
        }
    err.flush();
    // Every style map, read once: a chart's map is chosen among them.
    std::vector<std::shared_ptr<const QRVAnalysisStyleMap>> maps(11);
    for (qint64 n = 1; n <= 10; ++n)
        if (mapNumber == suggestedMap || mapNumber == n)
            maps[size_t(n)] = QRVAnalysisStyleMap::loadStyleMap(n, &error);
    if (mapNumber != suggestedMap && !maps[size_t(mapNumber)])
        return usage(error);
    const QRVTextHarmonyMaster& dictionary = QRVTextHarmonyMaster::sharedTextHarmonyMaster();
    const QStringList keyNames = QRVAutoAnalysisMaster::keyNames();
    QRVAnalysisRunner runner;
    for (size_t n = 0; n < read.size(); ++n) {
        if (!readable[n])
            continue;
        // The tokens know their bars, as the chart input's do: the map
        // proposal reads how often the harmony changes in a bar.
        std::vector<std::shared_ptr<QRVTextNote>> tokens;
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        qint64 bar = 0;
        for (const QString& barText : charts[n].split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const qsizetype before = qsizetype(tokens.size());
            const qsizetype chords = barText.split(blanks, Qt::SkipEmptyParts).size();
            for (qsizetype c = 0; c < chords && tokens.size() < read[n].size(); ++c) {
                auto token = std::make_shared<QRVTextNote>(read[n][tokens.size()].text);
                token->indexOfMyBar = bar;
                tokens.push_back(std::move(token));
            }
            bar += qsizetype(tokens.size()) > before ? 1 : 0;
        }
        qint64 number = mapNumber;
        if (number == suggestedMap) {
            QRVMapSuggestion suggestion(tokens, 1, allowim7, dictionary);
            suggestion.maps.assign(maps.begin() + 1, maps.end());
            suggestion.run();
            number = suggestion.suggestedMap();
            out << n + 1 << "\tmap\t" << number << '\n';
            if (verbose)
                for (const auto& trial : suggestion.trials)
                    err << "map " << trial.mapNumber << (trial.answered ? "" : " no analysis") << " cost "
                        << QString::number(trial.cost, 'f', 4) << " nearest types " << trial.substituted << "\n";
        }
        QRVAnalysisRunner::Request request;
        request.mapNumber = number;
        request.allowim7 = allowim7;
        request.styleMap = maps[size_t(number)];
        request.logs = verbose;
        request.readings =
            std::make_shared<QRVChartReadingSource>(tokens, request.styleMap, number, allowim7, dictionary);
        const auto result = runner.analyse(request);
        if (result.size() != read[n].size()) {
            out << n + 1 << "\tNO SOLUTIONS FOUND\n";
            continue;
        }
        for (size_t i = 0; i < result.size(); ++i) {
            const fNodeCandidate& fn = *result[i].fn;
            out << n + 1 << '\t' << i << '\t' << read[n][i].text << '\t' << fn.keyMm << '\t' << keyNames[int(fn.keyMm)]
                << '\t' << fn.originalID << '\t' << request.styleMap->label(fn.originalID) << '\t'
                << (result[i].fnPivot ? result[i].fnPivot->keyMm : -1) << '\n';
        }
    }
    out.flush();
    return anyUnreadable ? 2 : 0;
}

// A set of lead-sheet charts with the keys musicians name: the figures of
// each group, then of all charts.
int analyseRepertoire(const QString& path, const QString& text, bool songLines)
{
    QString error;
    std::vector<AnalysisRepertoire::Chart> charts;
    if (!AnalysisRepertoire::read(text, &charts, &error))
        return usage(path + QStringLiteral(": ") + error);
    QStringList lines;
    const auto figures = AnalysisRepertoire::evaluate(charts, songLines ? &lines : nullptr);
    for (const QString& line : lines)
        out << line << "\n";
    auto percent = [](double p) { return QString::number(p, 'f', 1) + QLatin1Char('%'); };
    for (const auto& [group, f] : figures)
        out << (group.isEmpty() ? QStringLiteral("all") : group) << " charts " << f.charts << " chords " << f.chords
            << " keys " << percent(f.keyPercent()) << " naive keys " << percent(f.naivePercent()) << " unanalysed "
            << f.unanalysed << " ms " << QString::number(f.milliseconds, 'f', 0) << "\n";
    return 0;
}

int analyseBook(const QString& path, bool allowim7, bool verbose, bool songLines)
{
    bool ok = false;
    const QString text = TableText::readFile(path, &ok);
    if (!ok)
        return usage(QStringLiteral("cannot read %1").arg(path));
    if (AnalysisRepertoire::isRepertoire(text))
        return analyseRepertoire(path, text, songLines);
    QString error;
    // The numerals of the table are those of the program's map.
    const auto map = QRVAnalysisStyleMap::loadStyleMap(0, &error);
    if (!map)
        return usage(error);
    std::vector<AnalysisCorpus::Function> functions;
    for (const auto& f : map->functions)
        functions.push_back({f.originalID, f.f, f.f2 == QLatin1String("-") ? QString() : f.f2});
    std::vector<AnalysisCorpus::Song> songs;
    // A song book (XML) or a song table in the format of the preloaded book's.
    const bool isBook = text.trimmed().startsWith(QLatin1Char('<'));
    if (!(isBook ? AnalysisBookReader::read(text, &songs, &error)
                 : AnalysisCorpus::read(text, functions, &songs, &error)))
        return usage(path + QStringLiteral(": ") + error);
    AnalysisBookEvaluator evaluator;
    evaluator.allowim7 = allowim7;
    evaluator.logs = verbose;
    evaluator.songLines = songLines;
    const auto f = evaluator.evaluate(songs);
    for (const QString& line : evaluator.songReport)
        out << line << "\n";
    // The analysis's figures, then the naive finder's on the same charts
    // (one key per chart: the key whose diatonic chords count most).
    auto percent = [](double p) { return QString::number(p, 'f', 1) + QLatin1Char('%'); };
    out << "songs " << f.songs << " chords " << f.chords << " keys " << percent(f.keyPercent()) << " functions "
        << percent(f.functionPercent()) << " minor keys " << percent(f.minorKeyPercent()) << " naive keys "
        << percent(f.naiveKeyPercent()) << " naive minor keys " << percent(f.naiveMinorKeyPercent()) << " ms "
        << QString::number(f.milliseconds, 'f', 0) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The analysis reads no stored settings: a storage root of its own.
    QTemporaryDir storage;
    qputenv("BREVANT_HOME", storage.path().toUtf8());
    // It draws nothing: the framework's bundle without its fonts.
    ChordwellRegistration::registerBundle();
    BrevantRegistration::registerWithPlatform();

    QStringList args = QCoreApplication::arguments().mid(1);
    qint64 mapNumber = 1;
    bool allowim7 = false, verbose = false, songLines = false;
    QString chartsFile, bookFile;
    QStringList charts;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--map") || a == QLatin1String("--charts") || a == QLatin1String("--book")) {
            if (i + 1 >= args.size())
                return usage(a + QStringLiteral(" needs a value"));
            const QString value = args[++i];
            if (a == QLatin1String("--map")) {
                bool ok = false;
                mapNumber = value == QLatin1String("auto") ? suggestedMap : value.toLongLong(&ok);
                if (mapNumber != suggestedMap && (!ok || mapNumber < 1 || mapNumber > 10))
                    return usage(QStringLiteral("--map takes a map number from 1 to 10, or auto"));
            } else if (a == QLatin1String("--charts")) {
                chartsFile = value;
            } else {
                bookFile = value;
            }
        } else if (a == QLatin1String("--allow-im7")) {
            allowim7 = true;
        } else if (a == QLatin1String("--verbose")) {
            verbose = true;
        } else if (a == QLatin1String("--songs")) {
            songLines = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option ") + a);
        } else {
            charts << a;
        }
    }
    // --verbose prints every console line, informational ones included;
    // otherwise the analysis is silent.
    if (verbose)
        plat::Console::setSink([](const QString& line) { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); });
    else
        plat::Console::setSink([](const QString&) {});
    if (!bookFile.isEmpty())
        return charts.isEmpty() && chartsFile.isEmpty() ? analyseBook(bookFile, allowim7, verbose, songLines)
                                                        : usage(QStringLiteral("--book takes no charts"));
    if (!chartsFile.isEmpty()) {
        bool ok = false;
        const QString text = TableText::readFile(chartsFile, &ok);
        if (!ok)
            return usage(QStringLiteral("cannot read %1").arg(chartsFile));
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                charts << line;
    }
    if (charts.isEmpty())
        return usage(QStringLiteral("no chart given"));
    return analyseCharts(charts, mapNumber, allowim7, verbose);
}
