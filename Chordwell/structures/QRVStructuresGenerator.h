#pragma once
#include <QString>
#include <optional>
#include <vector>

// Fields kept for generating interval vectors; it has no operations.
class QRVStructuresGenerator {
public:
    std::optional<std::vector<int>> vectorArray;
    int noteCount = 0;
    std::vector<QString> allVectorsJustNumbers;
    std::vector<std::vector<QString>> allNoteCountVectorsJustNumbers;
};
