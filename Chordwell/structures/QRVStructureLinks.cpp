// Installs the links through which pitch reads a structure (pitch sits below
// structures and does not include them). The structure model is built
// separately; until it is part of the framework a spelled note carries no
// chord, and this file installs nothing.
#if __has_include("Chordwell/structures/QRVStructure.h")
#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/structures/QRVStructure.h"

namespace {

const bool linkedToNodeNoteAcc = [] {
    QRVNodeNoteAcc::chordBelongingArrayLink().install([](const QRVStructure& chord) {
        const auto& list = chord.nodeBelongingArray;
        return std::optional<std::vector<bool>>(std::vector<bool>(list.begin(), list.end()));
    });
    return true;
}();

} // namespace
#endif
