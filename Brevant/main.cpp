// Brevant: learn, write and practise functional harmony.
#include "Brevant/shell/BrevantLauncher.h"
#include "Platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApplication(argc, argv);
    BrevantLauncher launcher;
    plat::Application application(&launcher);
    return application.run();
}
