#include "Brevant/analysis/QRVfNodesColInAKey.h"

#include <algorithm>

void QRVfNodesColInAKey::orderBySum()
{
    std::stable_sort(fNodeArray.begin(), fNodeArray.end(),
                     [](const auto& a, const auto& b) { return a->sum() < b->sum(); });
}
