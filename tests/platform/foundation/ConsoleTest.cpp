/*
 * Checks the console's line capture and level filter, and the seeded random source. A
 * ConsoleCapture collects every line logged while it lives, from any thread, and lines go back to
 * standard error once it ends. The level filter is checked in a child run of this same test
 * binary, so the test can read what that run printed on its standard error. Reseeding the random
 * source replays the same draws.
 */
#include "Platform/foundation/Console.h"
#include "Platform/foundation/RandomSource.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

using plat::Console;
using plat::ConsoleCapture;
using plat::RandomSource;

TEST(Console, CaptureSeesLinesOnlyWhileItLives)
{
    Console::log("before any capture");
    {
        ConsoleCapture capture;
        Console::log("Ooops! Something went wrong: disk full");
        Console::log("COULDN't SAVE");
        EXPECT_EQ(capture.lines(), QStringList({"Ooops! Something went wrong: disk full", "COULDN't SAVE"}));
        EXPECT_TRUE(capture.contains("COULDN't SAVE"));
        // contains matches a whole line, not part of one.
        EXPECT_FALSE(capture.contains("COULDN't"));
        capture.clear();
        EXPECT_TRUE(capture.lines().isEmpty());
    }
    Console::log("after the capture"); // back to standard error: must not crash
    ConsoleCapture next;
    Console::log("next");
    EXPECT_EQ(next.lines(), QStringList({"next"}));
}

TEST(Console, LinesFromSeveralThreadsAreAllCaptured)
{
    ConsoleCapture capture;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < 200; ++i)
                Console::log(QString("%1-%2").arg(t).arg(i));
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        thread->wait();
    // Four threads of 200 lines each make 800, with none lost when they log at once.
    EXPECT_EQ(capture.lines().size(), 800);
    EXPECT_TRUE(capture.contains("3-199"));
}

// Run only as the child process of the test below: one line of each level
// to standard error.
TEST(Console, DISABLED_WritesOneLineOfEachLevel)
{
    Console::log("an informational line");
    Console::warning("a warning line");
    Console::error("an error line");
}

TEST(Console, NormalRunsPrintedEveryInformationalLine)
{
    const struct {
        const char* verbose;
        QStringList lines;
    } cases[] = {{"", {"a warning line", "an error line"}},
                 {"0", {"a warning line", "an error line"}},
                 {"1", {"an informational line", "a warning line", "an error line"}}};
    for (const auto& c : cases) {
        QProcess child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("BREVANT_VERBOSE", c.verbose);
        child.setProcessEnvironment(environment);
        // Reruns this binary with only the disabled test selected, so its three lines reach the
        // child's standard error under the given BREVANT_VERBOSE.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=Console.DISABLED_WritesOneLineOfEachLevel", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(child.waitForFinished(30000));
        QStringList lines = QString::fromUtf8(child.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        // Keeps only lines that begin with "a", as the three test lines do, and drops any that
        // mention XDG, so other output on the child's standard error doesn't count.
        lines.removeIf([](const QString& line) { return !line.startsWith("a") || line.contains("XDG"); });
        // An empty or "0" value hides the informational line, and "1" shows it.
        EXPECT_EQ(lines, c.lines) << "BREVANT_VERBOSE=" << c.verbose;
    }
    // A sink receives every line whatever its level.
    ConsoleCapture capture;
    Console::log("info");
    Console::warning("warning");
    Console::error("error");
    EXPECT_EQ(capture.lines(), QStringList({"info", "warning", "error"}));
}

TEST(RandomSource, SeededRunsRepeatAndStayInBounds)
{
    auto draw = [] {
        std::vector<qint64> values;
        for (int i = 0; i < 50; ++i)
            values.push_back(static_cast<qint64>(RandomSource::uniform(62)));
        values.push_back(RandomSource::uniformInRange(-3, 3));
        std::vector<int> deck = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        RandomSource::shuffle(deck);
        values.insert(values.end(), deck.begin(), deck.end());
        return values;
    };
    RandomSource::seed(2024);
    const auto first = draw();
    RandomSource::seed(2024);
    // The same seed gives the same 50 draws, the same range draw and the same shuffle order.
    EXPECT_EQ(draw(), first);

    std::set<quint64> seen;
    for (int i = 0; i < 2000; ++i) {
        const quint64 v = RandomSource::uniform(62);
        ASSERT_LT(v, 62u);
        seen.insert(v);
        // uniformInRange includes both ends, so -2 and 2 are both allowed.
        const qint64 r = RandomSource::uniformInRange(-2, 2);
        ASSERT_GE(r, -2);
        ASSERT_LE(r, 2);
        const double u = RandomSource::unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    // These draws follow the seed set above, so the outcome repeats from run to run.
    EXPECT_EQ(seen.size(), 62u); // every value of the range occurs
    // A range of zero gives 0 rather than failing.
    EXPECT_EQ(RandomSource::uniform(0), 0u);
}
