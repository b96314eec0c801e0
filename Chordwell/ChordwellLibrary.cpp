// Gives the framework library an anchor symbol while its subsystems grow.
namespace chordwell { int frameworkLibraryAnchor() { return 0; } }
