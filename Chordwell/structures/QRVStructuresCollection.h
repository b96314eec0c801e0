#pragma once
#include "Chordwell/structures/QRVStructuresSection.h"

#include <vector>

// The sections of one structure collection of the catalogue.
struct QRVStructuresCollection {
    std::vector<QRVStructuresSection> sections;

    // The first section grouped under that count; an empty section when none.
    QRVStructuresSection sectionByModeCount(int modeCount) const;
    QRVStructuresSection sectionByNoteCount(int noteCount) const;
    // Structures over all sections.
    int totalCount() const;
};
