#include "Brevant/analysis/QRVfNodesColInAKey.h"

void QRVfNodesColInAKey::orderBySum()
{
    // The path costs visit every list many times; most are in order already,
    // and the sort leaves a list in order untouched.
    stableOrder([](const fNodeCandidate* a, const fNodeCandidate* b) { return a->sum() < b->sum(); });
}
