#pragma once
#include "Platform/ui/ApplicationDelegate.h"

// Starts the program: on launch it gives the main window its root screen.
// For now the root screen is empty.
class BrevantLauncher : public plat::ApplicationDelegate {
public:
    void applicationDidFinishLaunching(plat::Application& application) override;
};
