#pragma once
#include "Platform/ui/ApplicationDelegate.h"

// Starts the program. Creating it fills the framework's shared services that
// everything else stands on (the stored-notes catalogue with its chord-scale
// pairs); on launch it gives the main window its root screen.
class BrevantLauncher : public plat::ApplicationDelegate {
public:
    BrevantLauncher();
    void applicationDidFinishLaunching(plat::Application& application) override;
};
