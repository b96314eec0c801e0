/*
 * Tests the Application object. It names the process and titles its window from build constants,
 * and it is reachable through shared only while it lives. It tells its delegate about launch once,
 * before the window is shown. Whatever ends its run, it calls the delegate's termination hook
 * exactly once and returns 0. RecordingDelegate logs each hook call in calls, so each test
 * compares that list with the expected order.
 */
#include "Platform/ui/Application.h"
#include "BuildInfo.h"
#include "Platform/ui/ApplicationDelegate.h"
#include "Platform/ui/MainWindow.h"
#include "platform/ui/RecordingScreen.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

using plat::Application;

namespace {

// Records the delegate calls and whether the window was shown at launch.
class RecordingDelegate : public plat::ApplicationDelegate {
public:
    void applicationDidFinishLaunching(Application& application) override
    {
        calls.append("launch");
        // Visibility is read before anything else happens, so a false value shows that the
        // delegate is told before the window appears.
        windowShownAtLaunch = application.window()->isVisible();
        if (closeDuringLaunch)
            application.window()->close();
    }
    void applicationWillTerminate(Application& application) override
    {
        calls.append("terminate");
        // The hook must run while shared still points at the application that is ending.
        EXPECT_EQ(&application, Application::shared());
    }

    QStringList calls;
    // Starts as true, so only an observed hidden window can make it false.
    bool windowShownAtLaunch = true;
    bool closeDuringLaunch = false;
};

TEST(Application, NamesItselfAndTitlesItsWindow)
{
    Application app;
    EXPECT_EQ(QCoreApplication::applicationName(), BREVANT_APPLICATION_NAME);
    EXPECT_EQ(QCoreApplication::applicationVersion(), BREVANT_VERSION_STRING);
    EXPECT_EQ(app.window()->windowTitle(), QString("%1 %2").arg(BREVANT_APPLICATION_NAME, BREVANT_VERSION_STRING));
    EXPECT_EQ(Application::shared(), &app);
}

TEST(Application, SharedInstanceEndsWithTheApplication)
{
    {
        Application app;
        ASSERT_EQ(Application::shared(), &app);
    }
    EXPECT_EQ(Application::shared(), nullptr);
}

TEST(Application, LaunchTellsTheDelegateOnceThenShowsTheWindow)
{
    RecordingDelegate delegate;
    Application app(&delegate);
    EXPECT_FALSE(app.window()->isVisible());
    app.finishLaunching();
    // A second call must not notify the delegate again.
    app.finishLaunching();
    EXPECT_EQ(delegate.calls, QStringList({"launch"}));
    EXPECT_FALSE(delegate.windowShownAtLaunch);
    EXPECT_TRUE(app.window()->isVisible());
    EXPECT_TRUE(app.hasFinishedLaunching());
}

// Every way the application can end runs the termination hook exactly once
// and ends the event loop with exit code 0.
struct EndCase {
    const char* name;
    std::function<void(Application&)> end;
};

// googletest uses this to print a case by its name in failure messages.
void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

class ApplicationEnds : public ::testing::TestWithParam<EndCase> { };

TEST_P(ApplicationEnds, TerminationRunsOnce)
{
    RecordingDelegate delegate;
    Application app(&delegate);
    // A zero-delay timer fires only after run has entered the event loop, so each way of ending is
    // tried from a running loop. The expected calls show that run itself triggers the launch hook.
    QTimer::singleShot(0, &app, [&app] { GetParam().end(app); });
    const int code = app.run();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(delegate.calls, QStringList({"launch", "terminate"}));
    EXPECT_TRUE(app.hasTerminated());
    // Terminating again after the run has ended must not call the hook a second time.
    app.terminate();
    EXPECT_EQ(delegate.calls.count("terminate"), 1);
}

INSTANTIATE_TEST_SUITE_P(All, ApplicationEnds,
                         ::testing::Values(EndCase{"WindowClosed", [](Application& app) { app.window()->close(); }},
                                           EndCase{"Quit", [](Application&) { QCoreApplication::quit(); }},
                                           EndCase{"TerminateThenQuit",
                                                   [](Application& app) {
                                                       app.terminate();
                                                       QCoreApplication::quit();
                                                   }},
                                           EndCase{"WindowClosedWhileAnotherWindowStaysOpen",
                                                   [](Application& app) {
                                                       // deleted with the application
                                                       auto* other = new QWidget;
                                                       // Ties deletion of the extra window to the
                                                       // application's destruction, so the window does not
                                                       // outlive the test.
                                                       QObject::connect(&app, &QObject::destroyed, other,
                                                                        &QObject::deleteLater);
                                                       other->show();
                                                       // Closing the main window must end the run even
                                                       // while another window is still showing.
                                                       app.window()->close();
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Application, ClosingTheWindowDuringLaunchEndsWithoutALoop)
{
    RecordingDelegate delegate;
    delegate.closeDuringLaunch = true;
    Application app(&delegate);
    EXPECT_EQ(app.run(), 0); // would hang if the loop ran with nothing to end it
    EXPECT_EQ(delegate.calls, QStringList({"launch", "terminate"}));
}

TEST(Application, ClosingTheWindowTakesTheRootOutOfSight)
{
    QStringList log;
    RecordingDelegate delegate;
    Application app(&delegate);
    app.window()->setRootScreen(new RecordingScreen("R", &log));
    app.finishLaunching();
    app.window()->close();
    // The root screen loads and appears at launch, then disappears when the window closes.
    EXPECT_EQ(appearanceOnly(log),
              QStringList({"R.load", "R.willAppear", "R.didAppear", "R.willDisappear", "R.didDisappear"}));
    EXPECT_EQ(delegate.calls, QStringList({"launch", "terminate"}));
}

} // namespace
