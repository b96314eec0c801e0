#pragma once
#include <QString>
#include <memory>
#include <vector>

class QRVStructure;

// A titled group of the catalogue's structures; the counts are set when a
// collection is grouped by note count or by mode count (else 0).
struct QRVStructuresSection {
    std::vector<std::shared_ptr<QRVStructure>> structures;
    QString title;
    int nodeCountWhenSortedByNoteCount = 0;
    int modeCountWhenSortedBymodeCount = 0;
};
