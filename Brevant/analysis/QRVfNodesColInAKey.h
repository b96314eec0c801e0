#pragma once
#include "Brevant/analysis/fNodeCandidate.h"

#include <algorithm>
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
    // Stable order by less: an insertion sort, as the lists are short and
    // std::stable_sort would take a buffer from the heap for every list.
    template <class Less>
    void stableOrder(Less less)
    {
        for (auto it = fNodeArray.begin(); it != fNodeArray.end(); ++it)
            std::rotate(std::upper_bound(fNodeArray.begin(), it, *it, less), it, it + 1);
    }
};
