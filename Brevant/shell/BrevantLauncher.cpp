#include "Brevant/shell/BrevantLauncher.h"

#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "Platform/ui/Screen.h"

void BrevantLauncher::applicationDidFinishLaunching(plat::Application& application)
{
    application.window()->setRootScreen(new plat::Screen);
}
