/*
 * Checks the launcher end to end through plat::Application. After finishLaunching, the main window
 * is visible, its title is built from the build name and version, and its root screen is visible
 * and appeared. Closing the window from the event loop makes run() return zero and marks the
 * application terminated.
 */
#include "Brevant/shell/BrevantLauncher.h"
#include "Platform/BuildInfo.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"

#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(BrevantLauncher, OpensTheWindowWithNameVersionAndARootScreen)
{
    BrevantLauncher launcher;
    plat::Application app(&launcher);
    app.finishLaunching();
    plat::MainWindow* window = app.window();
    EXPECT_TRUE(window->isVisible());
    const QString title = window->windowTitle();
    EXPECT_EQ(title, QString("%1 %2").arg(BREVANT_APPLICATION_NAME, BREVANT_VERSION_STRING));
    // The pattern also requires the version to be three dot-separated numbers, so a version
    // without that shape fails here even when the equality above passes.
    EXPECT_TRUE(QRegularExpression("^Brevant \\d+\\.\\d+\\.\\d+$").match(title).hasMatch()) << title.toStdString();
    ASSERT_NE(window->rootScreen(), nullptr);
    EXPECT_TRUE(window->rootScreen()->isVisible());
    EXPECT_EQ(window->rootScreen()->appearanceState(), plat::Screen::AppearanceState::Appeared);
}

TEST(BrevantLauncher, ClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    BrevantLauncher launcher;
    plat::Application app(&launcher);
    // The close is queued with zero delay, so it fires only once run() has started the event loop
    // it is meant to end.
    QTimer::singleShot(0, app.window(), &QWidget::close);
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(app.window()->isVisible());
    EXPECT_TRUE(app.hasTerminated());
}

} // namespace
