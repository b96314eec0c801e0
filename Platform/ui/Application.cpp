#include "Platform/ui/Application.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ApplicationDelegate.h"
#include "Platform/ui/MainWindow.h"
#include "Platform/ui/PlainTextPolicy.h"

#include <QApplication>

namespace plat {

namespace {
Application*& sharedInstance()
{
    static Application* instance = nullptr;
    return instance;
}
} // namespace

Application::Application(ApplicationDelegate* delegate)
    : appDelegate(delegate)
{
    adoptRegisteredName();
    // Names, titles and words from outside are shown as they stand.
    PlainTextPolicy::install();
    sharedInstance() = this;
    mainWindow = std::make_unique<MainWindow>();
    connect(mainWindow.get(), &MainWindow::closed, this, [this] {
        terminate();
        // Closing the window ends the program, also while an alert is open.
        QCoreApplication::quit();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Application::terminate);
    connect(mainWindow.get(), &MainWindow::filesDropped, this, [this](const QStringList& paths) {
        for (const QString& path : paths)
            if (appDelegate)
                appDelegate->applicationOpenFile(*this, path);
    });
}

Application::~Application()
{
    mainWindow.reset();
    if (sharedInstance() == this)
        sharedInstance() = nullptr;
}

Application* Application::shared()
{
    return sharedInstance();
}

void Application::adoptRegisteredName()
{
    QCoreApplication::setApplicationName(Bundle::applicationName());
    QCoreApplication::setApplicationVersion(Bundle::applicationVersion());
}

void Application::finishLaunching()
{
    if (launched)
        return;
    launched = true;
    if (appDelegate)
        appDelegate->applicationDidFinishLaunching(*this);
    if (!terminated)
        mainWindow->show();
}

int Application::run()
{
    finishLaunching();
    // A delegate that ended the application during launch leaves no loop to run.
    const int code = terminated ? 0 : QApplication::exec();
    terminate();
    return code;
}

void Application::terminate()
{
    if (terminated)
        return;
    terminated = true;
    // The window opens where it was at the next start.
    if (mainWindow && launched)
        mainWindow->saveFrame();
    if (appDelegate)
        appDelegate->applicationWillTerminate(*this);
}

} // namespace plat
