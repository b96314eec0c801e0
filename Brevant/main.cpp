// Brevant: learn, write and practise functional harmony.
#include "Brevant/shell/AppDelegate.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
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

} // namespace

int main(int argc, char** argv)
{
    QApplication qtApplication(argc, argv);
    AppDelegate delegate;
    plat::Application application(&delegate);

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
    const QStringList arguments = QApplication::arguments().mid(1);
    plat::Dispatch::mainAsync([&delegate, arguments] {
        for (const QString& argument : arguments)
            if (QFileInfo(argument).isFile())
                delegate.applicationOpen(QFileInfo(argument).absoluteFilePath());
    });
    return application.run();
}
