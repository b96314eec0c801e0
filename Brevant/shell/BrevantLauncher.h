#pragma once
#include "Platform/ui/ApplicationDelegate.h"

// Starts and ends the program. Creating it registers the program's name,
// version and bundle with the platform and fills the framework's shared
// services that everything else stands on (the stored-notes catalogue with its
// chord-scale pairs, then the music settings, which load the spelling settings
// or store their defaults on the first run); on launch it gives the main
// window its root screen; at termination the settings are saved.
class BrevantLauncher : public plat::ApplicationDelegate {
public:
    BrevantLauncher();
    void applicationDidFinishLaunching(plat::Application& application) override;
    void applicationWillTerminate(plat::Application& application) override;
};
