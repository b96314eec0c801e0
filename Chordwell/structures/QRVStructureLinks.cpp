// Installs the links through which pitch reads a structure (pitch sits below
// structures and does not include them): a spelled note's chord is a
// structure, and the note reads the chord's belonging list through this link
// to decide which of its members are chord tones and which are tensions.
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
