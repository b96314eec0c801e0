// Brevant: learn, write and practise functional harmony.
#include "Brevant/shell/ui/AppDelegate.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/StoragePaths.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "Platform/ui/SingleInstance.h"
#include "Platform/vision/PageMemory.h"
#include "Platform/vision/RecognitionThreads.h"

#include <QApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int quitPipe[2] = {-1, -1};

// A request to end (the session ending, a terminal's Ctrl-C) becomes an
// ordinary quit, so that the settings are saved as when the window closes.
void requestQuit(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(quitPipe[0], &byte, 1);
}

// The files named on the command line, as absolute paths.
QStringList fileArguments()
{
    QStringList files;
    for (const QString& argument : QApplication::arguments().mid(1))
        if (QFileInfo(argument).isFile())
            files << QFileInfo(argument).absoluteFilePath();
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    plat::RecognitionThreads::limitBeforeStart(argv);
    plat::PageMemory::keepFreedPagesForReuse();
    // The program's name places its storage root: it is set before anything
    // reads or writes a file, so that one folder holds everything.
    BrevantRegistration::registerWithPlatform();
    plat::Application::adoptRegisteredName();
    QApplication qtApplication(argc, argv);

    // One running program per storage folder: a second start hands its files
    // to the running one, which comes forward, and ends.
    plat::SingleInstance instance(plat::StoragePaths::root());
    if (!instance.claim()) {
        const bool answered = instance.activateRunning(fileArguments());
        std::fprintf(stderr, "%s\n",
                     qPrintable(answered ? QStringLiteral("Brevant is already running on this storage folder; "
                                                          "its window was brought forward.")
                                         : QStringLiteral("Brevant is already running on this storage folder.")));
        return answered ? 0 : 1;
    }

    AppDelegate delegate;
    plat::Application application(&delegate);
    instance.onActivation = [&delegate, &application](const QStringList& files) {
        plat::MainWindow* window = application.window();
        if (window) {
            if (window->isMinimized())
                window->showNormal();
            window->raise();
            window->activateWindow();
        }
        for (const QString& file : files)
            if (QFileInfo(file).isFile())
                delegate.applicationOpen(file);
    };

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitPipe) == 0) {
        auto* notifier = new QSocketNotifier(quitPipe[1], QSocketNotifier::Read, &qtApplication);
        QObject::connect(notifier, &QSocketNotifier::activated, &qtApplication, [] {
            char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(quitPipe[1], &byte, 1);
            QCoreApplication::quit();
        });
        std::signal(SIGTERM, requestQuit);
        std::signal(SIGINT, requestQuit);
    }

    // Files named on the command line are handed over as files opened from
    // another program, once the event loop runs.
    const QStringList files = fileArguments();
    plat::Dispatch::mainAsync([&delegate, files] {
        for (const QString& file : files)
            delegate.applicationOpen(file);
    });
    return application.run();
}
