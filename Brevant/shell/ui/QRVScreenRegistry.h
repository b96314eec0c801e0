#pragma once

// Registers the program's screens under their interface files' names.
struct QRVScreenRegistry {
    // Every screen, and the cells and hooks below.
    static void registerScreens();
    // The cells (and the views inside cells) that one subsystem's screens ask
    // for by name while another subsystem owns them (QRVCellFiles).
    static void registerCells();
};
