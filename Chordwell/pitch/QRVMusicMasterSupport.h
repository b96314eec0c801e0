#pragma once
#include <vector>

// Small arithmetic shared by the spelling service's source files
// (QRVMusicMaster*.cpp); not part of its interface.
namespace qrvmm {

// v modulo m, never negative.
inline int mod(int v, int m)
{
    return ((v % m) + m) % m;
}
// v / m rounded towards minus infinity.
inline int floorDiv(int v, int m)
{
    return v >= 0 ? v / m : -((-v + m - 1) / m);
}
// Entry i of a belonging list; entries past the end (or before it) count as absent.
inline bool has(const std::vector<bool>& list, int i)
{
    return i >= 0 && i < int(list.size()) && list[size_t(i)];
}

} // namespace qrvmm
