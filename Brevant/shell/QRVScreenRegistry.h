#pragma once

// Registers the program's screens under their interface files' names, and a
// placeholder for each panel or menu the program does not have yet.
struct QRVScreenRegistry {
    static void registerScreens();
};
