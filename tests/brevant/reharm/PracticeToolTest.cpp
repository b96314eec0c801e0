// The command-line practice tool, run as a user runs it on the preloaded book.
#include "common/QtPrinters.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// One finished run of the tool: exit status, standard output as non-empty lines, and standard
// error whole; status stays -1 if the run never finished.
struct ToolRun {
    int status = -1;
    QStringList lines;
    QString errors;
};

// Runs the tool built at BREVANT_PRACTICE and waits up to a minute; on a timeout the run comes
// back with status -1 and no output, so every check expecting 0 or 2 fails.
ToolRun practice(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(BREVANT_PRACTICE), args);
    ToolRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitCode();
    // SkipEmptyParts drops the empty piece after the final newline, so a run that prints nothing
    // yields an empty list.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QString book = QStringLiteral(BREVANT_SOURCE_DIR "/Brevant/resources/preloaded.xml");

TEST(PracticeTool, BadInputGivesAMessageAndStatusTwo)
{
    // Each case is one the tool must refuse: no arguments, a missing file, an unknown song, a bad
    // --reharm list, bad or missing values for --targets, --bass, --workout and --seed, an unknown
    // option, and a stray extra argument.
    const QStringList cases[] = {
        {},
        {QStringLiteral("/no/such/file.xml")},
        {book, QStringLiteral("--song"), QStringLiteral("NoSuchSong")},
        {book, QStringLiteral("--reharm=1,2,3")},
        {book, QStringLiteral("--reharm=1,2,3,4,1,1,1,1")},
        {book, QStringLiteral("--reharm=a,0,0,0,0,0,0,0")},
        {book, QStringLiteral("--targets"), QStringLiteral("14")},
        {book, QStringLiteral("--targets")},
        {book, QStringLiteral("--bass")},
        {book, QStringLiteral("--workout"), QStringLiteral("5:2")},
        {book, QStringLiteral("--workout"), QStringLiteral("1:9")},
        {book, QStringLiteral("--workout"), QStringLiteral("1")},
        {book, QStringLiteral("--seed"), QStringLiteral("-3")},
        {book, QStringLiteral("--frobnicate")},
        {book, QStringLiteral("--song"), QStringLiteral("BluesInBbBrevant0001"), QStringLiteral("--workout"),
         QStringLiteral("0:8"), QStringLiteral("extra.xml")},
    };
    for (const QStringList& args : cases) {
        const ToolRun run = practice(args);
        // Status 2, a message prefixed with the tool's name on standard error, and an empty
        // standard output together make up a refusal.
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("brevant_practice: "))) << args.join(' ').toStdString();
        EXPECT_TRUE(run.lines.isEmpty()) << args.join(' ').toStdString();
    }
}

// The Bb blues (written in C): twelve bars as written; reharmonised with a
// seed it is the same twice, keeps its length and names chords as musicians
// write them; with target notes every line carries a pitch in the register.
TEST(PracticeTool, PrintsTheSongOneChordALine)
{
    const QStringList blues{book, QStringLiteral("--song"), QStringLiteral("BluesInBbBrevant0001")};
    const ToolRun plain = practice(blues);
    ASSERT_EQ(plain.status, 0) << plain.errors.toStdString();
    ASSERT_FALSE(plain.lines.isEmpty());
    // Lines are tab-separated; field 2 is the chord's length in ticks, field 5 the key, and with
    // --targets field 7 is the target pitch.
    EXPECT_EQ(plain.lines.front(), QStringLiteral("1\t1\t3840\t33\tI\t0\tC7"));
    qint64 ticks = 0;
    // The summed lengths give the written song's total ticks, which the reharmonised run must
    // match.
    for (const QString& line : plain.lines)
        ticks += line.split(QLatin1Char('\t'))[2].toLongLong();

    // The same seed twice must print the same lines, and the changed line count shows the chords
    // were rewritten. --targets adds two fields, giving nine, with field 7 held between 60 and 77.
    const QStringList reharm = blues +
        QStringList{QStringLiteral("--reharm=3,3,1,3,1,1,0,1"), QStringLiteral("--seed"), QStringLiteral("7"),
                    QStringLiteral("--targets"), QStringLiteral("8")};
    const ToolRun once = practice(reharm);
    const ToolRun twice = practice(reharm);
    ASSERT_EQ(once.status, 0) << once.errors.toStdString();
    EXPECT_EQ(once.lines, twice.lines);
    EXPECT_NE(once.lines.size(), plain.lines.size());
    qint64 after = 0;
    for (const QString& line : once.lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 9) << line.toStdString();
        after += fields[2].toLongLong();
        EXPECT_GE(fields[7].toInt(), 60);
        EXPECT_LT(fields[7].toInt(), 78);
    }
    EXPECT_EQ(after, ticks);

    // --workout 0:1 prints twelve lines whose key field rises by five semitones modulo 12 from 0:
    // 0, 5, 10, then 15 wraps to 3, and so on through all twelve keys.
    const ToolRun workout = practice(blues + QStringList{QStringLiteral("--workout"), QStringLiteral("0:1")});
    ASSERT_EQ(workout.status, 0) << workout.errors.toStdString();
    ASSERT_EQ(workout.lines.size(), 12);
    QStringList keys;
    for (const QString& line : workout.lines)
        keys << line.split(QLatin1Char('\t'))[5];
    EXPECT_EQ(keys.join(' '), QStringLiteral("0 5 10 3 8 1 6 11 4 9 2 7"));
}

} // namespace
