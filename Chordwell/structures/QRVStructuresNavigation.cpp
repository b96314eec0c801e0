// Lookups by global index and steps to the neighbouring modes of a family.
#include "Chordwell/structures/QRVStructures.h"

#include "Chordwell/structures/QRVStructure.h"

QRVStructures::St QRVStructures::structureByGlobalIndex(int index) const
{
    // An index missing from the map falls back to position 0, so an unknown global index returns
    // the first structure. The result is null only when the position lies outside the list.
    const int position = globalIndexToSortedIndex.value(index, 0);
    if (position < 0 || position >= int(allStructuresArrayByGlobalIndex.size()))
        return nullptr;
    return allStructuresArrayByGlobalIndex[size_t(position)];
}

QRVStructures::Sts QRVStructures::availableChordsForStructure(int stGlobalIdx)
{
    const St st = structureByGlobalIndex(stGlobalIdx);
    return st ? allChordsInStructure(st) : Sts();
}

QRVStructures::Sts QRVStructures::structureGlobalIndexArrayToStructuresArray(const std::vector<int>& indexes) const
{
    Sts copies;
    // These indexes are used directly as positions in allStructuresArrayByGlobalIndex, not through
    // globalIndexToSortedIndex. Out-of-range ones are skipped, and each result is a copy.
    for (int index : indexes)
        if (index >= 0 && index < int(allStructuresArrayByGlobalIndex.size()))
            copies.push_back(allStructuresArrayByGlobalIndex[size_t(index)]->copy());
    return copies;
}

namespace {

using Step = std::shared_ptr<QRVStructure> (QRVStructureModes::*)(const std::shared_ptr<QRVStructure>&) const;

// The family's step from a catalogue structure; the structure itself when it
// names no family of the catalogue.
QRVStructures::St stepInFamily(const std::vector<std::shared_ptr<QRVStructureModes>>& families,
                               const QRVStructures::St& st, Step step)
{
    const int j = st ? st->modeIndexInStructures : -1;
    if (j < 0 || j >= int(families.size()))
        return st;
    // Calls the chosen QRVStructureModes member on the family that the structure's
    // modeIndexInStructures names.
    return (families[size_t(j)].get()->*step)(st);
}

} // namespace

QRVStructures::St QRVStructures::getNextModeOverCircle(const St& st) const
{
    return stepInFamily(structureModesArrays, st, &QRVStructureModes::getNextModeOverCircle);
}

QRVStructures::St QRVStructures::getPrevModeOverCircle(const St& st) const
{
    return stepInFamily(structureModesArrays, st, &QRVStructureModes::getPrevModeOverCircle);
}

QRVStructures::St QRVStructures::getNextModeByNumber(const St& st) const
{
    return stepInFamily(structureModesArrays, st, &QRVStructureModes::getNextModeByNumber);
}

QRVStructures::St QRVStructures::getPrevModeByNumber(const St& st) const
{
    return stepInFamily(structureModesArrays, st, &QRVStructureModes::getPrevModeByNumber);
}

QRVStructures::ModeChange QRVStructures::changeModeByPattern(const St& st, int changeStyle, bool lockon,
                                                             bool forward) const
{
    ModeChange change;
    // A null structure yields a default ModeChange.
    if (!st)
        return change;
    std::shared_ptr<QRVNodeNoteAcc> note;
    if (changeStyle == 0) {
        change.structure = forward ? getNextModeByNumber(st) : getPrevModeByNumber(st);
        // Stepping by number, the note to lock onto is the second node going forward and the last
        // node going back.
        note = st->note(forward ? 1 : st->nodeCount - 1);
    } else {
        change.structure = forward ? getNextModeOverCircle(st) : getPrevModeOverCircle(st);
        if (!st->nodesArray.empty())
            note = forward ? st->nodesArray[st->nodesArray.size() > 1 ? 1 : 0] : st->nodesArray.back();
    }
    change.root = st->root();
    // Without lockon, or without a note, the root stays st's own. Otherwise the new mode starts on
    // the chosen note, with sharps when its accidental is "sostenido".
    if (lockon && note) {
        change.root = note->midi();
        change.isSharps = note->letterAndLAcc().second == QStringLiteral("sostenido");
    }
    return change;
}
