#pragma once
#include "Brevant/analysis/fNodeCandidateSpan.h"

#include <QtGlobal>

// The readings of one chord in one key, in the store of the key column
// (QRVfNodesColAllProgressionInAKey), which fills and points the list.
class QRVfNodesColInAKey {
public:
    fNodeCandidateSpan fNodeArray;
    qint64 keyMm = 0;

    explicit QRVfNodesColInAKey(qint64 keyMm = 0)
        : keyMm(keyMm)
    {
    }
    bool isEmpty() const { return fNodeArray.empty(); }
    // Stable order by ascending sum of costs.
    void orderBySum();
    // Moves the reading at `reading` to the front of the list; the readings
    // before it move one place on, in their order.
    void bringToFront(fNodeCandidateSpan::iterator reading)
    {
        fNodeCandidate* const records = fNodeArray.data();
        fNodeCandidate* const at = *reading;
        if (at <= records || at >= records + fNodeArray.size())
            return;
        const fNodeCandidate moving = *at;
        for (fNodeCandidate* r = at; r > records; --r)
            *r = *(r - 1);
        records[0] = moving;
    }
    // Stable order by less, which takes two readings by address: an
    // insertion sort of the records in place, as the lists are short and
    // std::stable_sort would take a buffer from the heap for every list.
    template <class Less>
    void stableOrder(Less less)
    {
        fNodeCandidate* const records = fNodeArray.data();
        for (size_t i = 1; i < fNodeArray.size(); ++i) {
            if (!less(&records[i], &records[i - 1]))
                continue;
            const fNodeCandidate moving = records[i];
            size_t j = i;
            for (; j > 0 && less(&moving, &records[j - 1]); --j)
                records[j] = records[j - 1];
            records[j] = moving;
        }
    }
};
