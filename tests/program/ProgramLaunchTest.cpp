// The program as a user runs it: first starts with a song book on the command
// line, hostile files, the end signals, a second start on the same storage
// and the storage folder without BREVANT_HOME.
#include "ProgramRun.h"
#include "common/TestBooks.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

namespace {

constexpr int launchTimeoutMs = 60000;
const QString launchDone = QStringLiteral("Finished rebuilding catalog.");

QStringList songFiles(const QString& storageRoot)
{
    return QDir(storageRoot + QStringLiteral("/Application Support/progressions"))
        .entryList({QStringLiteral("*.xml")}, QDir::Files);
}

// A first start with a book argument ran the launch's own book import and the
// book's import on one importer at the same time (a use after free in a
// third of the runs). Both imports run one after the other now: every run
// ends cleanly with the songs of both books.
TEST(ProgramLaunch, FirstStartWithABookArgumentImportsBothBooksWithoutCrashing)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString book = work.filePath(QStringLiteral("mybook.xml"));
    ASSERT_TRUE(testenv::writeSongBook(book, 40, QStringLiteral("Mine")));
    constexpr int runs = 50;
    constexpr int together = 4;
    int done = 0;
    while (done < runs) {
        std::vector<std::unique_ptr<ProgramRun>> batch;
        std::vector<QString> roots;
        for (int k = 0; k < together && done + k < runs; ++k) {
            roots.push_back(work.filePath(QStringLiteral("store%1").arg(done + k)));
            batch.push_back(std::make_unique<ProgramRun>(roots.back(), work.path()));
            batch.back()->start({book});
        }
        for (size_t k = 0; k < batch.size(); ++k) {
            ProgramRun& run = *batch[k];
            const QString label = QStringLiteral("run %1: ").arg(done + int(k));
            EXPECT_TRUE(
                run.waitForOutput(QStringLiteral("Song book mybook.xml: 40 of 40 songs imported"), launchTimeoutMs))
                << qPrintable(label + run.output());
            EXPECT_TRUE(run.waitForOutput(launchDone, launchTimeoutMs)) << qPrintable(label + run.output());
            ASSERT_TRUE(run.signalAndWait(SIGTERM, 20000)) << qPrintable(label);
            ASSERT_TRUE(run.endedCleanly()) << qPrintable(label + run.output());
            const QStringList files = songFiles(roots[k]);
            EXPECT_EQ(files.filter(QStringLiteral("Mine")).size(), 40) << qPrintable(label);
            EXPECT_TRUE(files.contains(QStringLiteral("IqGDr3MhZJ5DFpMWTi0u.xml"))) << qPrintable(label);
        }
        done += int(batch.size());
    }
}

// Every file under `folder` that lies outside `allowed` folders.
QStringList filesOutside(const QString& folder, const QStringList& allowed)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bool inside = false;
        for (const QString& prefix : allowed)
            inside = inside || path == prefix || path.startsWith(prefix + QLatin1Char('/'));
        if (!inside)
            found << path;
    }
    return found;
}

// Hostile files on the command line: a book of 186,816 songs froze the window
// on the main thread and ignored SIGTERM. It is refused before anything is
// written; ids that climb out of the song folder get new ids; an entity bomb
// and a MIDI file are not imported. The program keeps answering and quits with
// its saves on SIGTERM.
TEST(ProgramLaunch, HostileFilesAreRefusedOrContainedAndTheProgramQuitsWithItsSaves)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString inputs = work.filePath(QStringLiteral("inputs"));
    const QString home = work.filePath(QStringLiteral("home"));
    const QString root = work.filePath(QStringLiteral("store"));
    QDir().mkpath(inputs);
    QDir().mkpath(home);
    const QString huge = inputs + QStringLiteral("/huge.xml");
    ASSERT_TRUE(testenv::writeSongBook(huge, 186816));
    const QString escaping = inputs + QStringLiteral("/escaping.xml");
    {
        QFile file(escaping);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<ps><ver>1</ver>"
                   "<p><h>../../../../escaped1,4,mapa2,C,Up,3,0,120,0,0,0,0,0,,blues,0,0,,,0,0,</h></p>"
                   "<p><h>/tmp/escaped2/abcdefghij,4,mapa2,C,Abs,3,0,120,0,0,0,0,0,,blues,0,0,,,0,0,</h></p>"
                   "</ps>");
    }
    const QString bomb = inputs + QStringLiteral("/bomb.musicxml");
    {
        QFile file(bomb);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                   "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                   "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
                   "<score-partwise><part><measure>&lol3;</measure></part></score-partwise>");
    }
    const QString midi = inputs + QStringLiteral("/far.mid");
    {
        QFile file(midi);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One track: a note-on after a delta of 0x0FFFFFFF ticks, then the end.
        file.write(QByteArray::fromHex("4d546864000000060000000101e0"
                                       "4d54726b0000000d"
                                       "ffffff7f903c64"
                                       "00803c00"
                                       "ff2f00"));
    }
    ProgramRun run(root, home);
    run.start({huge, escaping, bomb, midi});
    EXPECT_TRUE(run.waitForOutput(QStringLiteral("Song book refused: 186816 songs"), launchTimeoutMs))
        << qPrintable(run.output());
    EXPECT_TRUE(run.waitForOutput(QStringLiteral("Song book escaping.xml: 2 of 2 songs imported"), launchTimeoutMs))
        << qPrintable(run.output());
    EXPECT_TRUE(run.waitForOutput(launchDone, launchTimeoutMs)) << qPrintable(run.output());
    ASSERT_TRUE(run.isRunning());
    EXPECT_TRUE(run.signalAndWait(SIGTERM, 10000));
    EXPECT_TRUE(run.endedCleanly()) << qPrintable(run.output());
    EXPECT_EQ(settingValue(root, QStringLiteral("appCrashed")), QStringLiteral("false"));
    const QStringList files = songFiles(root);
    EXPECT_TRUE(files.filter(QStringLiteral("Bk")).isEmpty()) << "the huge book wrote songs";
    // The preloaded book's songs and the two of the escaping book.
    QFile preloaded(QStringLiteral(BREVANT_PRELOADED_BOOK));
    ASSERT_TRUE(preloaded.open(QIODevice::ReadOnly));
    const qsizetype preloadedSongs = preloaded.readAll().count("<p>");
    ASSERT_GT(preloadedSongs, 0);
    EXPECT_EQ(files.size(), preloadedSongs + 2);
    // Only the storage folder was written (the platform's caches under HOME
    // aside).
    EXPECT_EQ(filesOutside(work.path(), {inputs, root, home + QStringLiteral("/.cache")}), QStringList());
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/escaped2")));
}

// An import still running when SIGTERM comes stops between two songs: the
// program quits at once with its saves and every song file written is whole.
TEST(ProgramLaunch, SigtermStopsABookImportBetweenTwoSongsAndQuitsWithTheSaves)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString book = work.filePath(QStringLiteral("large.xml"));
    ASSERT_TRUE(testenv::writeSongBook(book, 10000));
    const QString root = work.filePath(QStringLiteral("store"));
    ProgramRun run(root, work.path());
    run.start({book});
    // SIGTERM once the import has written a few hundred songs.
    QDeadlineTimer deadline(launchTimeoutMs);
    while (songFiles(root).filter(QStringLiteral("Bk")).size() < 300 && !deadline.hasExpired() && run.isRunning())
        run.waitForOutput(QStringLiteral("never printed"), 20);
    ASSERT_GE(songFiles(root).filter(QStringLiteral("Bk")).size(), 300) << qPrintable(run.output());
    EXPECT_TRUE(run.signalAndWait(SIGTERM, 5000)) << "the program did not quit within 5 s";
    EXPECT_TRUE(run.endedCleanly()) << qPrintable(run.output());
    EXPECT_TRUE(run.output().contains(QStringLiteral("Song book import stopped after")));
    const QStringList files = songFiles(root).filter(QStringLiteral("Bk"));
    EXPECT_GT(files.size(), 0);
    EXPECT_LT(files.size(), 10000);
    for (const QString& name : files) {
        QFile file(root + QStringLiteral("/Application Support/progressions/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().trimmed().endsWith("</p>")) << qPrintable(name);
    }
    EXPECT_EQ(settingValue(root, QStringLiteral("appCrashed")), QStringLiteral("false"));
}

// appCrashed stayed true after every exit. It is set while the program runs
// and cleared by a clean end; a killed program leaves it set.
TEST(ProgramLaunch, CleanExitClearsAppCrashedAndAKillLeavesItSet)
{
    const struct {
        int signal;
        const char* expected;
    } cases[] = {{SIGTERM, "false"}, {SIGINT, "false"}, {SIGKILL, "true"}};
    for (const auto& c : cases) {
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const QString root = work.filePath(QStringLiteral("store"));
        ProgramRun run(root, work.path());
        run.start();
        ASSERT_TRUE(run.waitForOutput(launchDone, launchTimeoutMs)) << qPrintable(run.output());
        EXPECT_EQ(settingValue(root, QStringLiteral("appCrashed")), QStringLiteral("true"));
        ASSERT_TRUE(run.signalAndWait(c.signal, 10000));
        EXPECT_EQ(settingValue(root, QStringLiteral("appCrashed")), QLatin1String(c.expected)) << "signal " << c.signal;
    }
}

// Three copies ran on one storage folder. A second start hands its book to
// the running program (which imports it) and ends; after the first program
// was killed its lock is taken over.
TEST(ProgramLaunch, SecondStartOnTheSameStorageHandsOverAndEnds)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString root = work.filePath(QStringLiteral("store"));
    const QString book = work.filePath(QStringLiteral("second.xml"));
    ASSERT_TRUE(testenv::writeSongBook(book, 5, QStringLiteral("Second")));
    ProgramRun first(root, work.path());
    first.start();
    ASSERT_TRUE(first.waitForOutput(launchDone, launchTimeoutMs)) << qPrintable(first.output());

    ProgramRun second(root, work.path());
    second.start({book});
    ASSERT_TRUE(second.waitForEnd(20000));
    EXPECT_TRUE(second.endedCleanly()) << qPrintable(second.output());
    EXPECT_TRUE(second.output().contains(QStringLiteral("already running"))) << qPrintable(second.output());
    EXPECT_FALSE(second.output().contains(QStringLiteral("isFirstRunNewVersion"))) << "a second program launched";
    EXPECT_TRUE(first.waitForOutput(QStringLiteral("Song book second.xml: 5 of 5 songs imported"), 20000))
        << qPrintable(first.output());
    EXPECT_TRUE(first.isRunning());

    // A start on another folder is a program of its own.
    ProgramRun elsewhere(work.filePath(QStringLiteral("other")), work.path());
    elsewhere.start();
    EXPECT_TRUE(elsewhere.waitForOutput(launchDone, launchTimeoutMs)) << qPrintable(elsewhere.output());
    EXPECT_TRUE(elsewhere.signalAndWait(SIGTERM, 10000));
    EXPECT_TRUE(elsewhere.endedCleanly());

    ASSERT_TRUE(first.signalAndWait(SIGKILL, 10000));
    ProgramRun after(root, work.path());
    after.start();
    EXPECT_TRUE(after.waitForOutput(launchDone, launchTimeoutMs)) << qPrintable(after.output());
    EXPECT_TRUE(after.signalAndWait(SIGTERM, 10000));
    EXPECT_TRUE(after.endedCleanly());
}

// Without BREVANT_HOME the settings read at start came from
// ~/.local/share/brevant while the saves at quit went to ~/.local/share/Brevant.
// A setting the first run changes (the first run of a version makes the map
// show only the song's chords) is found by the second, in one folder.
TEST(ProgramLaunch, StartWithoutStorageOverrideKeepsOneFolderAndItsSettings)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString dataLocation = home.filePath(QStringLiteral(".local/share"));
    for (int start = 0; start < 2; ++start) {
        ProgramRun run(QString(), home.path());
        run.start();
        ASSERT_TRUE(run.waitForOutput(launchDone, launchTimeoutMs)) << qPrintable(run.output());
        // The catalogue line comes from the background rebuild; the first
        // start's own steps (which switch the song-only map on) run after it
        // on the main queue: a loaded machine could end the program before.
        if (start == 0)
            ASSERT_TRUE(
                run.waitForOutput(QStringLiteral("Is the first time running this version of the app"), launchTimeoutMs))
                << qPrintable(run.output());
        if (start == 1)
            EXPECT_TRUE(run.output().contains(QStringLiteral("isFirstRunNewVersion: False")));
        ASSERT_TRUE(run.signalAndWait(SIGTERM, 10000));
        EXPECT_TRUE(run.endedCleanly());
        const QStringList folders = QDir(dataLocation).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(folders, QStringList{QStringLiteral("Brevant")}) << "start " << start;
        const QString root = dataLocation + QStringLiteral("/Brevant");
        EXPECT_EQ(settingValue(root, QStringLiteral("hideFunctionsNotInProgression")), QStringLiteral("true"))
            << "start " << start << "\n"
            << qPrintable(settingsText(root));
    }
}

} // namespace
