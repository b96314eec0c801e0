#pragma once
#include "Brevant/analysis/fNodeCandidate.h"

#include <memory>

// The analysed reading of one chord and, at a key change, its reading in the
// pivot key (null otherwise).
class fNodeCandidatePivotPair {
public:
    std::shared_ptr<fNodeCandidate> fn;
    std::shared_ptr<fNodeCandidate> fnPivot;
};
