#include "Brevant/analysis/QRVfNodesColInAKey.h"

#include <algorithm>

void QRVfNodesColInAKey::orderBySum()
{
    const auto bySum = [](const auto& a, const auto& b) { return a->sum() < b->sum(); };
    // The path costs visit every list many times; most are in order already.
    if (!std::is_sorted(fNodeArray.begin(), fNodeArray.end(), bySum))
        stableOrder(bySum);
}
