#pragma once

// Registers the program's screens under their interface files' names.
struct QRVScreenRegistry {
    static void registerScreens();
};
