// The command-line analyser as a user runs it.
#include "Brevant/input/QRVTextHarmonyMaster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CommandRun {
    int status = -1;
    QString out, err;
};

CommandRun analyse(const QStringList& arguments)
{
    QProcess process;
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("brevant_analyse")), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(AnalyserCommand, PrintsOneLinePerChord)
{
    const CommandRun run = analyse({QStringLiteral("Dm7 G7 | Cmaj7"), QStringLiteral("Bm7b5 E7 | Am6")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("1\t0\tDm7\t0\tC Major\t1\tii\t-1"));
    EXPECT_EQ(lines[2], QStringLiteral("1\t2\tCmaj7\t0\tC Major\t0\tI\t-1"));
    EXPECT_EQ(lines[4], QStringLiteral("2\t1\tE7\t21\tA minor\t8\tV\t-1"));
    // No console lines of the analysis without --verbose.
    EXPECT_FALSE(run.err.contains(QStringLiteral("DONE IMPORTING SIMPLIFY STATS")));
    EXPECT_TRUE(analyse({QStringLiteral("--verbose"), QStringLiteral("Dm7 G7 | Cmaj7")})
                    .err.contains(QStringLiteral("DONE IMPORTING SIMPLIFY STATS")));
}

// The command once refused every spelling but the dictionary's plain types:
// a chart as a fake book writes it ("A7(b9)", "C6/9", "Dm7/G") is read as the
// chart input reads it.
TEST(AnalyserCommand, RegressionTensionsAndSlashBassesAreReadAsTheChartInputReadsThem)
{
    const CommandRun run = analyse({QStringLiteral("Em7 A7(b9) | Dm7/G G7 | C6/9")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("1\t1\tA7(b9)\t0\tC Major\t19\tV/ii\t-1"));
    EXPECT_EQ(lines[4], QStringLiteral("1\t4\tC6/9\t0\tC Major\t0\tI\t-1"));
}

// A charts file in the folder holding the text; its path.
QString chartsFile(const QTemporaryDir& folder, const char* text)
{
    const QString path = QDir(folder.path()).filePath(QStringLiteral("charts.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

TEST(AnalyserCommand, ChartsFileOnTheBluesMap)
{
    QTemporaryDir folder;
    const QString path = chartsFile(folder, "C7 | F7 | C7 | G7\n\nCaug\n");
    const CommandRun run = analyse({QStringLiteral("--map"), QStringLiteral("2"), QStringLiteral("--charts"), path});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("1\t3\tG7\t0\tC Major\t3\tV\t-1")));
    // No function of the blues map is an augmented triad: it is read as the
    // map's augmented seventh.
    EXPECT_TRUE(run.out.contains(QStringLiteral("2\t0\tCaug\t"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("NO SOLUTIONS FOUND"))) << run.out.toStdString();
}

// The charts of triads the jazz map could not read, and every chord type of
// the chart input alone and in a ii-V-I, on every style map.
TEST(AnalyserCommand, RegressionEveryChartOfReadableChordsAnswersOnEveryMap)
{
    const CommandRun triads = analyse({QStringLiteral("Dm7 G7 | C"), QStringLiteral("F | Bb | C7 | F")});
    ASSERT_EQ(triads.status, 0) << triads.err.toStdString();
    EXPECT_TRUE(triads.out.contains(QStringLiteral("1\t2\tC\t0\tC Major\t0\tI\t-1"))) << triads.out.toStdString();
    EXPECT_TRUE(triads.out.contains(QStringLiteral("2\t3\tF\t5\tF Major\t0\tI\t-1"))) << triads.out.toStdString();
    EXPECT_FALSE(triads.out.contains(QStringLiteral("NO SOLUTIONS FOUND")));

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("types.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    qint64 charts = 0;
    for (const QRVChordSymbolCollection& chord : QRVTextHarmonyMaster::sharedTextHarmonyMaster().chords) {
        const QByteArray type = chord.simpleChordString.toUtf8();
        file.write("Eb" + type + "\nDm7 G7 | C" + type + "\nAm7 D" + type + " | Gmaj7\n");
        charts += 3;
    }
    file.close();
    ASSERT_GT(charts, 0);
    for (int map = 1; map <= 10; ++map) {
        const CommandRun run =
            analyse({QStringLiteral("--map"), QString::number(map), QStringLiteral("--charts"), path});
        ASSERT_EQ(run.status, 0) << map << " " << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("NO SOLUTIONS FOUND"))) << "map " << map << "\n"
                                                                             << run.out.toStdString();
        // One line per chord: the last chart's last chord is there.
        EXPECT_TRUE(run.out.contains(QStringLiteral("%1\t2\tGmaj7\t").arg(charts))) << map;
    }
}

// --map auto chooses each chart's map and says which.
TEST(AnalyserCommand, MapAutoNamesTheMapItChose)
{
    const CommandRun run =
        analyse({QStringLiteral("--map"), QStringLiteral("auto"), QStringLiteral("Dm7 G7 | Cmaj7 | A7 | Dm7 G7 | C6"),
                 QStringLiteral("C7 | F7 | C7 | C7 | F7 | F7 | C7 | A7 | Dm7 | G7 | C7 A7 | Dm7 G7")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), QStringLiteral("1\tmap\t1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("2\tmap\t2"))) << run.out.toStdString();
    // The blues is read on the blues map: its tonic is the blues' I7.
    EXPECT_TRUE(run.out.contains(QStringLiteral("2\t0\tC7\t0\tC Major\t33\tI\t-1"))) << run.out.toStdString();
}

TEST(AnalyserCommand, BadInputGivesAMessageAndStatusTwo)
{
    const std::vector<QStringList> cases{
        {},
        {QStringLiteral("Dm7 H7")},
        {QStringLiteral("Cxyz")}, // no chord type of the dictionary
        {QStringLiteral("--map"), QStringLiteral("11"), QStringLiteral("C")},
        {QStringLiteral("--map"), QStringLiteral("0"), QStringLiteral("C")}, // no style map: it reads nothing
        {QStringLiteral("--map"), QStringLiteral("best"), QStringLiteral("C")},
        {QStringLiteral("--map")},
        {QStringLiteral("--charts"), QStringLiteral("/nonexistent/charts.txt")},
        {QStringLiteral("--book"), QStringLiteral("/nonexistent/book.txt")},
        {QStringLiteral("--loud"), QStringLiteral("C")},
    };
    for (const QStringList& args : cases) {
        const CommandRun run = analyse(args);
        EXPECT_EQ(run.status, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("brevant_analyse: "))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// One chart holding a chord that cannot be read once stopped the whole batch
// with no output. It is named with its chord on the error output, the other
// charts are analysed, and the status tells that one was left out.
TEST(AnalyserCommand, RegressionAnUnreadableChartIsReportedAndTheBatchGoesOn)
{
    QTemporaryDir folder;
    const QString path =
        chartsFile(folder, "Dm7 G7 | Cmaj7\nC77 F7 | C7\nBm7b5 E7 | Am6\nEbb7 | C/E/G\nF | Bb | C7 | F\n");
    const std::vector<QStringList> batches{
        {QStringLiteral("Dm7 G7 | Cmaj7"), QStringLiteral("C77 F7 | C7"), QStringLiteral("Bm7b5 E7 | Am6"),
         QStringLiteral("Ebb7 | C/E/G"), QStringLiteral("F | Bb | C7 | F")},
        {QStringLiteral("--charts"), path},
    };
    for (const QStringList& args : batches) {
        const CommandRun run = analyse(args);
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("chart 2: cannot read the chord \"C77\"")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("chart 4: cannot read the chord \"C/E/G\"")))
            << run.err.toStdString();
        QMap<QString, int> linesPerChart;
        for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ++linesPerChart[line.section(QLatin1Char('\t'), 0, 0)];
        EXPECT_EQ(linesPerChart.value(QStringLiteral("1")), 3);
        EXPECT_EQ(linesPerChart.value(QStringLiteral("2")), 0);
        EXPECT_EQ(linesPerChart.value(QStringLiteral("3")), 3);
        EXPECT_EQ(linesPerChart.value(QStringLiteral("4")), 0);
        EXPECT_EQ(linesPerChart.value(QStringLiteral("5")), 4);
    }
}

// The figures line: the analysis's keys, functions and minor-key keys, then
// the naive finder's keys on the same charts. A song table and a song book
// give the same line; the held-out charts run as a table.
TEST(AnalyserCommand, BookFiguresLine)
{
    const QRegularExpression line(QStringLiteral(
        "^songs \\d+ chords \\d+ keys [\\d.]+% functions [\\d.]+% minor keys [\\d.]+% naive keys [\\d.]+% "
        "naive minor keys [\\d.]+% ms \\d+\\n$"));
    QStringList outs;
    for (const char* book :
         {"/tools/songs/preloaded.txt", "/Brevant/resources/preloaded.xml", "/tools/analysis/heldout.txt"}) {
        const CommandRun run =
            analyse({QStringLiteral("--book"), QStringLiteral(BREVANT_SOURCE_DIR) + QLatin1String(book)});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(line.match(run.out).hasMatch()) << book << ": " << run.out.toStdString();
        outs << run.out.section(QStringLiteral(" ms "), 0, 0);
    }
    EXPECT_EQ(outs[0], outs[1]);
}

// --songs lists every song with its figures and each chord whose function
// differs from the stored one; the lines add up to the figures line.
TEST(AnalyserCommand, SongLinesAddUpToTheFigures)
{
    const CommandRun run = analyse({QStringLiteral("--songs"), QStringLiteral("--book"),
                                    QStringLiteral(BREVANT_SOURCE_DIR "/tools/songs/preloaded.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    const QString figures = lines.takeLast();
    const QRegularExpression songLine(
        QStringLiteral("^.+ map \\d+ chords (\\d+) keys (\\d+) functions (\\d+) naive -?\\d+"
                       "((?: \\d+ \\d+:\\d+ got \\d+:\\d+)*)$"));
    qint64 chords = 0, keys = 0, functions = 0;
    for (const QString& line : lines) {
        const auto m = songLine.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const qint64 c = m.captured(1).toLongLong(), f = m.captured(3).toLongLong();
        chords += c;
        keys += m.captured(2).toLongLong();
        functions += f;
        EXPECT_EQ(m.captured(4).count(QStringLiteral(" got ")), c - f) << line.toStdString();
    }
    EXPECT_TRUE(figures.startsWith(QStringLiteral("songs %1 chords %2 keys %3% functions %4% minor keys ")
                                       .arg(lines.size())
                                       .arg(chords)
                                       .arg(QString::number(100.0 * double(keys) / double(chords), 'f', 1))
                                       .arg(QString::number(100.0 * double(functions) / double(chords), 'f', 1))))
        << figures.toStdString();
}

} // namespace
