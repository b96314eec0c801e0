#pragma once
#include <QString>
#include <vector>

// A chord or scale structure given by its interval vector: the number of
// nodes (steps around the circle of fifths) from each member to the next,
// e.g. "1,1,1,1,1,6,1" for the diatonic set. Reading the vector from another
// position gives another mode of the same set.
//
// A vector that is empty or holds an item that is not a whole decimal number
// is refused: the structure is then invalid, with no steps and no members.
class QRVSimpleStructure {
public:
    explicit QRVSimpleStructure(const QString& vectorStringSepByComas);
    virtual ~QRVSimpleStructure() = default;

    // The steps of a vector with commas; absent (empty) when any item is
    // empty or not a whole decimal number.
    static std::vector<int> parseVector(const QString& vectorStringSepByComas, bool* ok = nullptr);
    // "10" written "A", commas dropped.
    static QString justNumbers(const QString& vectorStringSepByComas);

    QString vectorStringComa;
    std::vector<int> vector;
    int nodeCount = 0;
    QString vectorStringJustNumbers;

    // False when the vector was refused.
    bool isValid() const { return valid; }

    // 12 entries by node: the members read from the 1-based position
    // firstElement (0 counts as 1), the member at that position on node 0.
    // All false for a refused vector.
    std::vector<bool> getNodeBelongingArray(int firstElement) const;

private:
    bool valid = false;
};
