#pragma once
#include "Brevant/analysis/fNodeCandidate.h"

#include <memory>
#include <vector>

// The readings of one chord in one key.
class QRVfNodesColInAKey {
public:
    std::vector<std::shared_ptr<fNodeCandidate>> fNodeArray;
    qint64 keyMm = 0;

    explicit QRVfNodesColInAKey(qint64 keyMm = 0)
        : keyMm(keyMm)
    {
    }
    bool isEmpty() const { return fNodeArray.empty(); }
    // Stable order by ascending sum of costs.
    void orderBySum();
};
