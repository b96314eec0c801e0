// The recognition's OpenMP threads are limited before the runtime reads the
// environment, unless the user chose a limit.
#include "Platform/vision/RecognitionThreads.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

TEST(RecognitionThreads, TheLimitHoldsFromStartUnlessTheUserSetOne)
{
    struct Case {
        const char* userLimit; // nullptr: not set
        QString printed;
    };
    const Case cases[] = {
        {nullptr, QString::number(plat::RecognitionThreads::kLimit) + " --open chart.png"},
        {"5", "5 --open chart.png"},
        {"1", "1 --open chart.png"},
    };
    for (const Case& c : cases) {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(plat::RecognitionThreads::kVariable);
        if (c.userLimit)
            environment.insert(plat::RecognitionThreads::kVariable, c.userLimit);
        probe.setProcessEnvironment(environment);
        probe.start(RECOGNITION_THREADS_PROBE, {"--open", "chart.png"});
        ASSERT_TRUE(probe.waitForFinished(20000));
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed(), c.printed)
            << (c.userLimit ? c.userLimit : "unset");
    }
}

} // namespace

namespace {

// A page read in a second alone took minutes on a loaded machine when a test
// program was run by hand: the recogniser started a thread per core. Every
// test process limits it itself, whoever starts it.
TEST(RecognitionThreads, ATestProgramStartedWithoutTheVariableReadsOnOneThread)
{
    EXPECT_EQ(plat::RecognitionThreads::currentLimit(), plat::RecognitionThreads::kLimit);
}

} // namespace
