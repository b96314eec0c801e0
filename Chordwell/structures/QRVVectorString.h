#pragma once
#include "Chordwell/pitch/QRVCNode.h"

#include <QString>
#include <memory>
#include <vector>

// An interval vector as text, with its distinct rotations (the modes of the
// structure) and, for a chosen source mode, the node on which each mode's
// first member lies. Derived values are recomputed from the text at each read.
// A refused vector (see QRVSimpleStructure) has no items and no modes.
class QRVVectorString {
public:
    QRVVectorString() = default;
    // Stores the vector and loads the starting nodes for the source position.
    QRVVectorString(const QString& vectorS, int sourceN);

    QString vectorString;
    std::vector<std::shared_ptr<QRVCNode>> startingNodesArray;

    std::vector<int> vectorArray() const;
    QString vectorStringJustNumbers() const;
    // Number of steps (members).
    int nodeCount() const;
    std::vector<int> possibleNs() const { return possibleVectorsFirstNodes(); }
    int modeCount() const;

    // The compact text of the rotation from the 1-based position n (the
    // steps read from position n, wrapping).
    QString shiftString(int to) const;
    // The positions whose rotations (compared step by step) are distinct,
    // ascending (1 first).
    std::vector<int> possibleVectorsFirstNodes() const;
    // One circle note per mode: the node, seen from the source mode's first
    // member, of the first member of the mode i positions after the source.
    void loadStartingNodesArray(int sourceN);
    // The stored entry of mode n counted from the source (absent when there
    // are no modes).
    std::shared_ptr<QRVCNode> startingRelativeCNode(int n, int sourceN) const;
};
