// Brevant: learn, write and practise functional harmony.
#include "Brevant/shell/AppDelegate.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication qtApplication(argc, argv);
    AppDelegate delegate;
    plat::Application application(&delegate);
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
