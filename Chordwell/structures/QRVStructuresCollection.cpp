/*
 * Looks sections up by the count they were grouped under and adds up the structures of all
 * sections. Each lookup returns a copy of the first section whose count matches.
 */
#include "Chordwell/structures/QRVStructuresCollection.h"

QRVStructuresSection QRVStructuresCollection::sectionByModeCount(int modeCount) const
{
    for (const QRVStructuresSection& section : sections)
        if (section.modeCountWhenSortedBymodeCount == modeCount)
            return section;
    return QRVStructuresSection();
}

QRVStructuresSection QRVStructuresCollection::sectionByNoteCount(int noteCount) const
{
    for (const QRVStructuresSection& section : sections)
        if (section.nodeCountWhenSortedByNoteCount == noteCount)
            return section;
    return QRVStructuresSection();
}

int QRVStructuresCollection::totalCount() const
{
    int total = 0;
    // Empty sections add nothing, so the total counts only the structures actually placed.
    for (const QRVStructuresSection& section : sections)
        total += int(section.structures.size());
    return total;
}
