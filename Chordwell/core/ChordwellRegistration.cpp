#include "Chordwell/core/ChordwellRegistration.h"

namespace {

// Runs when the framework is loaded, before any of its code can ask for a
// bundle or a font.
const bool registered = [] {
    ChordwellRegistration::registerWithPlatform();
    return true;
}();

} // namespace
