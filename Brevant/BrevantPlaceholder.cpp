// Keeps the application library non-empty while its subsystems are being added.
namespace brevant { int applicationLibraryAnchor() { return 0; } }
